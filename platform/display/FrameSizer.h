// What a window manager does with a sizable window's frame, for a display
// that asks its window manager for no decorations: dragging an edge or a
// corner of the frame (or a size grip inside the window, which answers
// WM_NCHITTEST with HTBOTTOMRIGHT) resizes the top-level window. The drag
// runs between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE; each step keeps within
// the window's WM_GETMINMAXINFO tracking sizes, with the edge opposite the
// dragged one staying put, and passes the rectangle through WM_SIZING
// before the window takes it. What the sizer takes does not go on to the
// window as input.
#pragma once

#include "platform/win/kernel/WinTypes.h"

class TFrameSizer {
public:
    // A left press at a screen point: starts sizing when it is on a sizable
    // top-level window's frame or a size grip. True when it started.
    bool Press(POINT screen);
    // True when the move belongs to a sizing drag.
    bool Move(POINT screen);
    // True when the release ends a sizing drag.
    bool Release(POINT screen);

private:
    // The window's rectangle for the pointer at `screen`.
    RECT Track(POINT screen) const;

    HWND window_ = 0;
    LONG edge_ = 0; // HTLEFT .. HTBOTTOMRIGHT
    POINT start_{};
    RECT startRect_{};
};
