// Text: the fixed-advance test font makes layout exact; Liberation Sans is
// measured against FreeType's own reading of the same file.
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/FontEngine.h"
#include "platform/win/gdi/FontFaces.h"
#include "platform/win/gdi/TextDraw.h"
#include "tests/support/GdiCanvas.h"

#include <cmath>
#include <cstring>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

using Rows = std::vector<std::string>;

namespace {

// Checks text metrics, extents and drawing; Font builds a font from face, height and weight alone,
// leaving every other parameter 0. A fixture selects a tiny test font whose glyphs are fixed
// blocks, so TextOutA, ExtTextOutA and DrawTextA layouts can be compared pixel by pixel through
// the inked rows. Liberation Sans, reached through names such as Arial, is checked against the
// metrics FreeType reads from the same file. This holds across several sizes, including after
// other sizes of that face were realized. Face-name mapping, cell-height rounding and the cap on
// huge heights follow.
HFONT Font(const char* face, int32_t height, int32_t weight = 400)
{
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, face);
}

// The test font at height 4: ascent 3, each character a 1 x 2 block on rows
// 1-2 of its 2-pixel cell, underline on row 3.
class TTinyText : public ::testing::Test {
protected:
    // Members initialise in declaration order, canvas before font, so the DC exists when the
    // height-4 font is selected into it for the whole test.
    TTinyText() : canvas(16, 8), font(canvas.Dc(), Font(detail::TestFontName, 4)) {}

    // Rows that hold ink; all others must be blank.
    std::map<int32_t, std::string> InkedRows() const
    {
        // Keyed by row index. A row counts as inked if any pixel is not white, and an all-white
        // canvas gives an empty map.
        std::map<int32_t, std::string> inked;
        const Rows rows = canvas.Rows();
        for (size_t y = 0; y < rows.size(); ++y)
            if (rows[y] != std::string(rows[y].size(), '.'))
                inked[int32_t(y)] = rows[y];
        return inked;
    }

    TGdiCanvas canvas;
    TSelected font;
};

} // namespace

TEST(GdiText, TestFontMetricsAndExtents)
{
    TGdiCanvas canvas(4, 4);
    // At height 16 the metrics scale the 4-pixel layout: ascent 12, descent 4 and an 8-pixel cell,
    // so "abc" is 3 x 8 = 24 wide.
    TSelected font(canvas.Dc(), Font(detail::TestFontName, -16));
    TEXTMETRICA metrics;
    ASSERT_TRUE(GetTextMetricsA(canvas.Dc(), &metrics));
    EXPECT_EQ(metrics.tmHeight, 16);
    EXPECT_EQ(metrics.tmAscent, 12);
    EXPECT_EQ(metrics.tmDescent, 4);
    EXPECT_EQ(metrics.tmAveCharWidth, 8);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.Dc(), "abc", 3, &size));
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 16);
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.Dc(), "", 0, &size));
    EXPECT_EQ(size.cx, 0);
}

TEST_F(TTinyText, TextOutPaintsTheBackgroundBoxWhenOpaque)
{
    SetBkColor(canvas.Dc(), RGB(255, 0, 0));
    // The DC starts OPAQUE, so "ab" at x 1 fills its 4 x 4 cells red behind glyphs at columns 1
    // and 3.
    TextOutA(canvas.Dc(), 1, 0, "ab", 2);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    // TRANSPARENT leaves the background alone. The space still advances, which puts 'b' at column
    // 12.
    TextOutA(canvas.Dc(), 8, 4, "a b", 3);
    const Rows expected = {".rrrr...........", ".#r#r...........", ".#r#r...........", ".rrrr...........",
                           "................", "........#...#...", "........#...#...", "................"};
    EXPECT_EQ(canvas.Rows(), expected);
}

TEST_F(TTinyText, ExtTextOutClipsAndOpaquesItsRectangle)
{
    const RECT box{1, 1, 4, 3};
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    // Only the box is painted blue, and glyphs outside it are clipped. 'a' at column 0 and 'c' at
    // column 4 vanish, while 'b' at column 2 stays.
    ExtTextOutA(canvas.Dc(), 0, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "abc", 3, nullptr);
    const Rows rows = canvas.Rows();
    EXPECT_EQ(rows[0], "................");
    EXPECT_EQ(rows[1], ".b#b............");
    EXPECT_EQ(rows[2], ".b#b............");
    const int32_t spread[] = {5, 5};
    // Advances of 5 put 'b' at column 5. Without ETO_OPAQUE, the DC's OPAQUE mode still paints the
    // background.
    ExtTextOutA(canvas.Dc(), 0, 4, 0, nullptr, "ab", 2, spread);
    EXPECT_EQ(canvas.Rows()[5], "#bbbb#bbbb......") << "the background box follows the advances given";
}

TEST_F(TTinyText, DrawTextFlags)
{
    // Cells are 2 pixels wide, so "abc" is 6 wide: centred it starts at (16 - 6) / 2 = 5,
    // right-aligned at 10. A lone \r also breaks a line, so "a\r\nb\rc" makes three lines, and 'c'
    // falls below the 8-row canvas. "aaa bbb" (14 pixels) fits, so "cc" wraps. 3 << 8 with
    // DT_TABSTOP sets tabs every 3 character widths, 6 pixels. "a b c" plus three ellipsis dots
    // fills the 16 columns exactly.
    const struct {
        const char* name;
        const char* text;
        UINT format;
        std::map<int32_t, std::string> inked;
        // DrawTextA's return value: the bottom of the text below the rectangle top. That is 4 per
        // line, 6 for one line centred in 8 rows, 8 at the bottom, and 0 for empty text.
        int32_t result;
    } cases[] = {
        {"left", "abc", DT_LEFT, {{1, "#.#.#..........."}, {2, "#.#.#..........."}}, 4},
        {"center", "abc", DT_CENTER, {{1, ".....#.#.#......"}, {2, ".....#.#.#......"}}, 4},
        {"right", "abc", DT_RIGHT, {{1, "..........#.#.#."}, {2, "..........#.#.#."}}, 4},
        {"vcenter single line", "ab", DT_SINGLELINE | DT_VCENTER, {{3, "#.#............."}, {4, "#.#............."}}, 6},
        {"bottom single line", "ab", DT_SINGLELINE | DT_BOTTOM, {{5, "#.#............."}, {6, "#.#............."}}, 8},
        {"vcenter needs single line", "ab", DT_VCENTER, {{1, "#.#............."}, {2, "#.#............."}}, 4},
        {"line breaks",
         "a\r\nb\rc",
         DT_LEFT,
         {{1, "#..............."}, {2, "#..............."}, {5, "#..............."}, {6, "#..............."}},
         12},
        {"single line keeps breaks as characters",
         "a\nb",
         DT_SINGLELINE,
         {{1, "#...#..........."}, {2, "#...#..........."}},
         4},
        {"word break",
         "aaa bbb cc",
         DT_WORDBREAK,
         {{1, "#.#.#...#.#.#..."}, {2, "#.#.#...#.#.#..."}, {5, "#.#............."}, {6, "#.#............."}},
         8},
        {"no word break without the flag", "aaa bbb cc", DT_LEFT, {{1, "#.#.#...#.#.#..."}, {2, "#.#.#...#.#.#..."}}, 4},
        {"prefix underlines",
         "x&ab",
         DT_LEFT,
         {{1, "#.#.#..........."}, {2, "#.#.#..........."}, {3, "..##............"}},
         4},
        {"double ampersand", "&&", DT_LEFT, {{1, "#..............."}, {2, "#..............."}}, 4},
        {"no prefix", "&a", DT_NOPREFIX, {{1, "#.#............."}, {2, "#.#............."}}, 4},
        {"expanded tabs",
         "a\tb",
         DT_EXPANDTABS | DT_TABSTOP | (3 << 8),
         {{1, "#.....#........."}, {2, "#.....#........."}},
         4},
        {"tabs without expansion", "a\tb", DT_LEFT, {{1, "#...#..........."}, {2, "#...#..........."}}, 4},
        {"end ellipsis", "a b c d e f g h", DT_END_ELLIPSIS, {{1, "#...#...#.#.#.#."}, {2, "#...#...#.#.#.#."}}, 4},
        {"path ellipsis", "ab cd\\e f", DT_PATH_ELLIPSIS, {{1, "#.#.#.#.#.#...#."}, {2, "#.#.#.#.#.#...#."}}, 4},
        {"clipped to the rectangle", "abcdefghijk", DT_LEFT, {{1, "#.#.#.#.#.#.#.#."}, {2, "#.#.#.#.#.#.#.#."}}, 4},
        {"empty", "", DT_LEFT, {}, 0},
    };
    // All cases share the fixture's canvas, so it is whitened before each draw.
    for (const auto& c : cases) {
        canvas.Fill(RGB(255, 255, 255));
        RECT rect{0, 0, 16, 8};
        EXPECT_EQ(DrawTextA(canvas.Dc(), c.text, -1, &rect, c.format), c.result) << c.name;
        EXPECT_EQ(InkedRows(), c.inked) << c.name;
    }
}

TEST_F(TTinyText, DrawTextClipsUnlessNoClip)
{
    for (UINT format : {DT_LEFT, DT_NOCLIP}) {
        canvas.Fill(RGB(255, 255, 255));
        // The 3-pixel rectangle keeps 'a' at column 0 and 'b' at column 2; only DT_NOCLIP lets 'c'
        // at column 4 through.
        RECT rect{0, 0, 3, 8};
        DrawTextA(canvas.Dc(), "abc", 3, &rect, format);
        EXPECT_EQ(canvas.Rows()[1], format == DT_NOCLIP ? "#.#.#..........." : "#.#.............");
    }
}

TEST_F(TTinyText, CalcRectMeasuresWithoutDrawing)
{
    const struct {
        const char* text;
        UINT format;
        int32_t right;
        int32_t bottom;
    } cases[] = {
        {"aaa bbb cc", DT_WORDBREAK, 14, 8},
        {"aaa bbb cc", DT_LEFT, 20, 4},
        {"ab\r\n", DT_LEFT, 4, 4},
        {"ab\r\n\r\nc", DT_LEFT, 4, 12},
        {"&a", DT_LEFT, 2, 4},
        {"", DT_LEFT, 0, 0},
        {"a b c d e f g h", DT_END_ELLIPSIS, 16, 4},
    };
    for (const auto& c : cases) {
        RECT rect{0, 0, 16, 8};
        // DT_CALCRECT only measures: right becomes the longest line and bottom the text height,
        // which is also returned. Without DT_WORDBREAK, "aaa bbb cc" grows to 20, past the 16
        // given. A trailing break adds no line, the prefix '&' takes no width, empty text gives 0
        // x 0, and DT_END_ELLIPSIS holds the width at 16.
        EXPECT_EQ(DrawTextA(canvas.Dc(), c.text, -1, &rect, c.format | DT_CALCRECT), c.bottom) << c.text;
        EXPECT_EQ(rect.right, c.right) << c.text;
        EXPECT_EQ(rect.bottom, c.bottom) << c.text;
    }
    // Nothing in the loop drew, so the fixture canvas is still blank.
    EXPECT_TRUE(InkedRows().empty());
}

TEST(GdiText, UnderlinedFontDrawsItsLine)
{
    TGdiCanvas canvas(6, 4);
    LOGFONTA log;
    log.lfHeight = 4;
    log.lfUnderline = 1;
    std::strcpy(log.lfFaceName, detail::TestFontName);
    TSelected font(canvas.Dc(), CreateFontIndirectA(&log));
    SetBkMode(canvas.Dc(), TRANSPARENT);
    TextOutA(canvas.Dc(), 0, 0, "ab", 2);
    // The underline on row 3 runs across both 2-pixel cells, gaps included, unlike the glyph
    // blocks above it.
    EXPECT_EQ(canvas.Rows(), (Rows{"......", "#.#...", "#.#...", "####.."}));
}

namespace {

// FreeType's own measures of a Liberation file at an em size in pixels.
struct TFreeTypeMeasure {
    // All fields stay zero when FreeType or the face fails to load, which the width assertion in
    // the caller reports.
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t width = 0;
};

// Sets the face to em pixels. FreeType metrics are 26.6 fixed point, so >> 6 gives whole pixels.
// Ascent and descent are floored, and each advance is rounded by adding 32 first: an advance of
// 400 (6.25 px) becomes 432 >> 6 = 6.
TFreeTypeMeasure MeasureWithFreeType(const char* file, int32_t em, const char* text)
{
    TFreeTypeMeasure measure;
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0)
        return measure;
    if (FT_New_Face(library, file, 0, &face) == 0) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
        measure.ascent = int32_t(face->size->metrics.ascender >> 6);
        // FreeType's descender is negative; the unary minus applies before the shift, giving a
        // positive pixel count.
        measure.descent = int32_t(-face->size->metrics.descender >> 6);
        for (const char* c = text; *c; ++c)
            if (FT_Load_Char(face, FT_ULong(uint8_t(*c)), FT_LOAD_TARGET_MONO) == 0)
                measure.width += int32_t((face->glyph->advance.x + 32) >> 6);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return measure;
}

constexpr const char* LiberationSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

} // namespace

TEST(GdiText, LiberationSansMatchesFreeTypesOwnMetrics)
{
    const char* text = "Velmorin plays Track 01 (4:33)";
    for (int32_t em : {11, 13, 16, 24, 37}) {
        const TFreeTypeMeasure expected = MeasureWithFreeType(LiberationSans, em, text);
        ASSERT_GT(expected.width, 0) << "fonts-liberation is missing";
        TGdiCanvas canvas(4, 4);
        // A negative height asks for the em size, so cell height minus internal leading must equal
        // em. "Arial" must resolve to the same Liberation Sans file FreeType measured.
        TSelected font(canvas.Dc(), Font("Arial", -em));
        TEXTMETRICA metrics;
        GetTextMetricsA(canvas.Dc(), &metrics);
        EXPECT_EQ(metrics.tmAscent, expected.ascent) << em;
        EXPECT_EQ(metrics.tmDescent, expected.descent) << em;
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, em);
        SIZE size;
        // The extent must equal FreeType's sum of rounded advances, and its height the cell
        // height.
        GetTextExtentPoint32A(canvas.Dc(), text, int32_t(std::strlen(text)), &size);
        EXPECT_EQ(size.cx, expected.width) << em;
        EXPECT_EQ(size.cy, metrics.tmHeight);
    }
}

TEST(GdiText, FaceNamesMapToLiberationFaces)
{
    auto widthOf = [](const char* face, int32_t weight, const char* text) {
        TGdiCanvas canvas(4, 4);
        TSelected font(canvas.Dc(), Font(face, -16, weight));
        SIZE size;
        GetTextExtentPoint32A(canvas.Dc(), text, int32_t(std::strlen(text)), &size);
        return size.cx;
    };
    const char* text = "Illumination";
    // Widths of one word compare faces. MS Sans Serif and unknown names land on Arial's face and
    // Times New Roman on another; weight 700 gives a wider bold, and Courier New is fixed pitch,
    // so 'i' and 'W' advance alike.
    EXPECT_EQ(widthOf("MS Sans Serif", 400, text), widthOf("Arial", 400, text));
    EXPECT_EQ(widthOf("No Such Face", 400, text), widthOf("Arial", 400, text)) << "the fallback";
    EXPECT_NE(widthOf("Times New Roman", 400, text), widthOf("Arial", 400, text));
    EXPECT_GT(widthOf("Arial", 700, text), widthOf("Arial", 400, text));
    EXPECT_EQ(widthOf("Courier New", 400, "iiii"), widthOf("Courier New", 400, "WWWW")) << "fixed pitch";
}

TEST(GdiText, CellHeightSpreadsOverAscentAndDescent)
{
    for (int32_t height : {13, 16, 20, 33}) {
        TGdiCanvas canvas(4, 4);
        // A positive height asks for the cell height, which comes out within one pixel of it, with
        // some internal leading inside.
        TSelected font(canvas.Dc(), Font("Arial", height));
        TEXTMETRICA metrics;
        GetTextMetricsA(canvas.Dc(), &metrics);
        EXPECT_NEAR(metrics.tmHeight, height, 1) << height;
        EXPECT_GT(metrics.tmInternalLeading, 0) << height;
    }
}

TEST(GdiText, LiberationTextInksInsideItsCell)
{
    TGdiCanvas canvas(60, 20);
    TSelected font(canvas.Dc(), Font("Arial", -13));
    TextOutA(canvas.Dc(), 2, 2, "Hg", 2);
    TEXTMETRICA metrics;
    GetTextMetricsA(canvas.Dc(), &metrics);
    SIZE size;
    GetTextExtentPoint32A(canvas.Dc(), "Hg", 2, &size);
    const Rows rows = canvas.Rows();
    int32_t inked = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 60; ++x)
            if (rows[size_t(y)][size_t(x)] == '#') {
                ++inked;
                // Every black pixel must lie in the box from (2, 2) spanning the extent width and
                // the cell height.
                EXPECT_TRUE(x >= 2 && x < 2 + size.cx && y >= 2 && y < 2 + metrics.tmHeight) << x << "," << y;
            }
    EXPECT_GT(inked, 20);
    // H stands on the baseline; only g reaches below it.
    SIZE h;
    GetTextExtentPoint32A(canvas.Dc(), "H", 1, &h);
    // The baseline is tmAscent rows below y 2. lastAbove is the row just over it and firstBelow
    // the row just under it. Both are first checked over H's columns only, then firstBelow over
    // the whole row, where only g's descender can ink it.
    const std::string lastAbove = rows[size_t(2 + metrics.tmAscent - 1)];
    const std::string firstBelow = rows[size_t(2 + metrics.tmAscent)];
    EXPECT_NE(lastAbove.substr(0, size_t(2 + h.cx)).find('#'), std::string::npos);
    EXPECT_EQ(firstBelow.substr(0, size_t(2 + h.cx)).find('#'), std::string::npos);
    EXPECT_NE(firstBelow.find('#'), std::string::npos);
}

TEST(GdiText, SizesOfOneFaceMeasureAsTheirOwnSize)
{
    // Fonts of one file share its face. Every size is realized before any
    // draws a glyph, so each glyph is made while another size was the last
    // one set.
    const char* text = "Quartz glyphs";
    const int32_t sizes[] = {19, 43, 9};
    TGdiCanvas canvas(4, 4);
    // The TSelected lives only for the call to use, so each size is selected afresh and released
    // before the next.
    auto withFont = [&](int32_t em, auto use) {
        TSelected font(canvas.Dc(), Font("Arial", -em));
        return use();
    };
    // The first pass only realizes each size through GetTextMetricsA; the second measures the
    // sizes in the same order.
    for (int32_t em : sizes)
        withFont(em, [&] {
            TEXTMETRICA metrics;
            return GetTextMetricsA(canvas.Dc(), &metrics);
        });
    for (int32_t em : sizes) {
        const SIZE size = withFont(em, [&] {
            SIZE extent{};
            GetTextExtentPoint32A(canvas.Dc(), text, int32_t(std::strlen(text)), &extent);
            return extent;
        });
        EXPECT_EQ(size.cx, MeasureWithFreeType(LiberationSans, em, text).width) << em;
    }
}

TEST(GdiText, AFontTallerThanAnyScreenIsMadeAtTheTallestHeight)
{
    TGdiCanvas canvas(4, 4);
    const auto measured = [&](int32_t height) {
        TSelected font(canvas.Dc(), Font("Arial", height));
        TEXTMETRICA metrics{};
        GetTextMetricsA(canvas.Dc(), &metrics);
        return std::pair(metrics.tmHeight, metrics.tmAveCharWidth);
    };
    for (const int32_t sign : {1, -1}) {
        // Heights past TallestFont, of either sign, must give the same cell height and average
        // width as TallestFont itself.
        const auto tallest = measured(sign * detail::TallestFont);
        EXPECT_EQ(measured(sign * 61211), tallest) << sign;
        EXPECT_EQ(measured(sign * 2'000'000'000), tallest) << sign;
    }
}
