/*
 * Acts as a scripted user of an X display through an Xlib connection of its own. Pointer and key
 * input go through XTest fake events, which the server treats as device input. Keys and close
 * requests can also go straight to a window with XSendEvent. Each sender flushes, so its events
 * leave at once. Queries search the window tree from the root by WM_NAME and map state, and also
 * read the input focus, geometry translated to root coordinates, _NET_WM_STATE, size hints and
 * root-window pixels. The constructor installs a process-wide error handler that lets gone-window
 * errors pass and aborts on any other X error.
 */
#include "tests/support/x11/XUser.h"

#include "platform/display/X11Connection.h"

#include <cstdlib>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// The program under test makes and destroys windows while the user looks at
// them: a window gone between two requests is no failure of the user.
int IgnoreGoneWindows(Display*, XErrorEvent* error)
{
    // Only these three codes are let through, and returning 0 lets Xlib carry on. Any other X
    // error stops the whole test program.
    if (error->error_code != BadWindow && error->error_code != BadDrawable && error->error_code != BadMatch)
        std::abort();
    return 0;
}

} // namespace

TXUser::TXUser(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str()))
{
    // XSetErrorHandler is process-wide, not bound to display_, so it also covers every other Xlib
    // connection in the test program.
    XSetErrorHandler(IgnoreGoneWindows);
}

TXUser::~TXUser()
{
    if (display_)
        XCloseDisplay(display_);
}

void TXUser::MoveTo(POINT screen)
{
    XTestFakeMotionEvent(display_, 0, screen.x, screen.y, CurrentTime);
    // Xlib buffers requests, so flushing sends them now. Unlike Sync, a flush does not wait for
    // the server to process them.
    XFlush(display_);
}

void TXUser::Button(unsigned int button, bool down)
{
    XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
    XFlush(display_);
}

void TXUser::Click(POINT screen)
{
    MoveTo(screen);
    // The pointer is moved first, so the press and release of button 1 both land at screen.
    Button(Button1, true);
    Button(Button1, false);
}

unsigned long TXUser::OpenWindow(const RECT& bounds)
{
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    const Window id = XCreateWindow(display_, DefaultRootWindow(display_), bounds.left, bounds.top,
                                    unsigned(bounds.right - bounds.left), unsigned(bounds.bottom - bounds.top), 0,
                                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XMapRaised(display_, id);
    // The sync ensures the server has created and mapped the window before its id reaches a test.
    XSync(display_, False);
    return id;
}

void TXUser::Sync()
{
    XSync(display_, False);
}

void TXUser::Key(unsigned long keysym, bool down)
{
    KeyCode(XKeysymToKeycode(display_, keysym), down);
}

void TXUser::Type(unsigned long keysym)
{
    Key(keysym, true);
    Key(keysym, false);
}

void TXUser::KeyCode(unsigned int code, bool down)
{
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XFlush(display_);
}

// The header spells these masks as literal bits so that it needs no Xlib include. This check keeps
// the literals equal to Xlib's masks.
static_assert(TXUser::ShiftHeld == ShiftMask && TXUser::ControlHeld == ControlMask && TXUser::AltHeld == Mod1Mask);

void TXUser::SendKey(unsigned long window, unsigned long keysym, bool down, unsigned int state)
{
    XEvent event{};
    XKeyEvent& key = event.xkey;
    key.type = down ? KeyPress : KeyRelease;
    key.display = display_;
    key.window = window;
    key.root = DefaultRootWindow(display_);
    key.time = CurrentTime;
    key.state = state;
    // The keycode comes from the connection's current keyboard mapping. A keysym bound to no key
    // yields 0.
    key.keycode = XKeysymToKeycode(display_, keysym);
    key.same_screen = True;
    // Because propagate is True, the event can pass up to an ancestor that selects it when the
    // window itself does not. The mask matches the press or release type.
    XSendEvent(display_, window, True, down ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(display_);
}

unsigned int TXUser::MapSpareKey(std::vector<unsigned long> keysyms)
{
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display_, &first, &last);
    // Rewrites a single keycode, the highest the server reports, giving it every keysym as its
    // columns: {a, A} puts a in column 0 and A in column 1. The sync makes the new mapping take
    // effect before the caller uses the code.
    XChangeKeyboardMapping(display_, last, int(keysyms.size()), keysyms.data(), 1);
    XSync(display_, False);
    return unsigned(last);
}

namespace {

// Mapped and viewable; when Managed, also no override-redirect popup (a
// splash window) but a window the window manager takes care of.
bool Shown(Display* display, Window window, bool managed = false)
{
    XWindowAttributes attributes;
    // A failed attribute query counts as not shown, so a window destroyed in the meantime is
    // skipped.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        !(managed && attributes.override_redirect);
}

// WM_NAME in either of its 8-bit encodings (STRING or UTF8_STRING, as the
// display under test writes it).
bool Named(Display* display, Window window, const std::string& name)
{
    XTextProperty property{};
    if (!XGetWMName(display, window, &property) || !property.value)
        return false;
    // Only 8-bit names are compared, over exactly nitems bytes, so the whole name must match and a
    // prefix does not.
    const bool same = property.format == 8 &&
        name == std::string(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return same;
}

Window Search(Display* display, Window parent, const std::string& name, bool managed)
{
    Window root = 0;
    Window grandparent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count))
        return 0;
    Window match = 0;
    // Searches depth-first in XQueryTree's child order, bottom of the stack first. A matching
    // child is taken; otherwise that child's subtree is searched. The loop stops at the first hit.
    for (unsigned int i = 0; i < count && !match; ++i)
        match = Named(display, children[i], name) && Shown(display, children[i], managed)
            ? children[i]
            : Search(display, children[i], name, managed);
    if (children)
        XFree(children);
    return match;
}

// The root's children, bottom first.
std::vector<Window> StackedWindows(Display* display)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> stacked;
    // When the query fails or the root has no children, the list stays empty.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) && children)
        stacked.assign(children, children + count);
    if (children)
        XFree(children);
    return stacked;
}

} // namespace

unsigned long TXUser::FindWindow(const std::string& name)
{
    return Search(display_, DefaultRootWindow(display_), name, false);
}

unsigned long TXUser::FindManagedWindow(const std::string& name)
{
    return Search(display_, DefaultRootWindow(display_), name, true);
}

unsigned long TXUser::FocusedWindow()
{
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display_, &focused, &revertTo);
    // PointerRoot means focus follows the pointer with no fixed window. It is reported as 0, the
    // same as no focus.
    return focused == PointerRoot ? 0 : focused;
}

unsigned long TXUser::FocusedWindowNamed(const std::string& name)
{
    const unsigned long window = FindWindow(name);
    return window && FocusedWindow() == window ? window : 0;
}

bool TXUser::Uncovered(unsigned long window)
{
    const Window top = RootChildOf(display_, window);
    const RECT bounds = Bounds(top);
    const std::vector<Window> stacked = StackedWindows(display_);
    bool above = false;
    // Walks the stack from bottom to top. Only windows after the window's own root child count as
    // above it. Any shown one whose rectangle overlaps with positive area covers it: with bounds
    // (0,0)-(100,100), a window at (100,0)-(200,100) shares only an edge and does not cover it.
    for (Window other : stacked) {
        if (above && Shown(display_, other)) {
            const RECT area = Bounds(other);
            if (area.left < bounds.right && bounds.left < area.right && area.top < bounds.bottom &&
                bounds.top < area.bottom)
                return false;
        }
        above = above || other == top;
    }
    return true;
}

RECT TXUser::Bounds(unsigned long window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window, &attributes);
    int left = 0;
    int top = 0;
    Window child = 0;
    // Translating the origin to the root gives the screen position even when the window sits
    // inside a manager's frame. Width and height come from the attributes, which exclude the
    // border.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &left, &top, &child);
    return RECT{left, top, left + attributes.width, top + attributes.height};
}

bool TXUser::Maximized(unsigned long window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
    // Reads up to 32 atoms of the state list. The count reaches 2 only when both the vertical and
    // horizontal maximized atoms are listed; either one alone gives false.
    if (XGetWindowProperty(display_, window, state, 0, 32, False, XA_ATOM, &type, &format, &count, &after, &data) !=
        Success)
        return false;
    int maximized = 0;
    for (unsigned long i = 0; data && format == 32 && i < count; ++i) {
        const Atom atom = reinterpret_cast<const Atom*>(data)[i];
        maximized += atom == XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False) ||
            atom == XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    }
    if (data)
        XFree(data);
    return maximized == 2;
}

std::optional<SIZE> TXUser::FixedSize(unsigned long window)
{
    XSizeHints hints{};
    long supplied = 0;
    // A size is fixed only when both min and max hints are set and equal in each dimension. Min
    // and max of 200x100 give 200x100; a max of 300x100 gives none.
    if (!XGetWMNormalHints(display_, window, &hints, &supplied) || !(hints.flags & PMinSize) ||
        !(hints.flags & PMaxSize) || hints.min_width != hints.max_width || hints.min_height != hints.max_height)
        return std::nullopt;
    return SIZE{hints.min_width, hints.min_height};
}

void TXUser::AskToClose(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // Follows the WM_PROTOCOLS message form: l[0] names the protocol and l[1] carries a timestamp.
    // With an empty event mask, the event goes only to the client that created the window.
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

std::vector<uint32_t> TXUser::Screenshot(const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::vector<uint32_t> pixels;
    XImage* shot = XGetImage(display_, DefaultRootWindow(display_), area.left, area.top, unsigned(width),
                             unsigned(height), AllPlanes, ZPixmap);
    if (!shot)
        return pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(uint32_t(XGetPixel(shot, x, y) & 0xFFFFFF));
    XDestroyImage(shot);
    return pixels;
}
