/*
 * Exercises TGauge first through its setters and getters, then through pixels captured from its
 * window. The range tests show that progress is clamped into MinValue..MaxValue and that moving
 * one end past the other drags the other end and the progress along. They also show that
 * percentages hold even across the whole 32-bit range. The drawing tests capture a gauge in a host
 * container and compare colour letters along sampled rows and columns. The last test reads gauges
 * from form text to check that loading does not clamp too early.
 */
#include "tests/platform/classes/controls/ControlTestSupport.h"

#include "platform/classes/controls/Gauges.h"
#include "platform/classes/core/FormReader.h"

#include <climits>

class GaugesTest : public ControlsTest {};

TEST_F(GaugesTest, ProgressStaysInItsRangeAndGivesThePercentage)
{
    // Kept is the progress after clamping and Percent the truncated share of the range; 0..3 at 2
    // gives 2/3, about 66.7, so 66.
    struct Case {
        const char* Name;
        int32_t Min;
        int32_t Max;
        int32_t Progress;
        int32_t Kept;
        int32_t Percent;
    };
    // The whole-range span is 2^32 - 1, too wide for int32_t, yet 0 must come out as 50. Near the
    // top, 9 of 10 steps done gives 90. The empty range 7..7 reports 0 rather than dividing by
    // zero.
    const Case Cases[] = {
        {"half", 0, 100, 50, 50, 50},
        {"rounded down", 0, 3, 2, 2, 66},
        {"below the range", 10, 20, 5, 10, 0},
        {"above the range", 10, 20, 25, 20, 100},
        {"negative range", -200, -100, -150, -150, 50},
        {"empty range", 7, 7, 7, 7, 0},
        {"whole integer range", INT32_MIN, INT32_MAX, 0, 0, 50},
        {"near the top of the integers", INT32_MAX - 10, INT32_MAX, INT32_MAX - 1, INT32_MAX - 1, 90},
    };
    for (const Case& C : Cases) {
        TGauge Gauge(nullptr);
        Gauge.SetMaxValue(C.Max);
        Gauge.SetMinValue(C.Min);
        Gauge.SetProgress(C.Progress);
        EXPECT_EQ(Gauge.Progress(), C.Kept) << C.Name;
        EXPECT_EQ(Gauge.PercentDone(), C.Percent) << C.Name;
    }
}

TEST_F(GaugesTest, RangeEndsPushEachOtherAndKeepTheProgressInside)
{
    TGauge Gauge(nullptr);
    // Trace: Max 60 pulls the progress of 80 down to 60. Min 90 then lifts Max and progress to 90,
    // and Max -5 lowers Min and progress to -5.
    Gauge.SetProgress(80);
    Gauge.SetMaxValue(60);
    EXPECT_EQ(Gauge.Progress(), 60);
    Gauge.SetMinValue(90);
    EXPECT_EQ(Gauge.MaxValue(), 90);
    EXPECT_EQ(Gauge.Progress(), 90);
    Gauge.SetMaxValue(-5);
    EXPECT_EQ(Gauge.MinValue(), -5);
    EXPECT_EQ(Gauge.Progress(), -5);
    Gauge.SetMaxValue(INT32_MAX);
    Gauge.SetProgress(INT32_MAX - 1);
    Gauge.AddProgress(10);
    EXPECT_EQ(Gauge.Progress(), INT32_MAX) << "adding stops at the end without overflowing";
}

TEST_F(GaugesTest, BarsShowThePartDone)
{
    struct Case {
        const char* Name;
        TGaugeKind Kind;
        TBorderStyle Border;
        // Row 5 (12 pixels from the left, 12 from the right) and the second
        // column from the top.
        const char* Row;
        std::string Column;
    };
    // Nine pixels is half of the 18 inside a 20-pixel-high gauge with a one-pixel border, matching
    // progress 50.
    const std::string Done(9, 'R');
    const std::string ToDo(9, 'W');
    const Case Cases[] = {
        {"horizontal", gkHorizontalBar, bsSingle, "KRRRRRRRRRRR WWWWWWWWWWWK", "K" + Done + Done + "K"},
        {"vertical", gkVerticalBar, bsSingle, "KWWWWWWWWWWW WWWWWWWWWWWK", "K" + ToDo + Done + "K"},
        {"horizontal, no border", gkHorizontalBar, bsNone, "RRRRRRRRRRRR WWWWWWWWWWWW", "RR" + Done + Done},
        {"text only", gkText, bsSingle, "KWWWWWWWWWWW WWWWWWWWWWWK", "K" + ToDo + ToDo + "K"},
    };
    TTestContainer* Place = Host(60, 20);
    for (const Case& C : Cases) {
        // Each case makes a new gauge in the same 60x20 host and deletes it at the end of the
        // pass, so each capture shows only that case's gauge.
        auto* Gauge = Form.Add<TGauge>(0, 0, "", Place);
        Gauge->SetBounds(0, 0, 60, 20);
        Gauge->SetKind(C.Kind);
        Gauge->SetBorderStyle(C.Border);
        Gauge->SetForeColor(clRed);
        Gauge->SetShowText(false);
        Gauge->SetProgress(50);
        detail::TSurface Capture = detail::CaptureWindow(Place->Handle());
        EXPECT_EQ(PixelRow(Capture, 5, 0, 12) + " " + PixelRow(Capture, 5, 48, 60), C.Row) << C.Name;
        EXPECT_EQ(PixelColumn(Capture, 1, 0, 20), C.Column) << C.Name;
        delete Gauge;
    }
}

TEST_F(GaugesTest, TextTakesTheOtherColourOverThePartDone)
{
    // The sampled row crosses both the "50%" text and the end of the bar. Text over the done part
    // must be drawn in the other colour, so the letters flip around x 50.
    TTestContainer* Place = Host(100, 20);
    auto* Gauge = Form.Add<TGauge>(0, 0, "", Place);
    Gauge->SetBounds(0, 0, 100, 20);
    Gauge->Font()->SetName(detail::TestFontName);
    Gauge->Font()->SetHeight(-16);
    Gauge->SetForeColor(clRed);
    Gauge->SetBackColor(clLime);
    Gauge->SetProgress(50);
    detail::TSurface Capture = detail::CaptureWindow(Place->Handle());
    // "50%" in the test font: blocks of 7 in every 8 pixels from x 38; the
    // bar ends at 50, inside the "0".
    EXPECT_EQ(PixelRow(Capture, 10, 36, 64), "RRGGGGGGGRGGGGRRRGRRRRRRRGGG");
}

TEST_F(GaugesTest, PieAndNeedle)
{
    TTestContainer* Place = Host(40, 40);
    auto* Gauge = Form.Add<TGauge>(0, 0, "", Place);
    Gauge->SetBounds(0, 0, 40, 40);
    Gauge->SetBorderStyle(bsNone);
    Gauge->SetShowText(false);
    Gauge->SetForeColor(clRed);
    Gauge->SetKind(gkPie);
    // With no range set, 25 is a quarter of the default range, so only the twelve-to-three o'clock
    // sector fills. Samples are read as PixelRow(y)[x].
    Gauge->SetProgress(25);
    detail::TSurface Pie = detail::CaptureWindow(Place->Handle());
    EXPECT_EQ(PixelLetter(Pie.PixelRow(10)[30]), 'R') << "the first quarter, clockwise from the top";
    EXPECT_EQ(PixelLetter(Pie.PixelRow(30)[30]), 'W');
    EXPECT_EQ(PixelLetter(Pie.PixelRow(10)[10]), 'W');
    EXPECT_EQ(PixelLetter(Pie.PixelRow(0)[0]), 'W') << "outside the disc, the back colour";

    Gauge->SetKind(gkNeedle);
    Gauge->SetProgress(50);
    detail::TSurface Needle = detail::CaptureWindow(Place->Handle());
    EXPECT_EQ(PixelColumn(Needle, 20, 2, 38), std::string(36, 'R')) << "half way: straight up";
    EXPECT_EQ(PixelLetter(Needle.PixelRow(30)[5]), 'W');
}

TEST_F(GaugesTest, GaugesComeFromFormFiles)
{
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object TimeGauge: TGauge\n"
                 "    Progress = 150\n"
                 "    MaxValue = 200\n"
                 "    MinValue = 100\n"
                 "    Kind = gkNeedle\n"
                 "    ShowText = False\n"
                 "  end\n"
                 "  object Overfull: TGauge\n"
                 "    Progress = 500\n"
                 "  end\n"
                 "end\n");
    EXPECT_EQ(dynamic_cast<TGauge*>(Root.FindComponent("Overfull"))->Progress(), 100) << "kept in range after loading";
    auto* Gauge = dynamic_cast<TGauge*>(Root.FindComponent("TimeGauge"));
    ASSERT_NE(Gauge, nullptr);
    // Clamped when read, 150 would already have been cut against the default range. Keeping it
    // shows clamping waits for the range lines, and (150 - 100) / (200 - 100) gives the 50
    // percent.
    EXPECT_EQ(Gauge->Progress(), 150) << "the progress read before its range";
    EXPECT_EQ(Gauge->PercentDone(), 50);
    EXPECT_EQ(Gauge->Kind(), gkNeedle);
}
