// What the machine's other processes and the display hear about this
// process's top-level windows: one place that the window functions call when
// a window appears, changes or goes.
#pragma once

#include "platform/win/kernel/WinTypes.h"

namespace detail {

// A window's place, size, state, styles, title or visibility changed (or it
// is new). Children are left out.
void TopLevelWindowChanged(HWND hwnd);
// A top-level window is destroyed or became a child.
void WindowGone(HWND hwnd);

} // namespace detail
