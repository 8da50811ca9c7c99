// What a top-level X window and the window manager tell each other besides
// its place: whether the window is maximized (_NET_WM_STATE holding both
// _NET_WM_STATE_MAXIMIZED_VERT and _NET_WM_STATE_MAXIMIZED_HORZ), and its size
// hints (WM_NORMAL_HINTS), where a window that can't be resized has one size,
// so that no window manager offers to resize or maximize it. Include it after
// the project's headers (it brings Xlib).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include "platform/display/X11Connection.h"

// Whether the window manager keeps the window maximized.
bool ManagerMaximized(const TX11Connection& connection, Window window);
// Asks the window manager to maximize the window or to restore it: a window
// it manages by a message to the root window, as the conventions have it;
// one about to be mapped by its own state, which the manager reads as it maps
// it.
void AskManagerToMaximize(const TX11Connection& connection, Window window, bool maximized, bool managed);
// The window's place is the program's; its size is fixed when `fixed` is given.
void SetSizeHints(const TX11Connection& connection, Window window, const SIZE* fixed);
