// The user's mouse and keyboard as the display (or a test standing in for the
// user) delivers them, turned into window messages: the window under the
// mouse or the capture gets WM_NCHITTEST, WM_SETCURSOR and the mouse message
// (client or non-client); a click on an inactive window activates it
// (WM_MOUSEACTIVATE); two clicks in time on a CS_DBLCLKS window make a double
// click; keys go to the focus (or the active window). A window whose
// top-level window (or any parent) is disabled gets no input, as behind a
// modal dialog. Input messages are posted, in order, like any other. Window thread.
#pragma once

#include "platform/win/user/Messages.h"

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

constexpr UINT WM_MOUSEWHEEL = 0x020A;
// One notch of the wheel.
constexpr int16_t WHEEL_DELTA = 120;

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = 0;
    DWORD dwHoverTime = 0;
};

BOOL GetCursorPos(POINT* point);
// Moves the mouse, as the user would.
BOOL SetCursorPos(int32_t x, int32_t y);
// The deepest visible, enabled window at a screen point (0: none).
HWND WindowFromPoint(POINT screen);
// The child of `parent` at a point of its client area (itself when none).
HWND ChildWindowFromPoint(HWND parent, POINT client);
// TME_LEAVE: WM_MOUSELEAVE is posted once when the mouse leaves the window.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
UINT GetDoubleClickTime();

void InjectMouseMove(POINT screen);
// WM_LBUTTONDOWN/UP, WM_RBUTTONDOWN/UP or WM_MBUTTONDOWN/UP at a screen point.
// A press while Alt is held posts WM_CANCELMODE to the focus first: Alt's
// release is no tap then and asks for no menu.
void InjectMouseButton(UINT message, POINT screen);
// Another program grabbed the pointer or the keyboard for a while (a window
// manager's Alt+drag takes the press that starts it): WM_CANCELMODE to the
// focus, as for a press with Alt held (a shown hint goes too).
void InjectGrabElsewhere();
// WM_MOUSEWHEEL to the focus (else the active window): the key flags and the
// distance (WHEEL_DELTA a notch, positive away from the user), the point on
// the screen. The default window procedure passes it to the parent.
void InjectMouseWheel(int16_t delta, POINT screen);
// A nonzero scan code goes into the key message (bits 16-23 of lParam), where
// the keyboard layout finds it (Keyboard.h).
void InjectKey(UINT virtualKey, bool down, UINT scanCode = 0);
// The same when the key is held otherwise than `down` says, else nothing: a
// display whose key events tell the modifiers held brings the keys in line
// (a release another window got, a press made before the focus came).
void InjectKeyState(UINT virtualKey, bool down);

namespace detail {

// A shown window moved or changed size from `before` to `after` (screen
// rectangles): when the mouse is over either, the window under it may be
// another now, and a mouse move at its place follows, once for all such
// changes, when the queue is next read (hover, hints and the cursor follow).
void NoteWindowMoved(const RECT& before, const RECT& after);
// Posts that mouse move when one is due.
void PostDueMouseMove();

} // namespace detail
