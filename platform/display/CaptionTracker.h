// What a window manager does with the caption, for a display that asks its
// window manager for no decorations: dragging the caption moves the window
// (not while maximized), and a caption button (close, maximize or restore,
// minimize) sends its system command when the left button is let go over the
// button it went down on. The display offers it the left button's presses,
// the mouse's moves and the releases; what it takes does not go on to the
// window as input.
#pragma once

#include "platform/win/kernel/WinTypes.h"

class TCaptionTracker {
public:
    // A left press at a screen point, after the window had it: starts a drag
    // or a button press when the point is on a top-level window's caption or
    // one of its buttons.
    void Press(POINT screen);
    // True when the move belongs to a drag or a pressed caption button.
    bool Move(POINT screen);
    // True when the release ends what Press started.
    bool Release(POINT screen);

private:
    HWND window_ = 0;
    LONG hit_ = 0;
    POINT grab_; // the press, relative to the window's top left corner
};
