// The frame and caption of a window, drawn by the layer in the Windows 95
// look (WM_NCPAINT of the default window procedure): sizing, dialog and thin
// frames, client and static edges, and the caption bar with its title (bold,
// cut with "..." before the buttons) and the close, maximize or restore,
// minimize and help buttons the styles ask for, in the active or inactive
// colours.
#pragma once

#include "platform/win/kernel/WinTypes.h"

namespace detail {

// In the colours of the window's activation, or of the one given
// (WM_NCACTIVATE paints the state it announces).
void PaintNonClient(HWND hwnd);
void PaintNonClient(HWND hwnd, bool active);

} // namespace detail
