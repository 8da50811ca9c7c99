// The menu bar of a top-level window: a band of SM_CYMENU rows in the
// non-client area, right under the caption. The layer keeps which menu a
// window has (given to CreateWindowExA or SetMenu), leaves the band out of the
// client area, answers HTMENU over it and fills it with the menu colour; what
// the items look like is the menu owner's to draw (WM_NCPAINT).
#pragma once

#include "platform/win/user/Window.h"

BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// Paints the window's frame and menu bar again.
BOOL DrawMenuBar(HWND hwnd);

namespace detail {

// The band in window coordinates; empty for a window without a menu bar.
RECT MenuBarRect(HWND hwnd);

} // namespace detail
