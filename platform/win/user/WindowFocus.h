// Activation, keyboard focus, mouse capture and enabling.
//
// Activating a top-level window: the previously active one gets
// WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE); the focus, when inside
// it, gets WM_KILLFOCUS; when the process had no active window before (or has
// none after), its top-level windows get WM_ACTIVATEAPP; the new one rises to
// the top of its band and gets WM_NCACTIVATE(TRUE) and WM_ACTIVATE(WA_ACTIVE),
// whose default handling sets the focus on it (WM_SETFOCUS).
#pragma once

#include "platform/win/user/Messages.h"

HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Activates the window's top-level window; returns the previously active one.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

namespace detail {

// A window stops being able to hold the activation (hidden, minimized): the
// activation passes to its owner or the next visible top-level window.
void LeaveActivation(HWND hwnd);
// A window and its children are about to go: activation, focus and capture
// leave them.
void LeaveFocusAndCapture(HWND hwnd);

} // namespace detail
