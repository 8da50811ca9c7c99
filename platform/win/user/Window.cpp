/*
 * Creates, destroys and relates windows, and reads and writes their window longs, over the shared
 * window table. Each window is a WindowRecord added by CreateWindowExA and placed in its parent's
 * z-order list, where parent 0 means top level. Destruction sends WM_DESTROY top-down, then
 * WM_NCDESTROY bottom-up, removing each record after its message. Handlers may destroy windows at
 * any point, so functions look records up again by handle after each sent message and loop over
 * copies of z-order lists. Windows of other processes are only read here, through the register.
 */
#include "platform/win/user/Window.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/Handles.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/Timers.h"
#include "platform/win/user/WindowEvents.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"
#include "platform/win/user/WindowThread.h"

#include <algorithm>
#include <cstring>

using detail::FindWindowRecord;
using detail::WindowRecord;

namespace {

// Sets the error through SetLastError and returns the failure value, default-constructed unless
// one is given.
template <class T>
T Fail(DWORD error, T result = T())
{
    SetLastError(error);
    return result;
}

bool IsTopmost(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    return window && (window->exStyle & WS_EX_TOPMOST);
}

// Where a new window enters its siblings: children below the others (so that
// creation order is tab order), top-level windows on top of their band.
std::size_t EntryPosition(HWND parent, bool topmost)
{
    const std::vector<HWND>& siblings = detail::ZOrder(parent);
    if (parent != 0)
        return siblings.size();
    if (topmost)
        return 0;
    // The index is the number of topmost siblings, which places a normal window right after them
    // while they lead the list: with two topmost windows it enters at 2.
    return std::size_t(std::count_if(siblings.begin(), siblings.end(), IsTopmost));
}

// Top-level windows that are neither popups nor children get a caption.
DWORD EffectiveStyle(DWORD style)
{
    if (!(style & (WS_POPUP | WS_CHILD)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    // WS_VISIBLE is stripped so the window starts hidden; CreateWindowExA shows it afterwards
    // through ShowWindow.
    return style & ~WS_VISIBLE;
}

void SendDestroy(HWND hwnd)
{
    // WM_DESTROY reaches a parent before its children; if the handler destroyed the window, the
    // walk stops here.
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    if (!FindWindowRecord(hwnd))
        return;
    // A copy, because handlers can reorder or remove children while the loop runs.
    std::vector<HWND> children = detail::ZOrder(hwnd);
    for (HWND child : children)
        if (FindWindowRecord(child))
            SendDestroy(child);
}

// Removes the window's timers, posted messages, z-order place and record; WindowGone is called
// only for top-level windows.
void Forget(HWND hwnd)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    detail::KillWindowTimers(hwnd);
    if (!window->parent)
        detail::WindowGone(hwnd);
    detail::RemovePostedMessages(hwnd);
    detail::LeaveZOrder(hwnd, window->parent);
    detail::RemoveWindowRecord(hwnd);
}

void SendNcDestroy(HWND hwnd)
{
    // Children first, so WM_NCDESTROY runs bottom-up and each record is forgotten right after its
    // own message.
    std::vector<HWND> children = detail::ZOrder(hwnd);
    for (HWND child : children)
        SendNcDestroy(child);
    if (FindWindowRecord(hwnd))
        SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    Forget(hwnd);
}

// Flags the whole subtree, so DestroyWindow refuses nested calls on any of its windows while
// messages are sent.
void MarkDestroying(HWND hwnd)
{
    if (WindowRecord* window = FindWindowRecord(hwnd))
        window->destroying = true;
    for (HWND child : detail::ZOrder(hwnd))
        MarkDestroying(child);
}

void DestroyOwnedWindows(HWND owner)
{
    // A copy, because each DestroyWindow edits the top-level list.
    std::vector<HWND> topLevel = detail::ZOrder(0);
    for (HWND hwnd : topLevel) {
        const WindowRecord* window = FindWindowRecord(hwnd);
        if (window && window->owner == owner)
            DestroyWindow(hwnd);
    }
}

// Read with memcpy because an index need not be aligned; callers check the range with
// ExtraIndexValid first.
LONG ReadExtra(const std::vector<uint8_t>& extra, int32_t index)
{
    uint32_t value = 0;
    std::memcpy(&value, extra.data() + index, sizeof value);
    return LONG(value);
}

void WriteExtra(std::vector<uint8_t>& extra, int32_t index, LONG value)
{
    std::memcpy(extra.data() + index, &value, sizeof value);
}

bool ExtraIndexValid(const WindowRecord& window, int32_t index)
{
    // The whole LONG must lie inside extra, so the last valid index is extra.size() -
    // sizeof(LONG).
    return index >= 0 && std::size_t(index) + sizeof(LONG) <= window.extra.size();
}

bool EnumTree(HWND parent, const WNDENUMPROC& enumFunc, LPARAM lParam)
{
    std::vector<HWND> children = detail::ZOrder(parent);
    for (HWND child : children) {
        if (!FindWindowRecord(child))
            continue;
        // Pre-order: a window is reported before its descendants, and a false from the callback
        // stops the whole walk.
        if (!enumFunc(child, lParam) || !EnumTree(child, enumFunc, lParam))
            return false;
    }
    return true;
}

bool Matches(const std::string& windowClass, const std::string& title, const char* className, const char* windowName)
{
    // A null className or windowName matches anything.
    return (!className || SameText(windowClass, className)) && (!windowName || SameText(title, windowName));
}

// Window longs that other processes can read from the register.
std::optional<LONG> RegisteredLong(HWND hwnd, int32_t index)
{
    std::optional<detail::RegisteredWindow> remote = detail::FindRegisteredWindow(hwnd);
    if (!remote)
        return std::nullopt;
    switch (index) {
    case GWL_STYLE: return LONG(remote->style);
    case GWL_EXSTYLE: return LONG(remote->exStyle);
    case GWL_HWNDPARENT: return LONG(remote->owner);
    default: return std::nullopt;
    }
}

} // namespace

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int32_t x, int32_t y,
                     int32_t width, int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    detail::ClaimWindowThread();
    auto windowClass = className ? detail::FindWindowClass(className) : nullptr;
    if (!windowClass)
        return Fail<HWND>(ERROR_CLASS_DOES_NOT_EXIST);
    bool child = style & WS_CHILD;
    // The desktop handle as parent means a top-level window.
    if (parent == kDesktopWindow)
        parent = 0;
    // A child needs a real parent, and any parent given must be a window of this process.
    if ((child && parent == 0) || (parent != 0 && !FindWindowRecord(parent)))
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);

    auto record = std::make_unique<WindowRecord>(NewMachineHandle(), windowClass);
    record->style = EffectiveStyle(style);
    record->exStyle = exStyle;
    // The menu argument is also the window's id; only non-child windows keep it as a menu.
    record->id = LONG(menu);
    record->menu = child ? 0 : menu;
    record->instance = instance;
    record->parent = child ? parent : 0;
    // A non-child window given a parent is owned by that parent's top-level window.
    record->owner = child || parent == 0 ? 0 : detail::TopLevelOf(parent);
    record->rect = detail::InitialRect(x, y, width, height, record->style, record->parent);
    record->normalRect = record->rect;
    HWND hwnd = record->handle;
    HWND placedUnder = record->parent;
    detail::AddWindowRecord(std::move(record));
    detail::PlaceInZOrder(hwnd, placedUnder, EntryPosition(placedUnder, exStyle & WS_EX_TOPMOST));

    const RECT& rect = FindWindowRecord(hwnd)->rect;
    // Carries the placed rectangle rather than the requested one, and the style as passed, before
    // EffectiveStyle.
    CREATESTRUCTA create{
        param,       instance,   menu,      parent, rect.bottom - rect.top, rect.right - rect.left, rect.top, rect.left,
        LONG(style), windowName, className, exStyle};
    ScopedPointerParam createParam(&create);
    // A zero from WM_NCCREATE aborts creation: only WM_NCDESTROY is sent, never WM_DESTROY, and
    // the caller gets 0.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, createParam.Value())) {
        MarkDestroying(hwnd);
        SendNcDestroy(hwnd);
        return 0;
    }
    // -1 from WM_CREATE destroys the window fully, WM_DESTROY included.
    if (SendMessageA(hwnd, WM_CREATE, 0, createParam.Value()) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    // A WM_CREATE handler may have destroyed the window itself.
    if (!FindWindowRecord(hwnd))
        return 0;
    detail::TopLevelWindowChanged(hwnd);
    detail::SendSizeAndMove(hwnd);
    // WS_MAXIMIZE wins when both WS_MAXIMIZE and WS_MINIMIZE are set.
    if ((style & WS_VISIBLE) && FindWindowRecord(hwnd))
        ShowWindow(hwnd, style & WS_MAXIMIZE ? SW_SHOWMAXIMIZED : style & WS_MINIMIZE ? SW_SHOWMINIMIZED : SW_SHOW);
    // Showing runs handlers that may destroy the window, so it is checked once more.
    return FindWindowRecord(hwnd) ? hwnd : 0;
}

HWND CreateWindowA(const char* className, const char* windowName, DWORD style, int32_t x, int32_t y, int32_t width,
                   int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    // Refused while the window or an ancestor is being destroyed, and from any thread but the
    // window thread.
    if (window->destroying || !IsWindowThread())
        return Fail<BOOL>(ERROR_ACCESS_DENIED, FALSE);
    // Owned windows go first; their handlers may destroy this window, and then nothing is left to
    // do.
    DestroyOwnedWindows(hwnd);
    if (!FindWindowRecord(hwnd) || FindWindowRecord(hwnd)->destroying)
        return TRUE;
    if (IsWindowVisible(hwnd))
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!FindWindowRecord(hwnd) || FindWindowRecord(hwnd)->destroying)
        return TRUE; // destroyed by a handler on the way
    // Focus and capture leave the window before its subtree is flagged and the destroy messages go
    // out.
    detail::LeaveFocusAndCapture(hwnd);
    MarkDestroying(hwnd);
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    // Also true for the desktop handle and for windows of other processes in the register.
    return detail::IsLocalWindow(hwnd) || hwnd == kDesktopWindow || detail::FindRegisteredWindow(hwnd);
}

LONG GetWindowLongA(HWND hwnd, int32_t index)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    // Another process's window answers only GWL_STYLE, GWL_EXSTYLE and GWL_HWNDPARENT; any other
    // index fails with ERROR_INVALID_WINDOW_HANDLE.
    if (!window) {
        std::optional<LONG> registered = RegisteredLong(hwnd, index);
        return registered ? *registered : Fail<LONG>(ERROR_INVALID_WINDOW_HANDLE);
    }
    switch (index) {
    case GWL_WNDPROC: return window->procedures.Top();
    case GWL_HINSTANCE: return LONG(window->instance);
    // A child reports its parent; a top-level window reports its owner.
    case GWL_HWNDPARENT: return LONG(window->parent ? window->parent : window->owner);
    case GWL_STYLE: return LONG(window->style);
    case GWL_EXSTYLE: return LONG(window->exStyle);
    case GWL_USERDATA: return window->userData;
    case GWL_ID: return window->id;
    default: break;
    }
    // Any other index is a byte offset into the window's extra bytes.
    if (!ExtraIndexValid(*window, index))
        return Fail<LONG>(ERROR_INVALID_INDEX);
    return ReadExtra(window->extra, index);
}

LONG SetWindowLongA(HWND hwnd, int32_t index, LONG newLong)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return Fail<LONG>(ERROR_INVALID_WINDOW_HANDLE);
    // Read first so that every branch can return the old value.
    LONG previous = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: return window->procedures.Set(newLong);
    case GWL_HINSTANCE: window->instance = HINSTANCE(newLong); return previous;
    case GWL_USERDATA: window->userData = newLong; return previous;
    case GWL_ID: window->id = newLong; return previous;
    case GWL_STYLE: window->style = DWORD(newLong); break;
    case GWL_EXSTYLE: window->exStyle = DWORD(newLong); break;
    // Only a window without a parent may change owner, and the owner becomes the given window's
    // top-level window.
    case GWL_HWNDPARENT:
        if (window->parent)
            return Fail<LONG>(ERROR_INVALID_PARAMETER);
        window->owner = newLong ? detail::TopLevelOf(HWND(newLong)) : 0;
        break;
    default:
        if (!ExtraIndexValid(*window, index))
            return Fail<LONG>(ERROR_INVALID_INDEX);
        WriteExtra(window->extra, index, newLong);
        return previous;
    }
    detail::TopLevelWindowChanged(hwnd); // what other processes read changed
    return previous;
}

HWND GetDesktopWindow()
{
    return kDesktopWindow;
}

HWND GetParent(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    if (window->parent)
        return window->parent;
    // A top-level window reports its owner only when it is a popup; otherwise 0.
    return (window->style & WS_POPUP) ? window->owner : 0;
}

HWND SetParent(HWND child, HWND newParent)
{
    WindowRecord* window = FindWindowRecord(child);
    if (newParent == kDesktopWindow)
        newParent = 0;
    // Refuses a new parent inside the child's own subtree, which would make a cycle.
    if (!window || (newParent && !FindWindowRecord(newParent)) || newParent == child || IsChild(child, newParent))
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    HWND previous = window->parent ? window->parent : kDesktopWindow;
    // A top-level window that becomes a child is reported through WindowGone.
    if (!window->parent && newParent)
        detail::WindowGone(child);
    detail::LeaveZOrder(child, window->parent);
    window->parent = newParent;
    // A new child enters at the top of its new siblings; a window made top level enters at the top
    // of its band.
    detail::PlaceInZOrder(child, newParent, newParent ? 0 : EntryPosition(0, window->exStyle & WS_EX_TOPMOST));
    detail::TopLevelWindowChanged(child);
    return previous;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
    if (relation == GW_OWNER)
        return window->owner;
    if (relation == GW_CHILD)
        return GetTopWindow(hwnd);
    // Siblings come from the parent's list, which is the top-level list when the parent is 0.
    const std::vector<HWND>& siblings = detail::ZOrder(window->parent);
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 == siblings.end() ? 0 : *(at + 1);
    case GW_HWNDPREV: return at == siblings.begin() ? 0 : *(at - 1);
    default: return Fail<HWND>(ERROR_INVALID_PARAMETER);
    }
}

HWND GetTopWindow(HWND hwnd)
{
    if (hwnd == kDesktopWindow)
        hwnd = 0;
    const std::vector<HWND>& children = detail::ZOrder(hwnd);
    return children.empty() ? 0 : children.front();
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    // Walks up the parent chain, so any descendant counts, not only a direct child.
    for (const WindowRecord* window = FindWindowRecord(hwnd); window && window->parent;
         window = FindWindowRecord(window->parent))
        if (window->parent == parent)
            return TRUE;
    return FALSE;
}

BOOL SetWindowTextA(HWND hwnd, const char* text)
{
    // A null text is sent as an empty string.
    ScopedPointerParam textParam(text ? text : "");
    return SendMessageA(hwnd, WM_SETTEXT, 0, textParam.Value()) ? TRUE : FALSE;
}

int32_t GetWindowTextA(HWND hwnd, char* buffer, int32_t maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    // Another process's window answers from its registered title, and no message is sent.
    if (!detail::IsLocalWindow(hwnd)) {
        std::optional<detail::RegisteredWindow> remote = detail::FindRegisteredWindow(hwnd);
        return remote ? detail::CopyText(remote->title, buffer, maxCount) : 0;
    }
    ScopedPointerParam bufferParam(buffer);
    return SendMessageA(hwnd, WM_GETTEXT, WPARAM(maxCount), bufferParam.Value());
}

int32_t GetWindowTextLengthA(HWND hwnd)
{
    if (detail::IsLocalWindow(hwnd))
        return SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::optional<detail::RegisteredWindow> remote = detail::FindRegisteredWindow(hwnd);
    return remote ? int32_t(remote->title.size()) : Fail<int32_t>(ERROR_INVALID_WINDOW_HANDLE);
}

int32_t GetClassNameA(HWND hwnd, char* buffer, int32_t maxCount)
{
    if (const WindowRecord* window = FindWindowRecord(hwnd))
        return detail::CopyText(window->windowClass->name, buffer, maxCount);
    if (std::optional<detail::RegisteredWindow> remote = detail::FindRegisteredWindow(hwnd))
        return detail::CopyText(remote->className, buffer, maxCount);
    return Fail<int32_t>(ERROR_INVALID_WINDOW_HANDLE);
}

BOOL EnumWindows(const WNDENUMPROC& enumFunc, LPARAM lParam)
{
    std::vector<HWND> topLevel = detail::ZOrder(0);
    // Other processes' windows follow this process's, which come in z-order.
    for (const detail::RegisteredWindow& remote : detail::OtherProcessesWindows())
        topLevel.push_back(remote.hwnd);
    for (HWND hwnd : topLevel)
        if (IsWindow(hwnd) && !enumFunc(hwnd, lParam))
            return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& enumFunc, LPARAM lParam)
{
    if (parent == 0 || parent == kDesktopWindow)
        return EnumWindows(enumFunc, lParam);
    return EnumTree(parent, enumFunc, lParam) ? TRUE : FALSE;
}

HWND FindWindowA(const char* className, const char* windowName)
{
    for (HWND hwnd : detail::ZOrder(0)) {
        const WindowRecord* window = FindWindowRecord(hwnd);
        // This process's top-level windows are searched before other processes' windows, and the
        // first match wins.
        if (Matches(window->windowClass->name, window->text, className, windowName))
            return hwnd;
    }
    for (const detail::RegisteredWindow& remote : detail::OtherProcessesWindows())
        if (Matches(remote.className, remote.title, className, windowName))
            return remote.hwnd;
    // No match returns 0, with the last error set to ERROR_SUCCESS.
    return Fail<HWND>(ERROR_SUCCESS);
}

namespace detail {

HWND TopLevelOf(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    while (window && window->parent)
        window = FindWindowRecord(window->parent);
    return window ? window->handle : 0;
}

int32_t CopyText(const std::string& text, char* buffer, int32_t maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    // Copies at most maxCount - 1 bytes and always terminates: "Hello" with maxCount 4 gives "Hel"
    // and returns 3.
    std::size_t count = std::min(text.size(), std::size_t(maxCount - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return int32_t(count);
}

} // namespace detail
