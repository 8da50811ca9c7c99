#include "player/recording/DesktopWindows.h"

#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

namespace {

constexpr int32_t kTitleLength = 256;
constexpr int32_t kClassNameLength = 101;

std::string TextOf(HWND window, int32_t (*read)(HWND, char*, int32_t), int32_t length)
{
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

}  // namespace

std::vector<TDesktopWindow> TMachineDesktopWindows::TopLevelWindows()
{
    std::vector<TDesktopWindow> windows;
    EnumWindows([&windows](HWND window, LPARAM) {
        windows.push_back(Describe(window));
        return TRUE;
    }, 0);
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

IDesktopWindows& DesktopWindows()
{
    static TMachineDesktopWindows machine;
    return chosenSource ? *chosenSource : machine;
}

void SetDesktopWindows(IDesktopWindows* source)
{
    chosenSource = source;
}
