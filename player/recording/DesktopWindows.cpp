/*
 * Describes top-level windows as TDesktopWindow records and acts on them through IDesktopWindows.
 * The machine source lists windows with EnumWindows and reads each one's owner, thread, process,
 * title, class and styles. The X11 source adds the X desktop's top levels after the machine's, and
 * for each action it uses the machine call when the handle is a live machine window and the X
 * desktop otherwise. DesktopWindows returns the source set by SetDesktopWindows, or a static
 * machine source when none is set.
 */
#include "player/recording/DesktopWindows.h"

#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

#include <memory>

namespace {

constexpr int32_t kTitleLength = 256;
constexpr int32_t kClassNameLength = 101;

std::string TextOf(HWND window, int32_t (*read)(HWND, char*, int32_t), int32_t length)
{
    // The buffer is sized to the maximum, then cut to the count the read returns; a negative count
    // gives an empty string.
    std::string text(static_cast<size_t>(length), '\0');
    text.resize(static_cast<size_t>(std::max(0, read(window, text.data(), length))));
    return text;
}

TDesktopWindow Describe(HWND window)
{
    TDesktopWindow described;
    described.handle = window;
    described.owner = GetWindow(window, GW_OWNER);
    described.threadId = GetWindowThreadProcessId(window, &described.processId);
    described.title = TextOf(window, GetWindowTextA, kTitleLength);
    described.className = TextOf(window, GetClassNameA, kClassNameLength);
    described.style = GetWindowLongA(window, GWL_STYLE);
    described.exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    described.visible = IsWindowVisible(window) != FALSE;
    return described;
}

IDesktopWindows* chosenSource = nullptr;

// The limit passed to TopLevels on each listing.
constexpr size_t kMaxX11Windows = 1024;
constexpr LONG kOwnedPopup = static_cast<LONG>(WS_POPUP);

TDesktopWindow FromX11(const TX11TopLevel& top)
{
    TDesktopWindow window;
    window.handle = top.window;
    window.owner = top.transientFor;
    window.processId = top.processId;
    window.threadId = top.processId;
    window.title = top.title;
    window.className = top.className;
    // X windows carry no Win32 styles, so a transient window is marked as a popup and any other as
    // an ordinary overlapped window, while exStyle stays 0.
    window.style = top.transientFor ? kOwnedPopup : static_cast<LONG>(WS_OVERLAPPEDWINDOW);
    window.visible = top.mapped;
    return window;
}

} // namespace

std::vector<TDesktopWindow> TMachineDesktopWindows::TopLevelWindows()
{
    std::vector<TDesktopWindow> windows;
    EnumWindows(
        [&windows](HWND window, LPARAM) {
            windows.push_back(Describe(window));
            return TRUE;
        },
        0);
    return windows;
}

bool TMachineDesktopWindows::IsLive(HWND window)
{
    return window && IsWindow(window);
}

void TMachineDesktopWindows::AskToClose(HWND window)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
}

void TMachineDesktopWindows::ShowNormal(HWND window)
{
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

void TMachineDesktopWindows::Dock(HWND window, int32_t x, int32_t y, int32_t width)
{
    RECT bounds{};
    // The height comes from the current rectangle; if GetWindowRect fails, the window is not
    // moved.
    if (GetWindowRect(window, &bounds))
        SetWindowPos(window, 0, x, y, width, bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMachineDesktopWindows::Minimize(HWND window)
{
    ShowWindow(window, SW_SHOWMINNOACTIVE);
}

IDesktopWindows& DesktopWindows()
{
    static TMachineDesktopWindows machine;
    // A null source falls back to the machine's windows.
    return chosenSource ? *chosenSource : machine;
}

void SetDesktopWindows(IDesktopWindows* source)
{
    chosenSource = source;
}

std::vector<TDesktopWindow> TX11DesktopWindows::TopLevelWindows()
{
    std::vector<TDesktopWindow> windows = TMachineDesktopWindows::TopLevelWindows();
    for (const TX11TopLevel& top : desktop_.TopLevels(kMaxX11Windows))
        windows.push_back(FromX11(top));
    return windows;
}

bool TX11DesktopWindows::IsLive(HWND window)
{
    // The machine is checked first; only a handle that IsWindow rejects is looked up on the X
    // desktop.
    return TMachineDesktopWindows::IsLive(window) || (window && desktop_.Exists(window));
}

void TX11DesktopWindows::AskToClose(HWND window)
{
    if (TMachineDesktopWindows::IsLive(window))
        TMachineDesktopWindows::AskToClose(window);
    else
        desktop_.AskToClose(window);
}

void TX11DesktopWindows::Dock(HWND window, int32_t x, int32_t y, int32_t width)
{
    if (TMachineDesktopWindows::IsLive(window))
        TMachineDesktopWindows::Dock(window, x, y, width);
    else
        desktop_.Dock(window, x, y, width);
}

void TX11DesktopWindows::Minimize(HWND window)
{
    if (TMachineDesktopWindows::IsLive(window))
        TMachineDesktopWindows::Minimize(window);
    else
        desktop_.Iconify(window);
}

void TX11DesktopWindows::ShowNormal(HWND window)
{
    // An X window has no counterpart here and is left as it is.
    if (TMachineDesktopWindows::IsLive(window))
        TMachineDesktopWindows::ShowNormal(window);
}

void UseX11DesktopWindows(const std::string& display)
{
    // This static owner keeps the source alive, since SetDesktopWindows stores only a raw pointer.
    static std::unique_ptr<TX11DesktopWindows> source;
    // If the display cannot be opened, whatever source was set before stays in place.
    std::optional<TX11Desktop> desktop = TX11Desktop::Open(display);
    if (!desktop)
        return;
    source = std::make_unique<TX11DesktopWindows>(std::move(*desktop));
    SetDesktopWindows(source.get());
}
