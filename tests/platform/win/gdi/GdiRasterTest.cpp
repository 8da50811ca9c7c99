// Raster operations, mono/colour conversion, stretching and masked blits.
#include "platform/win/gdi/Raster.h"
#include "platform/win/gdi/Shapes.h"
#include "tests/support/GdiCanvas.h"

#include <gtest/gtest.h>

using Rows = std::vector<std::string>;

namespace {

// Checks the raster layer against Win32 GDI rules by drawing into small test canvases and reading
// pixels back. It covers each raster operation on solid colours, PatBlt, mono pattern brushes,
// conversion between 1-bit and colour bitmaps, MaskBlt, StretchBlt, source clipping, palette
// bitmaps, and the object and palette tables. The three constants feed the operation table, and
// Each applies one bitwise rule to a pair of them. Untouched pixels of a new canvas read back as
// '.', which is white.
constexpr COLORREF Source = RGB(0xC0, 0x30, 0x0F);
constexpr COLORREF Dest = RGB(0xA5, 0x5A, 0xFF);
constexpr COLORREF Brush = RGB(0x0F, 0xF0, 0x33);

// Applying op to a whole COLORREF is valid because bitwise operations act on each channel's bits
// separately. The mask drops the top byte that a complement sets, since GetPixel returns colours
// with that byte zero.
COLORREF Each(COLORREF a, COLORREF b, uint32_t (*op)(uint32_t, uint32_t))
{
    return op(a, b) & 0xFFFFFF;
}

// A 1-bit bitmap from rows of '#' (0 bits) and '.' (1 bits).
HBITMAP MonoBitmap(const Rows& rows)
{
    // rows[0] sets the width, so rows must not be empty and every row must be as long. The bitmap
    // is drawn through a temporary memory DC and deselected before return, so the caller can
    // select it elsewhere or make a brush of it.
    const int32_t width = int32_t(rows[0].size()), height = int32_t(rows.size());
    const HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            SetPixel(dc, x, y, rows[size_t(y)][size_t(x)] == '#' ? RGB(0, 0, 0) : RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

} // namespace

TEST(GdiRaster, EachRasterOperationCombinesSourcePatternAndDestination)
{
    // Expected values apply GDI's bitwise rule to every channel. For SRCAND, 0xC0&0xA5, 0x30&0x5A
    // and 0x0F&0xFF give RGB(0x80, 0x10, 0x0F). PATPAINT combines all three inputs as brush |
    // ~source | destination.
    const struct {
        const char* name;
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, Source},
        {"SRCAND", SRCAND, Each(Source, Dest, [](uint32_t s, uint32_t d) { return s & d; })},
        {"SRCPAINT", SRCPAINT, Each(Source, Dest, [](uint32_t s, uint32_t d) { return s | d; })},
        {"SRCINVERT", SRCINVERT, Each(Source, Dest, [](uint32_t s, uint32_t d) { return s ^ d; })},
        {"SRCERASE", SRCERASE, Each(Source, Dest, [](uint32_t s, uint32_t d) { return s & ~d; })},
        {"NOTSRCCOPY", NOTSRCCOPY, ~Source & 0xFFFFFF},
        {"NOTSRCERASE", NOTSRCERASE, Each(Source, Dest, [](uint32_t s, uint32_t d) { return ~(s | d); })},
        {"MERGECOPY", MERGECOPY, Each(Source, Brush, [](uint32_t s, uint32_t p) { return s & p; })},
        {"MERGEPAINT", MERGEPAINT, Each(Source, Dest, [](uint32_t s, uint32_t d) { return ~s | d; })},
        {"PATCOPY", PATCOPY, Brush},
        {"PATINVERT", PATINVERT, Each(Brush, Dest, [](uint32_t p, uint32_t d) { return p ^ d; })},
        {"PATPAINT", PATPAINT, (Brush | ~Source | Dest) & 0xFFFFFF},
        {"DSTINVERT", DSTINVERT, ~Dest & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, RGB(0, 0, 0)},
        {"WHITENESS", WHITENESS, RGB(255, 255, 255)},
        {"D (no operation)", 0x00AA0029, Dest},
    };
    // The source is filled once and only read. Each case gets a fresh destination and brush, so
    // results don't build on one another.
    TGdiCanvas source(2, 2);
    source.Fill(Source);
    for (const auto& c : cases) {
        TGdiCanvas dest(2, 2);
        dest.Fill(Dest);
        const HBRUSH brush = CreateSolidBrush(Brush);
        const HGDIOBJ old = SelectObject(dest.Dc(), brush);
        EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, c.rop)) << c.name;
        // The old brush goes back in before DeleteObject, because deleting a selected brush fails
        // (see the object table test).
        SelectObject(dest.Dc(), old);
        DeleteObject(brush);
        // All four pixels of the 2 x 2 blit are alike, so one sample checks the case.
        EXPECT_EQ(GetPixel(dest.Dc(), 1, 1), c.expected) << c.name;
    }
}

TEST(GdiRaster, PatBltTakesOnlyOperationsWithoutSource)
{
    TGdiCanvas canvas(4, 1);
    canvas.Fill(Dest);
    // SRCCOPY needs a source DC, so PatBlt rejects it and leaves the canvas untouched.
    EXPECT_FALSE(PatBlt(canvas.Dc(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_TRUE(PatBlt(canvas.Dc(), 1, 0, 2, 1, DSTINVERT));
    // Only columns 1 and 2 were inverted; columns 0 and 3 keep Dest.
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), Dest);
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 0), ~Dest & 0xFFFFFF);
    EXPECT_EQ(GetPixel(canvas.Dc(), 3, 0), Dest);
}

TEST(GdiRaster, CheckeredPatternBrushInvertsAlternatePixels)
{
    // '#' is a 0 bit, so the 8 x 8 pattern alternates, starting with black at (0, 0).
    const HBITMAP pattern = MonoBitmap(
        {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"});
    TGdiCanvas canvas(4, 2);
    const HBRUSH brush = CreatePatternBrush(pattern);
    // The pattern bitmap is deleted before the brush is used, so the brush must not depend on it.
    DeleteObject(pattern);
    const HGDIOBJ old = SelectObject(canvas.Dc(), brush);
    // The mono pattern gives the text colour (black) for 0 bits, background (white) for 1.
    PatBlt(canvas.Dc(), 0, 0, 4, 2, PATINVERT);
    // PATINVERT xors the pattern with the white canvas. Black pattern pixels leave white and white
    // ones give black, so (0, 0) stays '.' and (1, 0) turns '#'. A second pass undoes the first.
    EXPECT_EQ(canvas.Rows(), (Rows{".#.#", "#.#."}));
    PatBlt(canvas.Dc(), 0, 0, 4, 2, PATINVERT);
    EXPECT_EQ(canvas.Rows(), (Rows{"....", "...."}));
    SelectObject(canvas.Dc(), old);
    DeleteObject(brush);
}

TEST(GdiRaster, MonochromeSourceTakesTextAndBackgroundColours)
{
    TGdiCanvas mono(3, 1, 1);
    // On the 1-bit canvas only pixel 1 is made black, a 0 bit; pixels 0 and 2 stay 1.
    SetPixel(mono.Dc(), 1, 0, RGB(0, 0, 0));
    TGdiCanvas dest(3, 1);
    SetTextColor(dest.Dc(), RGB(255, 0, 0));
    SetBkColor(dest.Dc(), RGB(0, 0, 255));
    // 0 bits take the destination's text colour and 1 bits its background colour, giving blue,
    // red, blue.
    BitBlt(dest.Dc(), 0, 0, 3, 1, mono.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dest.Rows()[0], "brb");
}

TEST(GdiRaster, ColourToMonochromeMarksTheSourceBackground)
{
    TGdiCanvas colour(3, 1);
    SetPixel(colour.Dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(colour.Dc(), 2, 0, RGB(0, 0, 0));
    SetBkColor(colour.Dc(), RGB(255, 0, 0));
    TGdiCanvas mono(3, 1, 1);
    // Only red pixel 0 matches the source background. Untouched white pixel 1 and black pixel 2
    // both become 0.
    BitBlt(mono.Dc(), 0, 0, 3, 1, colour.Dc(), 0, 0, SRCCOPY);
    // Pixels of the source's background colour become 1 (white), all others 0.
    EXPECT_EQ(mono.Rows()[0], ".##");
}

TEST(GdiRaster, MaskBltKeepsDestinationWhereTheMaskIsSet)
{
    TGdiCanvas source(4, 1);
    source.Fill(RGB(255, 0, 0));
    TGdiCanvas dest(4, 1);
    dest.Fill(RGB(0, 0, 255));
    const HBITMAP mask = MonoBitmap({".#.#"});
    // MakeROP4 puts the keep-destination operation on mask bits of 1 and SRCCOPY on 0 bits. So the
    // '.' (1) columns stay blue and the '#' (0) columns take red.
    EXPECT_TRUE(MaskBlt(dest.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, mask, 0, 0, MakeROP4(0x00AA0029, SRCCOPY)));
    EXPECT_EQ(dest.Rows()[0], "brbr");
    const HBITMAP colourMask = CreateCompatibleBitmap(0, 4, 1);
    // A colour bitmap is not accepted as a mask, so the call fails.
    EXPECT_FALSE(MaskBlt(dest.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, colourMask, 0, 0, SRCCOPY));
    DeleteObject(colourMask);
    DeleteObject(mask);
}

TEST(GdiRaster, StretchBltScalesMirrorsAndAverages)
{
    TGdiCanvas source(2, 2);
    SetPixel(source.Dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(source.Dc(), 1, 1, RGB(0, 0, 0));
    {
        TGdiCanvas dest(4, 4);
        // Doubling each way turns every source pixel into a 2 x 2 block: red top left, black
        // bottom right, white elsewhere.
        StretchBlt(dest.Dc(), 0, 0, 4, 4, source.Dc(), 0, 0, 2, 2, SRCCOPY);
        EXPECT_EQ(dest.Rows(), (Rows{"rr..", "rr..", "..##", "..##"}));
    }
    {
        TGdiCanvas dest(2, 2);
        // A negative width mirrors horizontally. From origin 1 the blit runs leftwards, so source
        // column 0 lands in column 1 and source column 1 in column 0.
        StretchBlt(dest.Dc(), 1, 0, -2, 2, source.Dc(), 0, 0, 2, 2, SRCCOPY);
        EXPECT_EQ(dest.Rows(), (Rows{".r", "#."}));
    }
    {
        TGdiCanvas dest(1, 1);
        SetStretchBltMode(dest.Dc(), HALFTONE);
        TGdiCanvas greys(2, 2);
        SetPixel(greys.Dc(), 0, 0, RGB(0, 0, 0));
        SetPixel(greys.Dc(), 1, 1, RGB(0, 0, 0));
        // HALFTONE averages the 2 x 2 block. Two black and two white pixels give (0 + 0 + 255 +
        // 255) / 4 = 127.5, which reads back as 127.
        StretchBlt(dest.Dc(), 0, 0, 1, 1, greys.Dc(), 0, 0, 2, 2, SRCCOPY);
        EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), RGB(127, 127, 127));
    }
}

TEST(GdiRaster, BlitFromOutsideTheSourceLeavesTheDestination)
{
    TGdiCanvas source(2, 2);
    source.Fill(RGB(0, 0, 0));
    TGdiCanvas dest(4, 1);
    // Source x -1 puts destination columns 0 and 3 over pixels the 2-wide source lacks, so those
    // keep their white. Columns 1 and 2 take black.
    BitBlt(dest.Dc(), 0, 0, 4, 1, source.Dc(), -1, 0, SRCCOPY);
    EXPECT_EQ(dest.Rows()[0], ".##.");
}

TEST(GdiRaster, PaletteBitmapsStoreNearestIndices)
{
    TGdiCanvas canvas(2, 1, 8);
    // On a palette bitmap SetPixel returns the colour actually stored, the nearest entry, here
    // pure red.
    EXPECT_EQ(SetPixel(canvas.Dc(), 0, 0, RGB(250, 5, 5)), RGB(255, 0, 0));
    TGdiCanvas colour(2, 1);
    // Copying to a colour canvas reads the stored index back through the palette.
    BitBlt(colour.Dc(), 0, 0, 2, 1, canvas.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(colour.Rows()[0], "r.");
}

TEST(GdiRaster, InvertingAPaletteBitmapInvertsIndices)
{
    // In the 16 standard colours index 15 is white and 0 black, 9 red and 6 teal.
    TGdiCanvas canvas(2, 1, 4);
    SetPixel(canvas.Dc(), 1, 0, RGB(255, 0, 0));
    // DSTINVERT flips the 4 index bits, so index x becomes 15 - x: white 15 gives black 0, and red
    // 9 gives teal 6.
    PatBlt(canvas.Dc(), 0, 0, 2, 1, DSTINVERT);
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 0), RGB(0, 128, 128));
}

TEST(GdiRaster, CompatibleBitmapOfAFreshMemoryContextIsMonochrome)
{
    // A new memory DC holds a 1-bit bitmap, so bitmaps compatible with it are monochrome. DC 0
    // stands for the screen, which is 32 bits per pixel here.
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
    const HBITMAP colour = CreateCompatibleBitmap(0, 4, 4);
    BITMAP info;
    GetObjectA(mono, sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    GetObjectA(colour, sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Four pixels of 4 bytes give 16 bytes per row.
    EXPECT_EQ(info.bmWidthBytes, 16);
    DeleteObject(mono);
    DeleteObject(colour);
    DeleteDC(dc);
}

TEST(GdiObjectTable, SelectedObjectsCannotBeDeletedAndHandlesAreNotReused)
{
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(0, 2, 2);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    // Both objects are selected into dc, so deletion fails and the handles stay valid.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(brush));
    const HDC other = CreateCompatibleDC(0);
    EXPECT_EQ(SelectObject(other, bitmap), 0u) << "a bitmap is selected into one context at a time";
    // Putting back the DC's original objects deselects bitmap and brush, after which deletion
    // succeeds.
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldBrush);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(brush));
    // A deleted handle has no type, and the next brush gets a new handle rather than the freed
    // one.
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_NE(CreateSolidBrush(0), brush);
    // Deleting a stock object reports success but leaves the object usable.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
    DeleteDC(other);
    DeleteDC(dc);
}

TEST(GdiPalette, NearestIndexAndEntries)
{
    LOGPALETTE log;
    log.palNumEntries = 3;
    log.palPalEntry[0] = {0, 0, 0, 0};
    log.palPalEntry[1] = {200, 0, 0, 0};
    log.palPalEntry[2] = {0, 0, 200, 0};
    const HPALETTE palette = CreatePalette(&log);
    // The nearest entry is chosen by colour distance. (255, 10, 10) is closest to red entry 1, and
    // (10, 10, 120) is nearer blue entry 2 than black.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(255, 10, 10)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(10, 10, 120)), 2u);
    // With a null buffer the call returns the entry count.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
    PALETTEENTRY entries[4];
    // Asking for 4 entries from index 1 returns only the 2 that exist, so entries[1] is palette
    // index 2.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 4, entries), 2u);
    EXPECT_EQ(entries[1].peBlue, 200);
    const HDC dc = CreateCompatibleDC(0);
    const HPALETTE old = SelectPalette(dc, palette, FALSE);
    // A fresh DC starts with the stock default palette selected.
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(dc), 0u) << "the display is true-colour";
    EXPECT_FALSE(DeleteObject(palette)) << "selected";
    SelectPalette(dc, old, FALSE);
    EXPECT_TRUE(DeleteObject(palette));
    DeleteDC(dc);
    // A palette with no entries cannot be created.
    log.palNumEntries = 0;
    EXPECT_EQ(CreatePalette(&log), 0u);
}
