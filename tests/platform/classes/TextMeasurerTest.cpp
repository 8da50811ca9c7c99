// Measuring text outside a paint: the measures are those of the font given,
// taken as a context drawing in it would take them, and the font is free
// again once the measurer is gone.
#include "platform/classes/TextMeasurer.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/TextDraw.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

class TextMeasurerTest : public ::testing::Test {
protected:
    // The fixture owns both fonts and deletes them when the test ends.
    ~TextMeasurerTest() override
    {
        for (HFONT Font : {small_, large_})
            DeleteObject(Font);
    }
    static HFONT Sans(int32_t Height)
    {
        // A negative height asks for that character height in logical units; weight 400 is normal.
        return CreateFontA(Height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    }

    TTemporaryMachine machine_;
    HFONT small_ = Sans(-11);
    HFONT large_ = Sans(-24);
};

// The width and metrics a memory context with Font selected gives.
struct TDirectMeasures {
    int32_t Width;
    TEXTMETRICA Metrics;
};

// Gives the measures that a memory context compatible with the screen returns with Font selected.
// The old object goes back before the context is deleted, leaving Font unselected.
TDirectMeasures MeasureDirectly(HFONT Font, const std::string& Text)
{
    const HDC DC = CreateCompatibleDC(0);
    const HGDIOBJ Old = SelectObject(DC, Font);
    TDirectMeasures Measures{0, {}};
    SIZE Size{};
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
        EXPECT_EQ(Measurer.TextWidth(Text.c_str(), int32_t(Text.size())), Direct.Width);
        // The five-character prefix of the text is "Track", so TextWidth measures only the count
        // it is given.
        EXPECT_EQ(Measurer.TextWidth(Text.c_str(), 5), MeasureDirectly(Font, "Track").Width) << "a prefix only";
        EXPECT_EQ(Measurer.TextHeight(), Direct.Metrics.tmHeight);
        EXPECT_EQ(Measurer.Metrics().tmMaxCharWidth, Direct.Metrics.tmMaxCharWidth);
    }
    EXPECT_GT(detail::TTextMeasurer(large_).TextHeight(), detail::TTextMeasurer(small_).TextHeight());
}

TEST_F(TextMeasurerTest, LineWidthsLeaveHotKeyMarksOut)
{
    const detail::TTextMeasurer Measurer(small_);
    const auto Width = [&](const std::string& Text) { return Measurer.TextWidth(Text.c_str(), int32_t(Text.size())); };
    // A single & marks the next letter and is not measured, a doubled && measures as one &, and
    // text with no & measures as itself.
    EXPECT_EQ(Measurer.LineWidth("&File"), Width("File"));
    EXPECT_EQ(Measurer.LineWidth("Save && Close"), Width("Save & Close"));
    EXPECT_EQ(Measurer.LineWidth("Ctrl+O"), Width("Ctrl+O"));
    EXPECT_EQ(Measurer.LineWidth(""), 0);
}

TEST_F(TextMeasurerTest, GivesTheFontBackWhenItEnds)
{
    const HFONT Font = Sans(-13);
    {
        const detail::TTextMeasurer Measurer(Font);
        // A selected font cannot be deleted, so this failure shows the measurer keeps Font
        // selected in its context while it lives. The deletion after its scope succeeds, so the
        // measurer lets go of it when it ends.
        EXPECT_FALSE(DeleteObject(Font)) << "selected while the measurer lives";
    }
    EXPECT_TRUE(DeleteObject(Font));
}
