#include "platform/rtl/Charset.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

#include "platform/display/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

constexpr long InputEvents = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
    PointerMotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | LeaveWindowMask;

// The property _MOTIF_WM_HINTS: flags, functions, decorations, input mode,
// status; the flag says that the decorations field counts.
constexpr long MotifDecorationsFlag = 1L << 1;
constexpr int MotifHintsLength = 5;

// Popups without a caption (menus, drop-downs, splash windows) are no
// business of the window manager.
bool BypassesWindowManager(HWND hwnd)
{
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
}

int Side(int32_t length)
{
    return std::max(1, int(length));
}

} // namespace

TX11Window::TX11Window(const TX11Connection& connection, HWND hwnd) : connection_(connection), hwnd_(hwnd)
{
    GetWindowRect(hwnd, &rect_);
    XSetWindowAttributes attributes{};
    attributes.event_mask = InputEvents;
    bypassesManager_ = BypassesWindowManager(hwnd);
    attributes.override_redirect = bypassesManager_ ? True : False;
    attributes.bit_gravity = NorthWestGravity;
    attributes.background_pixmap = None;
    Display* display = connection.Handle();
    id_ = XCreateWindow(display, connection.Root(), rect_.left, rect_.top, Side(rect_.right - rect_.left),
                        Side(rect_.bottom - rect_.top), 0, connection.Depth(), InputOutput, connection.TheVisual(),
                        CWEventMask | CWOverrideRedirect | CWBitGravity | CWBackPixmap, &attributes);
    Atom protocols[] = {connection.deleteWindow};
    XSetWMProtocols(display, id_, protocols, 1);
    AskForNoDecorations();
    XSizeHints placement{};
    placement.flags = USPosition | PPosition;
    XSetWMNormalHints(display, id_, &placement);
    XWMHints hints{};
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
    title_ = title;
    const std::string utf8 = Win1252ToUtf8(title);
    for (Atom property : {Atom(XA_WM_NAME), connection_.windowName})
        XChangeProperty(connection_.Handle(), id_, property, connection_.utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
}

void TX11Window::Follow()
{
    Display* display = connection_.Handle();
    char title[256];
    GetWindowTextA(hwnd_, title, sizeof title);
    if (title != title_)
        SetTitle(title);
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    const bool visible = IsWindowVisible(hwnd_) && !IsIconic(hwnd_);
    if (visible && !EqualRect(&rect, &rect_)) {
        XMoveResizeWindow(display, id_, rect.left, rect.top, Side(rect.right - rect.left), Side(rect.bottom - rect.top));
        rect_ = rect;
    }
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
