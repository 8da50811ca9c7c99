/*
 * Keeps the process's active, focus and capture windows in one static state and sends the
 * activation, focus and capture messages as they move. Stored handles may outlive their windows,
 * so every read goes through Live, which turns a destroyed window into 0. Several steps recheck
 * the window after sending a message, because a handler may destroy windows or move the focus
 * while it runs. The detail functions let hiding and destruction hand the activation to a
 * successor before focus and capture are dropped.
 */
#include "platform/win/user/WindowFocus.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"

using detail::FindWindowRecord;
using detail::WindowRecord;

namespace {

struct FocusState {
    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
};

FocusState& State()
{
    static FocusState state;
    return state;
}

// True for the root itself or any descendant; 0 is never within anything, so an empty focus or
// capture slot matches nothing.
bool Within(HWND hwnd, HWND root)
{
    return hwnd != 0 && (hwnd == root || IsChild(root, hwnd));
}

HWND Live(HWND hwnd)
{
    return FindWindowRecord(hwnd) ? hwnd : 0;
}

void SendActivateApp(bool active)
{
    // Works on a copy of the z-order, since a handler may reorder or destroy windows; each one is
    // rechecked before its message.
    std::vector<HWND> topLevel = detail::ZOrder(0);
    for (HWND hwnd : topLevel)
        if (FindWindowRecord(hwnd))
            SendMessageA(hwnd, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

void DropFocus(HWND newFocus)
{
    HWND old = Live(State().focus);
    // The slot is cleared before WM_KILLFOCUS, so a handler that calls SetFocus finds no current
    // focus, and its new focus stays.
    State().focus = 0;
    if (old)
        SendMessageA(old, WM_KILLFOCUS, newFocus, 0);
}

void Activate(HWND newActive)
{
    HWND old = Live(State().active);
    if (old == newActive)
        return;
    State().active = newActive;
    if (old) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, WORD(IsIconic(old))), LPARAM(newActive));
    }
    // A focus left outside the new active window (or any focus when nothing becomes active) is
    // dropped.
    if (State().focus && !Within(State().focus, newActive))
        DropFocus(0);
    // WM_ACTIVATEAPP goes out only when the process passes between having no active window and
    // having one, e.g. from 0 to a window or from a window to 0, never between two windows.
    if ((old == 0) != (newActive == 0))
        SendActivateApp(newActive != 0);
    if (newActive && FindWindowRecord(newActive)) {
        detail::RaiseToTop(newActive);
        SendMessageA(newActive, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(newActive, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, WORD(IsIconic(newActive))), LPARAM(old));
    }
}

// The window that takes the activation when `leaving` gives it up: its
// owner, else the highest visible, unminimized top-level window.
HWND Successor(HWND leaving)
{
    auto eligible = [&](HWND hwnd) {
        const WindowRecord* window = FindWindowRecord(hwnd);
        return hwnd != leaving && window && (window->style & WS_VISIBLE) && !(window->style & WS_MINIMIZE) &&
            !(window->style & WS_DISABLED);
    };
    const WindowRecord* window = FindWindowRecord(leaving);
    // The owner also has to be eligible: a zero owner has no record, and a hidden, minimized or
    // disabled owner is skipped in favour of the z-order search.
    if (window && eligible(window->owner))
        return window->owner;
    for (HWND hwnd : detail::ZOrder(0))
        if (eligible(hwnd))
            return hwnd;
    return 0;
}

} // namespace

HWND SetFocus(HWND hwnd)
{
    HWND previous = Live(State().focus);
    if (hwnd == 0) {
        DropFocus(0);
        return previous;
    }
    if (!FindWindowRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    HWND topLevel = detail::TopLevelOf(hwnd);
    if (topLevel != Live(State().active))
        Activate(topLevel);
    HWND current = Live(State().focus);
    // The target is rechecked because activating its top-level window sends messages whose
    // handlers may destroy it.
    if (current == hwnd || !FindWindowRecord(hwnd))
        return previous;
    DropFocus(hwnd);
    // A window that took the focus back while losing it keeps it.
    if (Live(State().focus))
        return previous;
    if (FindWindowRecord(hwnd)) {
        State().focus = hwnd;
        SendMessageA(hwnd, WM_SETFOCUS, current, 0);
    }
    return previous;
}

HWND GetFocus()
{
    return Live(State().focus);
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND previous = Live(State().active);
    if (hwnd != 0 && !FindWindowRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Activate(detail::TopLevelOf(hwnd));
    return previous;
}

HWND GetActiveWindow()
{
    return Live(State().active);
}

BOOL SetForegroundWindow(HWND hwnd)
{
    // A handle that is not a local window is passed on as a remote foreground request, and the
    // result reflects RequestAcross; a local window is simply activated.
    if (!FindWindowRecord(hwnd))
        return detail::RequestAcross(hwnd, detail::RemoteRequest::Foreground, 0) ? TRUE : FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND GetForegroundWindow()
{
    // The foreground window is this process's active window.
    return GetActiveWindow();
}

HWND SetCapture(HWND hwnd)
{
    HWND previous = Live(State().capture);
    // A handle that is not a live local window leaves the capture unchanged and returns the
    // current holder.
    if (!FindWindowRecord(hwnd))
        return previous;
    State().capture = hwnd;
    if (previous && previous != hwnd)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, LPARAM(hwnd));
    return previous;
}

BOOL ReleaseCapture()
{
    HWND previous = Live(State().capture);
    State().capture = 0;
    if (previous)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return Live(State().capture);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
    // When the state already matches, the previous state is returned and no message is sent.
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    window->style = enable ? window->style & ~WS_DISABLED : window->style | WS_DISABLED;
    // Disabling takes the focus and the capture from the window and its descendants before
    // WM_ENABLE is sent.
    if (!enable && Within(State().focus, hwnd))
        DropFocus(0);
    if (!enable && Within(State().capture, hwnd))
        ReleaseCapture();
    if (FindWindowRecord(hwnd))
        SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

namespace detail {

void LeaveActivation(HWND hwnd)
{
    // Only when the active window is this window or inside it; the successor is chosen from the
    // active window, not from hwnd.
    if (Within(State().active, hwnd))
        Activate(Successor(State().active));
}

void LeaveFocusAndCapture(HWND hwnd)
{
    LeaveActivation(hwnd);
    if (Within(State().focus, hwnd))
        DropFocus(0);
    if (Within(State().capture, hwnd))
        ReleaseCapture();
}

} // namespace detail
