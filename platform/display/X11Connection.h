// The connection to an X server, as the X11 display uses it: the screen's
// 24-bit true-colour visual, the atoms of the window-manager conventions, and
// putting part of a 32-bit window buffer into an X window. Include it after the project's headers: Xlib's macros
// (None, True, Status ...) must not reach them.
#pragma once

#include "platform/display/X11Display.h"
#include "platform/win/gdi/Surface.h"

#include <string>

#include <X11/Xlib.h>

// The child of the root that holds a window: its frame when a window manager
// has framed it, else the window itself.
inline Window RootChildOf(Display* display, Window window)
{
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

class TX11Connection {
public:
    // Empty name: $DISPLAY. Throws EX11Error when the server can't be reached
    // or its screen is not 24-bit true colour.
    explicit TX11Connection(const std::string& name);
    ~TX11Connection();
    TX11Connection(const TX11Connection&) = delete;
    TX11Connection& operator=(const TX11Connection&) = delete;

    Display* Handle() const { return display_; }
    Window Root() const { return root_; }
    Visual* TheVisual() const { return visual_; }
    int Depth() const { return depth_; }
    // Whether a window manager runs (it iconifies windows; without one a
    // minimized window is unmapped).
    bool HasWindowManager() const;

    Atom deleteWindow;  // WM_DELETE_WINDOW
    Atom protocols;     // WM_PROTOCOLS
    Atom motifHints;    // _MOTIF_WM_HINTS
    Atom windowName;    // _NET_WM_NAME
    Atom utf8String;    // UTF8_STRING
    Atom state;         // _NET_WM_STATE
    Atom maximizedVert; // _NET_WM_STATE_MAXIMIZED_VERT
    Atom maximizedHorz; // _NET_WM_STATE_MAXIMIZED_HORZ

    // Copies `part` (buffer coordinates, clipped to the buffer) of a 32-bit
    // buffer to the same place in the window.
    void PutImage(Window window, const detail::TSurface& buffer, const RECT& part) const;

private:
    bool DirectFormat() const;

    Display* display_ = nullptr;
    Window root_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    GC gc_ = nullptr;
};
