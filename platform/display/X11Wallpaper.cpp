/*
 * Renders a wallpaper picture into a screen-sized pixel buffer, uploads it into a root-window
 * pixmap and announces that pixmap in the root property whose atom is interned at construction.
 * Show computes every screen pixel through TLayout, copies the buffer into a new pixmap through an
 * XImage, then installs it with UsePixmap and frees the pixmap it had shown before. previous_
 * holds whatever pixmap was announced before the first one of ours, and PutPreviousBack reinstates
 * it when the wallpaper is cleared and on destruction. When nothing of ours is shown and the
 * announced pixmap has vanished, ShowDesktopColour paints a flat colour instead.
 */
#include "platform/display/X11Wallpaper.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

namespace {

// Gives the single 32-bit XA_PIXMAP item of the property; a failed request, another type or
// format, or a count other than one gives None.
Pixmap AnnouncedPixmap(Display* display, Window root, Atom atom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = None;
    if (XGetWindowProperty(display, root, atom, 0, 1, False, XA_PIXMAP, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_PIXMAP && format == 32 && count == 1)
        pixmap = Pixmap(*reinterpret_cast<unsigned long*>(data));
    // The reply buffer can be returned even when the checks above reject it, so it is freed on
    // every path.
    if (data)
        XFree(data);
    return pixmap;
}

// The source pixel of the picture shown at (x, y) of a screen, or none.
class TLayout {
public:
    // An origin of (0, 0) means centred: a 200x100 picture on a 1024x768 screen gets left 412 and
    // top 334. Any nonzero coordinate places the picture at the origin as given. Picture is
    // dereferenced here, so it must be non-null, which Show checks first.
    TLayout(const TDesktopWallpaper& wallpaper, int width, int height)
        : wallpaper_(wallpaper), picture_(*wallpaper.Picture), width_(width), height_(height)
    {
        const bool placed = wallpaper.Origin.x != 0 || wallpaper.Origin.y != 0;
        left_ = placed ? wallpaper.Origin.x : (width - picture_.Width()) / 2;
        top_ = placed ? wallpaper.Origin.y : (height - picture_.Height()) / 2;
    }

    // Tile wraps by modulo, and Stretch scales in 64 bits so that x times the picture width cannot
    // overflow int: x 512 on a 1024-wide screen with a 200-wide picture gives 100. Center returns
    // false outside the picture, so the caller keeps the desktop colour there.
    bool Source(int x, int y, int& sourceX, int& sourceY) const
    {
        switch (wallpaper_.Layout) {
        case TWallpaperLayout::Tile:
            sourceX = x % picture_.Width();
            sourceY = y % picture_.Height();
            return true;
        case TWallpaperLayout::Stretch:
            sourceX = int(int64_t(x) * picture_.Width() / width_);
            sourceY = int(int64_t(y) * picture_.Height() / height_);
            return true;
        case TWallpaperLayout::Center:
            sourceX = x - left_;
            sourceY = y - top_;
            return picture_.Contains(sourceX, sourceY);
        }
        // A layout the switch does not name has no source pixel, leaving the desktop colour.
        return false;
    }

private:
    const TDesktopWallpaper& wallpaper_;
    const detail::TSurface& picture_;
    int width_;
    int height_;
    int left_ = 0;
    int top_ = 0;
};

// The desktop colour of Windows 95 behind a picture that does not cover it.
constexpr uint32_t kDesktopColour = 0x008080;

// A pixmap that no longer exists (its program ended); errors are ignored on
// the connection, so the request just fails.
bool PixmapGone(Display* display, Pixmap pixmap)
{
    Window root = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // XGetGeometry returns zero for a drawable that no longer exists; None is never counted as
    // gone.
    return pixmap != None && !XGetGeometry(display, pixmap, &root, &x, &y, &width, &height, &border, &depth);
}

std::vector<uint32_t> ScreenPixels(const TDesktopWallpaper& wallpaper, int width, int height)
{
    // Filled with the desktop colour first, so pixels for which Source fails keep it; the size is
    // multiplied in size_t so large screens cannot overflow int.
    std::vector<uint32_t> pixels(size_t(width) * height, kDesktopColour);
    const TLayout layout(wallpaper, width, height);
    const detail::TSurface& picture = *wallpaper.Picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sourceX = 0;
            int sourceY = 0;
            if (!layout.Source(x, y, sourceX, sourceY))
                continue;
            const COLORREF colour = picture.ColorOf(picture.Value(sourceX, sourceY));
            // Packs the COLORREF as 0xRRGGBB for the 32-bit image: red 0x12, green 0x34, blue 0x56
            // gives 0x123456.
            pixels[size_t(y) * width + x] = (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) |
                GetBValue(colour);
        }
    return pixels;
}

} // namespace

TX11Wallpaper::TX11Wallpaper(TX11Connection& connection)
    : connection_(connection), rootPixmapAtom_(XInternAtom(connection.Handle(), "_XROOTPMAP_ID", False))
{
}

TX11Wallpaper::~TX11Wallpaper()
{
    PutPreviousBack();
}

void TX11Wallpaper::Show(const TDesktopWallpaper& wallpaper)
{
    // No file, no picture or a zero-width picture clears the wallpaper; the width check also keeps
    // Tile from dividing by zero.
    if (wallpaper.FileName.empty() || !wallpaper.Picture || wallpaper.Picture->Width() == 0) {
        // A pixmap announced by a program that ended leaves nothing to restore, so the desktop
        // colour is shown; otherwise PutPreviousBack runs, which does nothing when ours_ is None.
        if (ours_ == None &&
            PixmapGone(connection_.Handle(), AnnouncedPixmap(connection_.Handle(), connection_.Root(), rootPixmapAtom_)))
            ShowDesktopColour();
        else
            PutPreviousBack();
        return;
    }
    Display* display = connection_.Handle();
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    std::vector<uint32_t> pixels = ScreenPixels(wallpaper, width, height);
    // The image borrows the vector's buffer, which must outlive XPutImage; a bytes_per_line of 0
    // lets Xlib compute the row length.
    XImage* image = XCreateImage(display, connection_.TheVisual(), unsigned(connection_.Depth()), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), unsigned(width), unsigned(height), 32, 0);
    if (!image)
        return;
    const Pixmap pixmap = XCreatePixmap(display, connection_.Root(), unsigned(width), unsigned(height),
                                        unsigned(connection_.Depth()));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    XFreeGC(display, gc);
    // Without this, XDestroyImage would free memory the vector frees again.
    image->data = nullptr; // the pixels belong to the vector
    XDestroyImage(image);
    // Captured only before our first pixmap; later calls would otherwise record our own pixmap and
    // lose the original background.
    if (ours_ == None)
        previous_ = AnnouncedPixmap(display, connection_.Root(), rootPixmapAtom_);
    // The new pixmap is installed before the old one is freed, so the root never refers to a freed
    // pixmap.
    UsePixmap(pixmap);
    if (ours_ != None)
        XFreePixmap(display, ours_);
    ours_ = pixmap;
}

void TX11Wallpaper::UsePixmap(Pixmap pixmap)
{
    Display* display = connection_.Handle();
    const Window root = connection_.Root();
    XSetWindowBackgroundPixmap(display, root, pixmap);
    // None removes the announcement; any other pixmap replaces it with its id.
    if (pixmap == None)
        XDeleteProperty(display, root, rootPixmapAtom_);
    else
        XChangeProperty(display, root, rootPixmapAtom_, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pixmap), 1);
    // Repaints the root with the new background; the flush sends the requests at once.
    XClearWindow(display, root);
    XFlush(display);
}

// A program that ended without taking its wallpaper off (killed) leaves the
// root showing it, announcing a pixmap that went with the program: the
// desktop colour replaces it.
void TX11Wallpaper::ShowDesktopColour()
{
    Display* display = connection_.Handle();
    XSetWindowBackground(display, connection_.Root(), kDesktopColour);
    // Removing the property keeps other clients from looking up the vanished pixmap.
    XDeleteProperty(display, connection_.Root(), rootPixmapAtom_);
    XClearWindow(display, connection_.Root());
    XFlush(display);
}

void TX11Wallpaper::PutPreviousBack()
{
    // Repeated calls, such as clearing and then destruction, do nothing after the first.
    if (ours_ == None)
        return;
    // previous_ may be None, which leaves the root without a background pixmap and deletes the
    // property.
    UsePixmap(previous_);
    XFreePixmap(connection_.Handle(), ours_);
    XFlush(connection_.Handle());
    ours_ = None;
}
