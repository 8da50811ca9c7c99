/*
 * Backs the label fixture with a borderless white 200 by 120 form, shown and pumped at
 * construction. Find and At each pump and capture the window afresh, so they see every paint done
 * before the call. Find scans every pixel and grows a box around the matches.
 */
#include "tests/controls/LabelFixture.h"

#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/win/gdi/FontFaces.h"
#include "platform/win/user/WindowPaint.h"

#include <algorithm>

namespace {

// A capture's pixel as a COLORREF (0x00BBGGRR).
COLORREF ColorOf(uint32_t Pixel)
{
    // Capture pixels hold red in bits 16 to 23 and blue in 0 to 7. RGB repacks them so they
    // compare with ColorToRGB.
    return RGB((Pixel >> 16) & 0xFF, (Pixel >> 8) & 0xFF, Pixel & 0xFF);
}

} // namespace

LabelTest::LabelTest()
{
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(0, 0, 200, 120);
    Form.SetColor(clWhite);
    Form.Show();
    Pump();
}

const char* LabelTest::TestFont()
{
    return detail::TestFontName;
}

detail::TSurface LabelTest::Capture()
{
    Pump();
    return detail::CaptureWindow(Form.Handle());
}

TColorBox LabelTest::Find(TColor Color)
{
    detail::TSurface Pixels = Capture();
    const COLORREF Wanted = ColorToRGB(Color);
    TColorBox Found;
    // The box starts inverted, so the first match sets all four edges. With no match, Count stays
    // 0 and the box stays inverted.
    Found.Box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t Y = 0; Y < Pixels.Height(); ++Y)
        for (int32_t X = 0; X < Pixels.Width(); ++X)
            if (ColorOf(Pixels.PixelRow(Y)[X]) == Wanted) {
                ++Found.Count;
                // Right and bottom are exclusive: a single match at (5, 7) gives {5, 7, 6, 8}.
                Found.Box = {std::min(Found.Box.left, X), std::min(Found.Box.top, Y), std::max(Found.Box.right, X + 1),
                             std::max(Found.Box.bottom, Y + 1)};
            }
    return Found;
}

COLORREF LabelTest::At(int32_t X, int32_t Y)
{
    return ColorOf(Capture().PixelRow(Y)[X]);
}
