// Which part of each window's client area waits to be painted. This is the
// bookkeeping only: WM_PAINT is made for a visible window with a waiting part
// when nothing else is queued, and the painting layer's BeginPaint takes the
// part (TakeUpdateRect) to paint into the window's buffer.
#pragma once

#include "platform/win/user/Messages.h"

// hwnd 0: every top-level window. rect nullptr: the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// rect nullptr, or a rectangle covering the waiting part, validates the window.
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The bounds of the waiting part (empty when none); TRUE when there is one.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);

namespace detail {

// The waiting part, now validated (empty when none); erase tells whether an
// invalidation of it asked for the background to be erased.
RECT TakeUpdateRect(HWND hwnd, bool* erase = nullptr);
// A WM_PAINT for a visible window with a waiting part, parents before
// children; the part stays until validated.
bool TakePaintMessage(MSG& msg, HWND hwnd, UINT first, UINT last);

} // namespace detail
