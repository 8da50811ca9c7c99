/*
 * Mirrors one layer window as a top-level X window. The constructor creates it at the window's
 * rectangle with the input events, override-redirect for captionless popups, and writes its
 * protocols, decoration, size and input hints. Follow is called repeatedly to carry the title,
 * place, size, maximized state and visibility of the layer window onto the X window; Show copies
 * parts of the window buffer only once the server reports the window mapped. NoteConfigured,
 * NoteReparented and NoteProperty record server events into change_ and framed_, and
 * TakeManagerChange hands the gathered change over once, with TConfigureTracker telling the
 * window's own requested moves from the window manager's.
 */
#include "platform/rtl/Charset.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>
#include <utility>

#include "platform/display/X11ManagerHints.h"
#include "platform/display/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// StructureNotifyMask brings the configure, map and reparent notifications, and PropertyChangeMask
// the state changes that NoteProperty reads.
constexpr long InputEvents = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
    PointerMotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | EnterWindowMask | LeaveWindowMask |
    PropertyChangeMask;

// The property _MOTIF_WM_HINTS: flags, functions, decorations, input mode,
// status; the flag says that the decorations field counts.
constexpr long MotifDecorationsFlag = 1L << 1;
// Five longs; only the decorations flag is set and the decorations field is 0, which asks for
// none.
constexpr int MotifHintsLength = 5;

// Popups without a caption (menus, drop-downs, splash windows) are no
// business of the window manager.
bool BypassesWindowManager(HWND hwnd)
{
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    // WS_CAPTION is two bits, so a popup with only a border, not both, still bypasses the manager.
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
}

int Side(int32_t length)
{
    // X rejects zero sizes, so zero or negative lengths become 1.
    return std::max(1, int(length));
}

// The X window's place and size for the layer window's rectangle.
RECT XRect(const RECT& rect)
{
    // Keeps the top-left corner: an empty {10, 20, 10, 20} becomes {10, 20, 11, 21}.
    return RECT{rect.left, rect.top, rect.left + Side(rect.right - rect.left), rect.top + Side(rect.bottom - rect.top)};
}

bool SameSize(const std::optional<SIZE>& a, const std::optional<SIZE>& b)
{
    // Two empty values match; an empty and a set value never do.
    return a.has_value() == b.has_value() && (!a || (a->cx == b->cx && a->cy == b->cy));
}

} // namespace

TX11Window::TX11Window(const TX11Connection& connection, HWND hwnd) : connection_(connection), hwnd_(hwnd)
{
    GetWindowRect(hwnd, &rect_);
    rect_ = XRect(rect_);
    XSetWindowAttributes attributes{};
    attributes.event_mask = InputEvents;
    bypassesManager_ = BypassesWindowManager(hwnd);
    attributes.override_redirect = bypassesManager_ ? True : False;
    attributes.bit_gravity = NorthWestGravity;
    // With no background pixmap the server does not paint over the window before the buffer is
    // shown.
    attributes.background_pixmap = None;
    Display* display = connection.Handle();
    id_ = XCreateWindow(display, connection.Root(), rect_.left, rect_.top, unsigned(rect_.right - rect_.left),
                        unsigned(rect_.bottom - rect_.top), 0, connection.Depth(), InputOutput, connection.TheVisual(),
                        CWEventMask | CWOverrideRedirect | CWBitGravity | CWBackPixmap, &attributes);
    // Registers the protocol in connection.deleteWindow, so the window manager sends it as a
    // client message.
    Atom protocols[] = {connection.deleteWindow};
    XSetWMProtocols(display, id_, protocols, 1);
    AskForNoDecorations();
    // first set to true writes the hints even when the window is resizable and there is nothing
    // fixed.
    FollowSizeHints(rect_, true);
    XWMHints hints{};
    // The input hint lets the window manager give the window keyboard focus.
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, id_, &hints);
}

TX11Window::~TX11Window()
{
    XDestroyWindow(connection_.Handle(), id_);
    XFlush(connection_.Handle());
}

void TX11Window::AskForNoDecorations()
{
    long motif[MotifHintsLength] = {MotifDecorationsFlag, 0, 0, 0, 0};
    XChangeProperty(connection_.Handle(), id_, connection_.motifHints, connection_.motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), MotifHintsLength);
}

void TX11Window::SetTitle(const std::string& title)
{
    // The Windows-1252 text is kept, so Follow compares against what GetWindowTextA returns.
    title_ = title;
    const std::string utf8 = Win1252ToUtf8(title);
    // Both the standard name and connection_.windowName get the same UTF-8 bytes, typed as
    // connection_.utf8String.
    for (Atom property : {Atom(XA_WM_NAME), connection_.windowName})
        XChangeProperty(connection_.Handle(), id_, property, connection_.utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
}

void TX11Window::Follow()
{
    Display* display = connection_.Handle();
    char title[256];
    // Titles are cut at 255 bytes; the stored title is cut the same way, so the comparison stays
    // stable.
    GetWindowTextA(hwnd_, title, sizeof title);
    if (title != title_)
        SetTitle(title);
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    // A minimized window counts as not visible, so its place is not followed while minimized.
    const bool visible = IsWindowVisible(hwnd_) && !IsIconic(hwnd_);
    if (visible)
        FollowPlacement(XRect(rect));
    // Becoming visible maps; becoming minimized with a window manager iconifies; any other hiding,
    // including minimizing without a manager, unmaps.
    if (visible && !shown_)
        XMapWindow(display, id_);
    else if (!visible && shown_ && IsIconic(hwnd_) && connection_.HasWindowManager())
        XIconifyWindow(display, id_, DefaultScreen(display));
    else if (!visible && shown_)
        XUnmapWindow(display, id_);
    shown_ = visible;
    XFlush(display);
}

void TX11Window::Show(const RECT& part)
{
    if (mapped_)
        connection_.PutImage(id_, *detail::WindowBuffer(hwnd_), part);
}

void TX11Window::SetCursor(Cursor cursor)
{
    XDefineCursor(connection_.Handle(), id_, cursor);
}

void TX11Window::FollowPlacement(const RECT& rect)
{
    FollowSizeHints(rect, false);
    FollowMaximized();
    // An unchanged rectangle sends no request; a changed one is recorded in configures_, so
    // NoteConfigured can recognise the notification that answers it.
    if (EqualRect(&rect, &rect_))
        return;
    XMoveResizeWindow(connection_.Handle(), id_, rect.left, rect.top, unsigned(rect.right - rect.left),
                      unsigned(rect.bottom - rect.top));
    configures_.Requested(rect);
    rect_ = rect;
}

void TX11Window::FollowSizeHints(const RECT& rect, bool first)
{
    std::optional<SIZE> fixed;
    // Only managed windows without WS_THICKFRAME get a fixed size: a 300x200 dialog gets exactly
    // 300x200, a resizable window nullptr.
    if (!bypassesManager_ && !(GetWindowLongA(hwnd_, GWL_STYLE) & LONG(WS_THICKFRAME)))
        fixed = SIZE{rect.right - rect.left, rect.bottom - rect.top};
    if (!first && SameSize(fixed, fixedSize_))
        return;
    SetSizeHints(connection_, id_, fixed ? &*fixed : nullptr);
    fixedSize_ = fixed;
}

// A window about to be mapped carries its state; one the window manager
// has asks for a change of it.
void TX11Window::FollowMaximized()
{
    const bool zoomed = IsZoomed(hwnd_);
    const bool managed = shown_ || mapped_;
    // Before the window is shown or mapped the state is written every time; afterwards only a
    // change is sent, and never for bypassing windows.
    if (bypassesManager_ || (managed && zoomed == managerMaximized_))
        return;
    AskManagerToMaximize(connection_, id_, zoomed, managed);
    managerMaximized_ = zoomed;
}

void TX11Window::NoteConfigured(const XConfigureEvent& event)
{
    // A synthetic notification tells the place on the screen, a real one the
    // place in the parent, which is the window manager's frame once it has
    // framed the window.
    int left = event.x + event.border_width;
    // The border width is added to get the position of the inside corner.
    int top = event.y + event.border_width;
    Window child = 0;
    // A real notification gives coordinates in the frame, so they are translated to the root.
    if (!event.send_event && framed_)
        XTranslateCoordinates(connection_.Handle(), id_, connection_.Root(), 0, 0, &left, &top, &child);
    const RECT rect{left, top, left + event.width, top + event.height};
    // Own means the answer to our request; Other is a move by someone else and is kept for
    // TakeManagerChange.
    const TConfigureTracker::TConfigure configure = configures_.Configured(rect, event.send_event);
    if (configure.kind == TConfigureTracker::TKind::Own)
        change_.rect.reset(); // the window is where the layer asked for it
    else if (configure.kind == TConfigureTracker::TKind::Other) {
        change_.rect = rect;
        change_.insisted = configure.insisted;
    }
}

void TX11Window::NoteProperty(const XPropertyEvent& event)
{
    // Only the state property matters, and only for windows the manager handles.
    if (event.atom != connection_.state || bypassesManager_)
        return;
    const bool maximized = ManagerMaximized(connection_, id_);
    // managerMaximized_ is updated too, so FollowMaximized does not send the same state back.
    if (maximized != managerMaximized_)
        change_.maximized = managerMaximized_ = maximized;
}

std::optional<TX11Window::TManagerChange> TX11Window::TakeManagerChange()
{
    // std::exchange empties change_, so each change is handed over once.
    TManagerChange change = std::exchange(change_, {});
    if (change.rect)
        rect_ = *change.rect;
    // A maximized state the layer window already has is no change.
    if (change.maximized && *change.maximized == bool(IsZoomed(hwnd_)))
        change.maximized.reset();
    // A hidden or minimized window keeps its place for when it shows again.
    if ((!change.rect && !change.maximized) || !IsWindowVisible(hwnd_) || IsIconic(hwnd_))
        return std::nullopt;
    return change;
}
