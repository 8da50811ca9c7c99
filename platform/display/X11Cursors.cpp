/*
 * Turns the layer's cursors into X pointer shapes. A standard cursor maps to an X font cursor, a
 * cursor with a resource image becomes a pixmap cursor built from its colour image and AND mask,
 * and no cursor becomes an invisible 1×1 pointer. Of caches each result per font shape or cursor
 * handle, and the destructor frees every cached cursor.
 */
#include "platform/rtl/Exceptions.h"

#include "platform/display/X11Cursors.h"

#include <X11/cursorfont.h>

namespace {

// The X pointer shapes standing in for the standard cursors.
unsigned int FontCursorOf(WORD standard)
{
    switch (standard) {
    case IDC_IBEAM: return XC_xterm;
    case IDC_WAIT:
    case IDC_APPSTARTING: return XC_watch;
    case IDC_CROSS: return XC_crosshair;
    case IDC_UPARROW: return XC_sb_up_arrow;
    case IDC_SIZE:
    case IDC_SIZEALL: return XC_fleur;
    case IDC_ICON: return XC_icon;
    case IDC_SIZENWSE: return XC_bottom_right_corner;
    case IDC_SIZENESW: return XC_bottom_left_corner;
    case IDC_SIZEWE: return XC_sb_h_double_arrow;
    case IDC_SIZENS: return XC_sb_v_double_arrow;
    case IDC_NO: return XC_circle;
    case IDC_HELP: return XC_question_arrow;
    default: return XC_left_ptr;
    }
}

bool IsDark(COLORREF colour)
{
    // Dark when the channel sum is under 384, an average below 128: grey (100,100,100) sums to 300
    // and shows black.
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 128;
}

} // namespace

// Windows shows a cursor pixel through its AND mask: 0 shows the colour
// image, 1 with black leaves the screen as it is, 1 with another colour
// inverts the screen.
TCursorBits CursorBitsOf(const detail::TIconImage& image)
{
    TCursorBits bits;
    bits.width = image.colour.Width();
    bits.height = image.colour.Height();
    // X bitmap rows are padded to whole bytes: a 13-pixel-wide image takes (13+7)/8 = 2 bytes per
    // row.
    const int rowBytes = (bits.width + 7) / 8;
    bits.source.assign(size_t(rowBytes) * size_t(bits.height), 0);
    bits.mask.assign(bits.source.size(), 0);
    for (int y = 0; y < bits.height; ++y)
        for (int x = 0; x < bits.width; ++x) {
            const COLORREF colour = image.colour.ColorOf(image.colour.Value(x, y));
            const bool seeThrough = image.mask.Value(x, y) != 0;
            // A see-through black pixel is hidden; a see-through coloured pixel (one Windows
            // inverts) shows black; an opaque pixel shows, black when dark, else white.
            const bool shows = !seeThrough || (colour & 0xFFFFFF) != 0;
            const bool black = seeThrough || IsDark(colour);
            const size_t at = size_t(y) * rowBytes + size_t(x / 8);
            // Bits run least significant first: x = 10 sets bit 2 of the row's second byte.
            const char bit = char(1 << (x % 8));
            bits.mask[at] = char(bits.mask[at] | (shows ? bit : 0));
            bits.source[at] = char(bits.source[at] | (shows && black ? bit : 0));
        }
    return bits;
}

TX11Cursors::~TX11Cursors()
{
    Display* display = connection_.Handle();
    for (const auto& [shape, cursor] : fontCursors_)
        XFreeCursor(display, cursor);
    for (const auto& [handle, cursor] : imageCursors_)
        XFreeCursor(display, cursor);
    if (blank_)
        XFreeCursor(display, blank_);
}

Cursor TX11Cursors::Of(HCURSOR cursor)
{
    if (!cursor) {
        // Made on first need: its single mask bit is 0, so no pixel shows.
        if (!blank_)
            blank_ = FromBits(TCursorBits{1, 1, {0}, {0}}, POINT{0, 0});
        return blank_;
    }
    std::optional<TCursorImage> image = detail::CursorImage(cursor);
    if (image && !image->bitmap.empty()) {
        // operator[] inserts 0 on first lookup; a failed FromImage leaves 0 there, so a later call
        // tries again while the font cursor stands in.
        Cursor& made = imageCursors_[cursor];
        if (!made)
            made = FromImage(*image);
        if (made)
            return made;
    }
    // Without an image the shape comes from 0, which falls to the default case, the left pointer.
    const unsigned int shape = FontCursorOf(image ? image->standard : 0);
    Cursor& made = fontCursors_[shape];
    if (!made)
        made = XCreateFontCursor(connection_.Handle(), shape);
    return made;
}

// 0 when the image can't be read; the arrow stands in.
Cursor TX11Cursors::FromImage(const TCursorImage& image)
{
    try {
        return FromBits(CursorBitsOf(detail::ReadIconImage(image.bitmap)), image.hotSpot);
    } catch (const Exception&) {
        return 0;
    }
}

Cursor TX11Cursors::FromBits(const TCursorBits& bits, POINT hotSpot)
{
    Display* display = connection_.Handle();
    Pixmap source = XCreateBitmapFromData(display, connection_.Root(), bits.source.data(), unsigned(bits.width),
                                          unsigned(bits.height));
    Pixmap mask = XCreateBitmapFromData(display, connection_.Root(), bits.mask.data(), unsigned(bits.width),
                                        unsigned(bits.height));
    // Source bits 1 take the foreground colour (black), 0 the background (white).
    XColor black{};
    XColor white{};
    white.red = white.green = white.blue = 0xFFFF;
    Cursor cursor = XCreatePixmapCursor(display, source, mask, &black, &white, unsigned(hotSpot.x), unsigned(hotSpot.y));
    // The cursor does not need the pixmaps once made, so they are freed at once.
    XFreePixmap(display, source);
    XFreePixmap(display, mask);
    return cursor;
}
