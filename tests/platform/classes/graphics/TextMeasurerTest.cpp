// Measuring text outside a paint: the measures are those of the font given,
// taken as a context drawing in it would take them, and the font is free
// again once the measurer is gone.
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/TextDraw.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

// Each test gets two fonts of different heights. machine_ is declared before them, so it exists
// when Sans runs and is still alive when the destructor deletes the fonts.
class TextMeasurerTest : public ::testing::Test {
protected:
    ~TextMeasurerTest() override
    {
        for (HFONT Font : {small_, large_})
            DeleteObject(Font);
    }
    static HFONT Sans(int32_t Height)
    {
        // A negative height asks for a character height of that many units, and 400 is normal
        // weight; the arguments left at zero take their defaults.
        return CreateFontA(Height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    }

    TTemporaryMachine machine_;
    HFONT small_ = Sans(-11);
    HFONT large_ = Sans(-24);
};

// The width, metrics and DrawTextA size a memory context with Font selected
// gives.
struct TDirectMeasures {
    int32_t Width;
    TEXTMETRICA Metrics;
};

// DT_CALCRECT makes DrawTextA only compute the rectangle, so right and bottom from the (0, 0)
// origin are the laid-out size.
SIZE DrawDirectly(HFONT Font, const std::string& Text, UINT Format, int32_t Width)
{
    const HDC DC = CreateCompatibleDC(0);
    const HGDIOBJ Old = SelectObject(DC, Font);
    RECT R{0, 0, Width, 0};
    DrawTextA(DC, Text.c_str(), -1, &R, Format | DT_CALCRECT);
    // The old object goes back before the context is deleted, which leaves the font free to be
    // deleted later.
    SelectObject(DC, Old);
    DeleteDC(DC);
    return SIZE{R.right, R.bottom};
}

TDirectMeasures MeasureDirectly(HFONT Font, const std::string& Text)
{
    const HDC DC = CreateCompatibleDC(0);
    const HGDIOBJ Old = SelectObject(DC, Font);
    TDirectMeasures Measures{0, {}};
    SIZE Size{};
    // The width is the extent of the whole string, with no prefix handling.
    GetTextExtentPoint32A(DC, Text.c_str(), int32_t(Text.size()), &Size);
    Measures.Width = Size.cx;
    GetTextMetricsA(DC, &Measures.Metrics);
    SelectObject(DC, Old);
    DeleteDC(DC);
    return Measures;
}

} // namespace

TEST_F(TextMeasurerTest, MeasuresInTheFontItIsGiven)
{
    const std::string Text = "Track 12 of the disc";
    for (HFONT Font : {small_, large_}) {
        const TDirectMeasures Direct = MeasureDirectly(Font, Text);
        const detail::TTextMeasurer Measurer(Font);
        EXPECT_EQ(Measurer.TextWidth(Text), Direct.Width);
        EXPECT_EQ(Measurer.TextExtent(Text).cx, Direct.Width);
        EXPECT_EQ(Measurer.TextExtent(Text).cy, Direct.Metrics.tmHeight);
        // The form taking a pointer and a count measures only the first five characters, "Track".
        EXPECT_EQ(Measurer.TextWidth(Text.c_str(), 5), MeasureDirectly(Font, "Track").Width) << "a prefix only";
        EXPECT_EQ(Measurer.TextHeight(), Direct.Metrics.tmHeight);
        EXPECT_EQ(Measurer.Metrics().tmMaxCharWidth, Direct.Metrics.tmMaxCharWidth);
    }
    EXPECT_GT(detail::TTextMeasurer(large_).TextHeight(), detail::TTextMeasurer(small_).TextHeight());
}

TEST_F(TextMeasurerTest, LineWidthsLeaveHotKeyMarksOut)
{
    const detail::TTextMeasurer Measurer(small_);
    // In LineWidth a single & marks a hot key and takes no width, while && stands for one &.
    EXPECT_EQ(Measurer.LineWidth("&File"), Measurer.TextWidth("File"));
    EXPECT_EQ(Measurer.LineWidth("Save && Close"), Measurer.TextWidth("Save & Close"));
    EXPECT_EQ(Measurer.LineWidth("Ctrl+O"), Measurer.TextWidth("Ctrl+O"));
    EXPECT_EQ(Measurer.LineWidth(""), 0);
}

// A caption's size as DrawTextA lays it out: broken within the width given
// when asked to, one line otherwise, prefixes and tabs as the format says.
TEST_F(TextMeasurerTest, DrawnSizesAreThoseDrawTextGives)
{
    // The same caption with DT_WORDBREAK and with DT_LEFT shows that breaking happens only when
    // asked for. DT_NOPREFIX keeps the ampersands that DT_LEFT treats as a hot key, and the lone
    // space covers breaking blank text.
    const struct {
        std::string Text;
        UINT Format;
        int32_t Width;
    } Cases[] = {
        {"Insert the next disc and press OK", DT_WORDBREAK, 60},
        {"Insert the next disc and press OK", DT_LEFT, 60},
        {"&Record && play", DT_LEFT, 0},
        {"&Record && play", DT_NOPREFIX, 0},
        {"Side\tA", DT_EXPANDTABS, 0},
        {"Two\nlines", DT_LEFT, 0},
        {" ", DT_WORDBREAK, 10},
    };
    for (HFONT Font : {small_, large_}) {
        const detail::TTextMeasurer Measurer(Font);
        for (const auto& Case : Cases) {
            const SIZE Direct = DrawDirectly(Font, Case.Text, Case.Format, Case.Width);
            const SIZE Measured = Measurer.DrawnSize(Case.Text, Case.Format, Case.Width);
            EXPECT_EQ(Measured.cx, Direct.cx) << Case.Text << " format " << Case.Format;
            EXPECT_EQ(Measured.cy, Direct.cy) << Case.Text << " format " << Case.Format;
        }
    }
    const detail::TTextMeasurer Measurer(small_);
    // Broken at width 60, the caption is taller than one line of the small font.
    EXPECT_GT(Measurer.DrawnSize("Insert the next disc and press OK", DT_WORDBREAK, 60).cy, Measurer.TextHeight())
        << "broken into several lines";
}

TEST_F(TextMeasurerTest, GivesTheFontBackWhenItEnds)
{
    const HFONT Font = Sans(-13);
    {
        const detail::TTextMeasurer Measurer(Font);
        // DeleteObject refuses a font that is still selected into a context, so false shows the
        // measurer keeps Font selected while it lives.
        EXPECT_FALSE(DeleteObject(Font)) << "selected while the measurer lives";
    }
    // Success shows the measurer let go of Font when it ended; the call also frees the font.
    EXPECT_TRUE(DeleteObject(Font));
}
