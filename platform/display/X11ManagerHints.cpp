/*
 * Reads and requests a top-level window's maximized state through _NET_WM_STATE and sets its
 * WM_NORMAL_HINTS. Both state functions use the atoms held by the TX11Connection. A request takes
 * one of two paths, depending on whether the window manager already manages the window.
 */
#include "platform/display/X11ManagerHints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// The _NET_WM_STATE message's actions.
constexpr long StateRemove = 0;
constexpr long StateAdd = 1;
// The message comes from a normal program (not a pager).
constexpr long SourceApplication = 1;
// More states than the conventions define are not read.
constexpr long MaxStates = 64;

} // namespace

bool ManagerMaximized(const TX11Connection& connection, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so at most MaxStates atoms come back; a failed read
    // counts as not maximized.
    if (XGetWindowProperty(connection.Handle(), window, connection.state, 0, MaxStates, False, XA_ATOM, &type, &format,
                           &count, &after, &data) != Success)
        return false;
    bool vertical = false;
    bool horizontal = false;
    // A property that is absent or is not a list of 32-bit atoms leaves both flags false.
    if (data && type == XA_ATOM && format == 32) {
        const auto* states = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            vertical = vertical || states[i] == connection.maximizedVert;
            horizontal = horizontal || states[i] == connection.maximizedHorz;
        }
    }
    if (data)
        XFree(data);
    // Maximized only in both directions; a window maximized just vertically reports false.
    return vertical && horizontal;
}

void AskManagerToMaximize(const TX11Connection& connection, Window window, bool maximized, bool managed)
{
    Display* display = connection.Handle();
    if (!managed) {
        Atom states[] = {connection.maximizedVert, connection.maximizedHorz};
        // Before mapping, the property is written directly: two atoms to maximize, a zero-length
        // list to restore.
        XChangeProperty(display, window, connection.state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(states), maximized ? 2 : 0);
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = connection.state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximized ? StateAdd : StateRemove;
    event.xclient.data.l[1] = long(connection.maximizedVert);
    event.xclient.data.l[2] = long(connection.maximizedHorz);
    event.xclient.data.l[3] = SourceApplication;
    // The request goes to the root window with the substructure masks, which the window manager
    // selects there.
    XSendEvent(display, connection.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void SetSizeHints(const TX11Connection& connection, Window window, const SIZE* fixed)
{
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    if (fixed) {
        // Equal minimum and maximum make the size fixed.
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = fixed->cx;
        hints.min_height = hints.max_height = fixed->cy;
    }
    XSetWMNormalHints(connection.Handle(), window, &hints);
}
