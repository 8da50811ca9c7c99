/*
 * Turns injected mouse, wheel and key events into posted window messages. One static record holds
 * the pointer position, the held buttons and keys, the window last under the mouse, the
 * leave-tracked window and the last press. A mouse event first picks its target: the capture
 * window, or else the deepest visible, enabled window under the point, with its hit-test answer.
 * Context help, activation, WM_SETCURSOR and double-click detection then decide what is posted.
 * Keys and the wheel go to the focus window, or the active one. Window moves mark a due mouse
 * move, which PostDueMouseMove replays at the stored position.
 */
#include "platform/win/user/Input.h"

#include "platform/win/gdi/Rects.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/Cursors.h"
#include "platform/win/user/Help.h"
#include "platform/win/user/HitTest.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace {

// The last press that could start a double click; an all-default record matches no real press.
struct Click {
    UINT message = 0;
    HWND hwnd = 0;
    DWORD time = 0;
    POINT at;
};

struct InputState {
    POINT position;
    WPARAM buttons = 0;
    HWND under = 0;        // the window the mouse was last over
    HWND leaveTracked = 0; // wants WM_MOUSELEAVE when the mouse leaves it
    Click lastDown;
    bool swallowLeftUp = false; // the press asked for context help
    bool moveDue = false;       // a window moved under the mouse
    // Indexed by the low byte of the virtual key.
    std::array<bool, 256> keysDown{};
};

InputState& State()
{
    static InputState state;
    return state;
}

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// Any other message maps to the middle button, so callers pass only button messages.
WPARAM ButtonBit(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return MK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return MK_RBUTTON;
    default: return MK_MBUTTON;
    }
}

WPARAM KeyFlags()
{
    const InputState& state = State();
    // The held buttons plus Shift and Control: the wParam of client mouse messages.
    return state.buttons | (state.keysDown[VK_SHIFT] ? MK_SHIFT : 0) | (state.keysDown[VK_CONTROL] ? MK_CONTROL : 0);
}

bool Contains(HWND hwnd, POINT screen)
{
    RECT rect;
    return GetWindowRect(hwnd, &rect) && screen.x >= rect.left && screen.x < rect.right && screen.y >= rect.top &&
        screen.y < rect.bottom;
}

HWND DeepestChild(HWND parent, POINT screen)
{
    // The first visible, enabled child in ZOrder order that contains the point is searched in
    // turn; hidden or disabled children are passed over, so their parent gets the point.
    for (HWND child : detail::ZOrder(parent))
        if (IsWindowVisible(child) && IsWindowEnabled(child) && Contains(child, screen))
            return DeepestChild(child, screen);
    return parent;
}

LPARAM PointParam(POINT point)
{
    // Each coordinate is cut to 16 bits, so -3 travels as 0xFFFD.
    return MAKELPARAM(WORD(point.x), WORD(point.y));
}

void NoteMouseOver(HWND hwnd)
{
    InputState& state = State();
    if (state.under == hwnd)
        return;
    // WM_MOUSELEAVE goes out only if the window being left asked for it; tracking is cleared on
    // every change of window, so each request yields at most one leave.
    if (state.leaveTracked && state.leaveTracked == state.under)
        PostMessageA(state.leaveTracked, WM_MOUSELEAVE, 0, 0);
    state.leaveTracked = 0;
    state.under = hwnd;
}

// The window that gets the mouse at a point, and which part of it is there.
std::pair<HWND, LONG> MouseTarget(POINT screen)
{
    // A captured mouse goes to the capture window as client input, whatever is under it, and the
    // record of the window under the mouse is not updated.
    if (HWND capture = GetCapture())
        return {capture, HTCLIENT};
    HWND target = WindowFromPoint(screen);
    NoteMouseOver(target);
    if (!target)
        return {0, HTNOWHERE};
    return {target, LONG(SendMessageA(target, WM_NCHITTEST, 0, PointParam(screen)))};
}

void PostMouse(HWND target, UINT clientMessage, POINT screen, LONG hit)
{
    if (hit != HTCLIENT) {
        // Non-client messages lie at the same offset from WM_NCMOUSEMOVE as client ones from
        // WM_MOUSEMOVE, and they carry the hit code and screen coordinates.
        PostMessageA(target, clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit), PointParam(screen));
        return;
    }
    POINT client = screen;
    // Client messages carry client coordinates and the button and key flags.
    ScreenToClient(target, &client);
    PostMessageA(target, clientMessage, KeyFlags(), PointParam(client));
}

// A second press of the same button on the same window, soon and near
// enough, is a double click (in the client area only for CS_DBLCLKS classes).
bool IsDoubleClick(HWND target, UINT message, POINT screen, LONG hit)
{
    Click& last = State().lastDown;
    DWORD now = GetTickCount();
    const detail::WindowRecord* window = detail::FindWindowRecord(target);
    bool allowed = hit != HTCLIENT || (window && (window->windowClass->style & CS_DBLCLKS));
    bool isDouble = allowed && last.message == message && last.hwnd == target &&
        now - last.time <= GetDoubleClickTime() &&
        std::abs(screen.x - last.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(screen.y - last.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A double click resets the record, so a third quick press starts a new pair instead of giving
    // another double click.
    last = isDouble ? Click{} : Click{message, target, now, screen};
    return isDouble;
}

// Input reaches a window only while it and every window it sits in are
// enabled: a disabled top-level window (behind a modal one) refuses it all.
bool TakesInput(HWND hwnd)
{
    const detail::WindowRecord* window = detail::FindWindowRecord(hwnd);
    // Walks the parent chain, so any disabled ancestor blocks input.
    for (; window; window = detail::FindWindowRecord(window->parent))
        if (window->style & WS_DISABLED)
            return false;
    // A null or destroyed handle is refused too.
    return hwnd != 0 && IsWindow(hwnd);
}

// A press on a window of an inactive top-level window activates it, unless
// the window says otherwise; false when the press is eaten.
bool ActivateOnPress(HWND target, UINT message, LONG hit)
{
    HWND topLevel = detail::TopLevelOf(target);
    if (topLevel == GetActiveWindow())
        return true;
    // lParam carries the hit code in its low word and the mouse message in its high word.
    LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, topLevel, MAKELPARAM(WORD(hit), WORD(message)));
    // MA_ACTIVATE and MA_ACTIVATEANDEAT activate the top-level window; both eat answers return
    // false, which drops the press.
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT)
        SetActiveWindow(topLevel);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// Whether a screen point lies on a window's frame or caption rather than in
// a client area.
bool OnNonClientPart(POINT screen)
{
    const HWND target = WindowFromPoint(screen);
    return target && SendMessageA(target, WM_NCHITTEST, 0, PointParam(screen)) != HTCLIENT;
}

// In context-help mode a left press in a client area asks for help and its
// release is not seen; any other press ends the mode and goes on as usual.
bool ContextHelpTakes(UINT message, POINT screen)
{
    InputState& state = State();
    if (message == WM_LBUTTONUP && state.swallowLeftUp) {
        state.swallowLeftUp = false;
        return true;
    }
    if (!detail::InContextHelp() || !IsButtonDown(message))
        return false;
    // A left press on a frame or caption also ends the mode; the window under the point is asked
    // for its hit test to decide this.
    if (message != WM_LBUTTONDOWN || OnNonClientPart(screen)) {
        detail::LeaveContextHelp();
        return false;
    }
    // The matching left release is then swallowed once by the check at the top.
    state.swallowLeftUp = true;
    return detail::ContextHelpPress(screen);
}

HWND KeyTarget()
{
    return GetFocus() ? GetFocus() : GetActiveWindow();
}

// Posted after the input queued before, so that the default window
// procedure drops an Alt tap whose press came first.
void PostCancelMode()
{
    if (HWND target = KeyTarget(); TakesInput(target))
        PostMessageA(target, WM_CANCELMODE, 0, 0);
}

} // namespace

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = State().position;
    return TRUE;
}

BOOL SetCursorPos(int32_t x, int32_t y)
{
    // Moving the cursor takes the same path as a real move, so windows get WM_SETCURSOR and
    // WM_MOUSEMOVE.
    InjectMouseMove(POINT{x, y});
    return TRUE;
}

HWND WindowFromPoint(POINT screen)
{
    // Top-level windows are tried in ZOrder(0) order, and the first visible one containing the
    // point is searched for its deepest child.
    for (HWND topLevel : detail::ZOrder(0))
        if (IsWindowVisible(topLevel) && Contains(topLevel, screen))
            return DeepestChild(topLevel, screen);
    return 0;
}

HWND ChildWindowFromPoint(HWND parent, POINT client)
{
    if (!IsWindow(parent))
        return 0;
    POINT screen = client;
    ClientToScreen(parent, &screen);
    // Unlike WindowFromPoint, children are not checked for visibility or enabled state, and only
    // direct children are returned.
    if (!Contains(parent, screen))
        return 0;
    for (HWND child : detail::ZOrder(parent))
        if (Contains(child, screen))
            return child;
    return parent;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (!track || !IsWindow(track->hwndTrack))
        return FALSE;
    InputState& state = State();
    // Only TME_LEAVE is acted on; other requests succeed and do nothing.
    if (!(track->dwFlags & TME_LEAVE))
        return TRUE;
    if (track->dwFlags & TME_CANCEL) {
        if (state.leaveTracked == track->hwndTrack)
            state.leaveTracked = 0;
    } else if (state.under != track->hwndTrack) {
        PostMessageA(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
    } else {
        state.leaveTracked = track->hwndTrack;
    }
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return 500;
}

void InjectMouseMove(POINT screen)
{
    State().position = screen;
    auto [target, hit] = MouseTarget(screen);
    if (!target)
        return;
    // In context-help mode the help cursor is set directly; under capture no window gets
    // WM_SETCURSOR.
    if (detail::InContextHelp())
        SetCursor(LoadCursorA(0, IDC_HELP));
    else if (!GetCapture())
        SendMessageA(target, WM_SETCURSOR, target, MAKELPARAM(WORD(hit), WORD(WM_MOUSEMOVE)));
    // A disabled target still gets its cursor set but no move message.
    if (TakesInput(target))
        PostMouse(target, WM_MOUSEMOVE, screen, hit);
}

void InjectMouseButton(UINT message, POINT screen)
{
    InputState& state = State();
    state.position = screen;
    bool down = IsButtonDown(message);
    // The button bits change first, so the posted message's flags include this press or leave out
    // this release.
    state.buttons = down ? state.buttons | ButtonBit(message) : state.buttons & ~ButtonBit(message);
    // Only presses made while Alt is held cancel a pending Alt tap.
    if (down && state.keysDown[VK_MENU])
        PostCancelMode();
    if (ContextHelpTakes(message, screen))
        return;
    auto [target, hit] = MouseTarget(screen);
    if (!target || !TakesInput(target))
        return;
    if (down && !GetCapture()) {
        // Activation comes before the cursor update and may eat the press.
        if (!ActivateOnPress(target, message, hit))
            return;
        SendMessageA(target, WM_SETCURSOR, target, MAKELPARAM(WORD(hit), WORD(message)));
    }
    // Checked again because the activation and cursor messages may have disabled or destroyed the
    // target.
    if (!TakesInput(target))
        return;
    bool isDouble = down && IsDoubleClick(target, message, screen, hit);
    // Double-click messages lie at a fixed offset from button-down ones, so WM_LBUTTONDOWN becomes
    // WM_LBUTTONDBLCLK.
    PostMouse(target, isDouble ? message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN) : message, screen, hit);
}

void InjectGrabElsewhere()
{
    // Only WM_CANCELMODE is posted; no button or key state changes.
    PostCancelMode();
}

void InjectMouseWheel(int16_t delta, POINT screen)
{
    State().position = screen;
    if (HWND target = KeyTarget(); TakesInput(target))
        PostMessageA(target, WM_MOUSEWHEEL, MAKEWPARAM(WORD(KeyFlags()), WORD(delta)), PointParam(screen));
}

void InjectKey(UINT virtualKey, bool down, UINT scanCode)
{
    InputState& state = State();
    UINT key = virtualKey & 0xFF;
    // Escape ends context help and is neither delivered nor recorded as held.
    if (key == VK_ESCAPE && down && detail::InContextHelp()) {
        detail::LeaveContextHelp();
        return;
    }
    bool wasDown = state.keysDown[key];
    state.keysDown[key] = down;
    HWND target = KeyTarget();
    if (!TakesInput(target))
        return;
    bool alt = state.keysDown[VK_MENU] || key == VK_MENU;
    // Alt combinations and F10 become system keys unless Control is held.
    bool system = (alt || key == VK_F10) && !state.keysDown[VK_CONTROL];
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Repeat count 1, scan code in bits 16-23, bit 29 for Alt, bit 30 when the key was already
    // down, bit 31 on release. Example: Alt held and a first press with scan code 0x1E gives
    // 0x201E0001.
    DWORD flags = 1 | (scanCode & 0xFF) << 16 | (alt ? 1u << 29 : 0) | (wasDown ? 1u << 30 : 0) | (down ? 0 : 1u << 31);
    PostMessageA(target, message, key, LPARAM(flags));
}

void InjectKeyState(UINT virtualKey, bool down)
{
    // Only a change is injected, so bringing the state in line posts no duplicate key messages.
    if (State().keysDown[virtualKey & 0xFF] != down)
        InjectKey(virtualKey, down);
}

namespace detail {

void NoteWindowMoved(const RECT& before, const RECT& after)
{
    InputState& state = State();
    // The flag stays set until replayed, so several moves before the replay still give one mouse
    // move.
    state.moveDue = state.moveDue || PtInRect(&before, state.position) || PtInRect(&after, state.position);
}

void PostDueMouseMove()
{
    // The flag is cleared before the replay, so a window moved by the replay marks a new move.
    if (std::exchange(State().moveDue, false))
        InjectMouseMove(State().position);
}

} // namespace detail
