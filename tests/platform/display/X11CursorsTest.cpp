#include "platform/win/gdi/GdiTypes.h"

#include <gtest/gtest.h>

// Last: it brings Xlib, whose macros would spoil the headers above.
#include "platform/display/X11Cursors.h"

namespace {

// One row of nine pixels (crossing a byte) as Windows shows them: the colour
// where the AND mask is 0, the screen where it is 1 over black, the screen
// inverted where it is 1 over another colour.
TEST(X11CursorsTest, CursorPixelsBecomeBlackWhiteOrSeeThrough)
{
    struct PixelCase {
        COLORREF colour;
        bool andBit;
        bool shows;
        bool black;
    };
    const PixelCase cases[] = {
        {RGB(0, 0, 0), false, true, true},                                                  // black
        {RGB(255, 255, 255), false, true, false},                                           // white
        {RGB(200, 0, 0), false, true, true},                                                // dark red
        {RGB(255, 255, 0), false, true, false},                                             // yellow, light
        {RGB(0, 0, 0), true, false, false},                                                 // the screen through
        {RGB(255, 255, 255), true, true, true},                                             // inverted: black
        {RGB(128, 128, 128), false, true, false},                                           // mid grey counts as light
        {RGB(127, 127, 128), false, true, true},  {RGB(255, 255, 255), false, true, false}, // second byte
    };
    detail::TIconImage image{detail::TSurface(9, 1, detail::TSurfaceFormat{}),
                             detail::TSurface(9, 1, detail::TSurfaceFormat{1, false, {}})};
    for (int x = 0; x < 9; ++x) {
        image.colour.SetValue(x, 0, image.colour.ValueOf(cases[x].colour));
        image.mask.SetValue(x, 0, cases[x].andBit);
    }
    const TCursorBits bits = CursorBitsOf(image);
    ASSERT_EQ(bits.width, 9);
    ASSERT_EQ(bits.height, 1);
    ASSERT_EQ(bits.source.size(), 2u);
    for (int x = 0; x < 9; ++x) {
        const bool shows = (bits.mask[size_t(x / 8)] >> (x % 8)) & 1;
        const bool black = (bits.source[size_t(x / 8)] >> (x % 8)) & 1;
        EXPECT_EQ(shows, cases[x].shows) << "pixel " << x;
        EXPECT_EQ(black, cases[x].black) << "pixel " << x;
    }
}

} // namespace
