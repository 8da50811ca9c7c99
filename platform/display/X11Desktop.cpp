/*
 * Reads and drives other clients' top-level windows over a connection of its own that Open makes
 * and the destructor closes. WindowList takes the window manager's client list, falling back to
 * the root's children, and Describe fills each entry from hints, properties and the X-Resource
 * extension. Each method that may touch a vanished window swaps in an error handler that ignores
 * errors and puts the previous handler back before returning.
 */
#include "platform/display/X11Desktop.h"

#include "platform/rtl/Charset.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

#include <algorithm>

namespace {

// The connection is kept as void*; every method casts it back here.
Display* DisplayOf(void* Connection)
{
    return static_cast<Display*>(Connection);
}

// Ignores the errors of requests about windows that vanish meanwhile.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

std::vector<Window> WindowList(Display* X, Window Root)
{
    // With only_if_exists True the atom is None when nobody interned it, and the root's children
    // are listed instead.
    const Atom ClientList = XInternAtom(X, "_NET_CLIENT_LIST", True);
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    // At most 4096 entries are read; a longer list is cut.
    if (ClientList != None &&
        XGetWindowProperty(X, Root, ClientList, 0, 4096, False, XA_WINDOW, &Type, &Format, &Count, &After, &Data) ==
            Success &&
        Type == XA_WINDOW && Format == 32) {
        // Xlib hands format-32 data back as an array of long, whatever the platform's long size.
        const auto* Windows = reinterpret_cast<const unsigned long*>(Data);
        std::vector<Window> List(Windows, Windows + Count);
        XFree(Data);
        return List;
    }
    // A property of another type or format may still have allocated Data.
    if (Data)
        XFree(Data);
    Window RootReturn = 0, Parent = 0;
    Window* Children = nullptr;
    unsigned int ChildCount = 0;
    if (!XQueryTree(X, Root, &RootReturn, &Parent, &Children, &ChildCount))
        return {};
    std::vector<Window> List(Children, Children + ChildCount);
    if (Children)
        XFree(Children);
    return List;
}

uint32_t PidProperty(Display* X, Window W)
{
    const Atom Pid = XInternAtom(X, "_NET_WM_PID", True);
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    uint32_t Result = 0;
    // Only a single 32-bit CARDINAL counts; anything else leaves 0, so Describe tries ClientPid.
    if (Pid != None &&
        XGetWindowProperty(X, W, Pid, 0, 1, False, XA_CARDINAL, &Type, &Format, &Count, &After, &Data) == Success &&
        Type == XA_CARDINAL && Format == 32 && Count == 1)
        Result = static_cast<uint32_t>(*reinterpret_cast<const unsigned long*>(Data));
    if (Data)
        XFree(Data);
    return Result;
}

uint32_t ClientPid(Display* X, Window W)
{
    // Asks the X-Resource extension for the process of the client that owns the window; the first
    // positive pid returned wins, else 0 stays.
    XResClientIdSpec Query{W, XRES_CLIENT_ID_PID_MASK};
    long Count = 0;
    XResClientIdValue* Values = nullptr;
    uint32_t Result = 0;
    if (XResQueryClientIds(X, 1, &Query, &Count, &Values) == Success) {
        for (long I = 0; I < Count && !Result; ++I) {
            const pid_t Pid = XResGetClientPid(&Values[I]);
            if (Pid > 0)
                Result = static_cast<uint32_t>(Pid);
        }
        XResClientIdsDestroy(Count, Values);
    }
    return Result;
}

std::string Title(Display* X, Window W)
{
    char* Name = nullptr;
    if (!XFetchName(X, W, &Name) || !Name)
        return {};
    // XFetchName's text is taken as UTF-8 and converted.
    std::string Text = Utf8ToWin1252(Name);
    XFree(Name);
    return Text;
}

std::string ClassName(Display* X, Window W)
{
    XClassHint Hint{};
    if (!XGetClassHint(X, W, &Hint))
        return {};
    // Only the class half of WM_CLASS is kept, but both strings are freed.
    std::string Text = Hint.res_class ? Hint.res_class : "";
    XFree(Hint.res_name);
    XFree(Hint.res_class);
    return Text;
}

TX11TopLevel Describe(Display* X, Window W)
{
    TX11TopLevel Top;
    Top.window = static_cast<uint32_t>(W);
    Window Transient = 0;
    // transientFor stays 0 when the window has no WM_TRANSIENT_FOR.
    if (XGetTransientForHint(X, W, &Transient))
        Top.transientFor = static_cast<uint32_t>(Transient);
    Top.processId = PidProperty(X, W);
    if (!Top.processId)
        Top.processId = ClientPid(X, W);
    Top.title = Title(X, W);
    Top.className = ClassName(X, W);
    XWindowAttributes Attributes{};
    // Mapped means viewable: a mapped window with an unmapped ancestor, or one whose attributes
    // can't be read, counts as not mapped.
    Top.mapped = XGetWindowAttributes(X, W, &Attributes) && Attributes.map_state == IsViewable;
    return Top;
}

} // namespace

std::optional<TX11Desktop> TX11Desktop::Open(const std::string& Name)
{
    Display* X = XOpenDisplay(Name.c_str());
    if (!X)
        return std::nullopt;
    // Moved out; the move constructor nulls the source's connection so only one destructor closes
    // it.
    return TX11Desktop(X);
}

TX11Desktop::~TX11Desktop()
{
    if (connection_)
        XCloseDisplay(DisplayOf(connection_));
}

TX11Desktop::TX11Desktop(TX11Desktop&& Other) noexcept : connection_(Other.connection_)
{
    Other.connection_ = nullptr;
}

std::vector<TX11TopLevel> TX11Desktop::TopLevels(size_t Limit) const
{
    Display* X = DisplayOf(connection_);
    const auto Previous = XSetErrorHandler(IgnoreErrors);
    std::vector<TX11TopLevel> Windows;
    for (const Window W : WindowList(X, DefaultRootWindow(X))) {
        // Checked before each push: Limit 0 gives an empty list, Limit 2 with five windows the
        // first two.
        if (Windows.size() == Limit)
            break;
        Windows.push_back(Describe(X, W));
    }
    // Makes errors of the requests above arrive while the ignoring handler is still installed.
    XSync(X, False);
    XSetErrorHandler(Previous);
    return Windows;
}

bool TX11Desktop::Exists(uint32_t W) const
{
    Display* X = DisplayOf(connection_);
    const auto Previous = XSetErrorHandler(IgnoreErrors);
    XWindowAttributes Attributes{};
    // The call waits for its reply, so a gone window's error is handled before the handler is
    // restored and reads as not found.
    const bool Found = XGetWindowAttributes(X, W, &Attributes) != 0;
    XSetErrorHandler(Previous);
    return Found;
}

bool TX11Desktop::AskToClose(uint32_t W) const
{
    Display* X = DisplayOf(connection_);
    const Atom Protocols = XInternAtom(X, "WM_PROTOCOLS", False);
    const Atom Delete = XInternAtom(X, "WM_DELETE_WINDOW", False);
    const auto Previous = XSetErrorHandler(IgnoreErrors);
    Atom* Taken = nullptr;
    int Count = 0;
    bool Takes = false;
    if (XGetWMProtocols(X, W, &Taken, &Count)) {
        // The request is sent only when WM_DELETE_WINDOW is among the window's WM_PROTOCOLS.
        Takes = std::find(Taken, Taken + Count, Delete) != Taken + Count;
        XFree(Taken);
    }
    if (Takes) {
        XEvent Event{};
        Event.xclient.type = ClientMessage;
        Event.xclient.window = W;
        Event.xclient.message_type = Protocols;
        Event.xclient.format = 32;
        Event.xclient.data.l[0] = static_cast<long>(Delete);
        Event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the event goes to the client that created the window; XFlush
        // sends it without waiting for a reply.
        XSendEvent(X, W, False, NoEventMask, &Event);
        XFlush(X);
    }
    XSetErrorHandler(Previous);
    return Takes;
}

std::optional<std::array<int32_t, 4>> TX11Desktop::Geometry(uint32_t W) const
{
    Display* X = DisplayOf(connection_);
    const auto Previous = XSetErrorHandler(IgnoreErrors);
    Window Root = 0;
    int Left = 0, Top = 0;
    unsigned int Width = 0, Height = 0, Border = 0, Depth = 0;
    const bool Found = XGetGeometry(X, W, &Root, &Left, &Top, &Width, &Height, &Border, &Depth) != 0;
    XSetErrorHandler(Previous);
    if (!Found)
        return std::nullopt;
    // Left and Top are relative to the parent, so for a window a manager has framed they give its
    // place inside the frame.
    return std::array<int32_t, 4>{Left, Top, int32_t(Width), int32_t(Height)};
}

void TX11Desktop::Dock(uint32_t W, int32_t Left, int32_t Top, int32_t Width) const
{
    const std::optional<std::array<int32_t, 4>> Now = Geometry(W);
    // A window that is gone or a width of zero or less leaves everything as it is.
    if (!Now || Width <= 0)
        return;
    Display* X = DisplayOf(connection_);
    const auto Previous = XSetErrorHandler(IgnoreErrors);
    // (*Now)[3] is the current height, kept.
    XMoveResizeWindow(X, W, Left, Top, static_cast<unsigned int>(Width), static_cast<unsigned int>((*Now)[3]));
    XSync(X, False);
    XSetErrorHandler(Previous);
}

void TX11Desktop::Iconify(uint32_t W) const
{
    Display* X = DisplayOf(connection_);
    const auto Previous = XSetErrorHandler(IgnoreErrors);
    // Asks the window manager to iconify the window; whether it does is up to the manager.
    XIconifyWindow(X, W, DefaultScreen(X));
    XSync(X, False);
    XSetErrorHandler(Previous);
}
