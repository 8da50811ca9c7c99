#include "platform/display/X11Connection.h"

#include "platform/win/gdi/Rects.h"

#include <algorithm>
#include <memory>

#include <X11/Xutil.h>

namespace {

// Errors of requests that lost a race with the server (focus on a window not
// yet viewable, restacking windows a window manager reparented) are expected;
// the default handler would end the program.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

constexpr unsigned long RedMask = 0xFF0000;
constexpr unsigned long GreenMask = 0x00FF00;
constexpr unsigned long BlueMask = 0x0000FF;

} // namespace

TX11Connection::TX11Connection(const std::string& name)
{
    display_ = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display_)
        throw EX11Error("the X display \"" + std::string(XDisplayName(name.c_str())) + "\" can't be opened");
    int screen = DefaultScreen(display_);
    visual_ = DefaultVisual(display_, screen);
    depth_ = DefaultDepth(display_, screen);
    if (!DirectFormat()) {
        XCloseDisplay(display_);
        throw EX11Error("the X display \"" + name + "\" shows no 24-bit true colour");
    }
    XSetErrorHandler(&IgnoreError);
    root_ = RootWindow(display_, screen);
    gc_ = XCreateGC(display_, root_, 0, nullptr);
    deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    motifHints = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    windowName = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8String = XInternAtom(display_, "UTF8_STRING", False);
    state = XInternAtom(display_, "_NET_WM_STATE", False);
    maximizedVert = XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    maximizedHorz = XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
}

TX11Connection::~TX11Connection()
{
    XFreeGC(display_, gc_);
    XCloseDisplay(display_);
}

bool TX11Connection::HasWindowManager() const
{
    Atom selection = XInternAtom(display_, ("WM_S" + std::to_string(DefaultScreen(display_))).c_str(), False);
    return XGetSelectionOwner(display_, selection) != 0;
}

// The buffer's pixels are 0x00RRGGBB words: a 24-bit visual with the same
// masks takes them as they are, in the host's byte order.
bool TX11Connection::DirectFormat() const
{
    return visual_->c_class == TrueColor && (depth_ == 24 || depth_ == 32) && visual_->red_mask == RedMask &&
        visual_->green_mask == GreenMask && visual_->blue_mask == BlueMask;
}

void TX11Connection::PutImage(Window window, const detail::TSurface& buffer, const RECT& part) const
{
    RECT bounds{0, 0, buffer.Width(), buffer.Height()};
    RECT area;
    if (buffer.BitsPerPixel() != 32 || !IntersectRect(&area, &part, &bounds))
        return;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    char* pixels = const_cast<char*>(reinterpret_cast<const char*>(buffer.Row(area.top)));
    ImagePtr image(
        XCreateImage(display_, visual_, depth_, ZPixmap, 0, pixels, buffer.Width(), height, 32, int(buffer.Stride())));
    if (!image)
        return;
    image->byte_order = LSBFirst;
    XPutImage(display_, window, gc_, image.get(), area.left, 0, area.left, area.top, width, height);
    image->data = nullptr; // the buffer's, not the image's
    XFlush(display_);
}
