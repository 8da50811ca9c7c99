/*
 * Tests the splitter window and its panes. Panes are attached to a 400 by 200 splitter on a
 * borderless shown form, their sizes are read back one by one, and drags are done by sending mouse
 * messages straight to the splitter. The cases cover the bar between panes and the 32-pixel
 * minimum a pane keeps when another's size is written or a bar is dragged. They also cover
 * resizing and reorienting the splitter, removing and deleting panes, and drawing and erasing the
 * drag rectangle.
 */
#include "controls/SplitterWnd.h"
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/Form.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/WindowPaint.h"

#include <vector>

namespace {

// Copies the captured bits into a vector, so screens can be compared with EXPECT_EQ after the
// surface is gone.
std::vector<uint8_t> Pixels(const detail::TSurface& Surface)
{
    const auto Bits = Surface.Bits();
    return {Bits.begin(), Bits.end()};
}

// A 400 x 200 splitter on a shown form, with panes added on demand.
class SplitterTest : public FormTest {
protected:
    // The splitter is parented, and the form is shown and pumped, before any test runs, so the
    // splitter has a window for messages and captures.
    SplitterTest()
    {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(0, 0, 640, 300);
        Splitter->SetParent(&Form);
        Form.Show();
        Pump();
    }

    TPane* AddPane(uint16_t Size = 0)
    {
        // Each pane is owned by the form and gets its size before it is attached to the splitter.
        auto* Pane = new TPane(&Form);
        Pane->SetPaneSize(Size);
        Pane->SetSplitterWnd(Splitter);
        return Pane;
    }
    // Two panes of 200 each.
    void AddHalves()
    {
        // The first size is written only once the second pane exists, because a lone pane fills
        // the splitter and the last pane's size is not written.
        TPane* First = AddPane();
        AddPane();
        First->SetPaneSize(200);
    }
    std::vector<int32_t> Sizes() const
    {
        std::vector<int32_t> Result;
        for (int32_t I = 0; I < Splitter->PaneCount(); ++I)
            Result.push_back(Splitter->Panes(I)->PaneSize());
        return Result;
    }
    void Drag(int32_t From, const std::vector<int32_t>& Through)
    {
        // Every message is at y 50, and the button is released at the last point moved to, or at
        // From when there is none.
        Splitter->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(From, 50));
        for (int32_t X : Through)
            Splitter->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X, 50));
        Splitter->Perform(WM_LBUTTONUP, 0, MAKELPARAM(Through.empty() ? From : Through.back(), 50));
    }
    std::vector<uint8_t> Screen()
    {
        // Pending messages are pumped first, so the capture holds every paint.
        Pump();
        return Pixels(detail::CaptureWindow(Form.Handle()));
    }

    TForm Form{nullptr};
    // The splitter is owned by the form like the panes, so deleting the form takes it along unless
    // a test deletes it first.
    TSplitterWnd* Splitter = new TSplitterWnd(&Form);
};

TEST_F(SplitterTest, ConstructionDefaults)
{
    EXPECT_EQ(Splitter->Orientation(), swVertical);
    EXPECT_EQ(Splitter->Thickness(), 3);
    EXPECT_EQ(Splitter->Width(), 400);
    EXPECT_EQ(Splitter->Height(), 200);
    EXPECT_EQ(Splitter->BevelOuter(), bvNone);
    EXPECT_EQ(Splitter->Cursor(), crHSplit);
    Splitter->SetOrientation(swHorizontal);
    EXPECT_EQ(Splitter->Cursor(), crVSplit);
    Splitter->SetThickness(0);
    EXPECT_EQ(Splitter->Thickness(), 1);
}

TEST_F(SplitterTest, TwoPanesLeaveTheBarBetweenThem)
{
    AddHalves();
    TPane* Left = Splitter->Panes(0);
    TPane* Right = Splitter->Panes(1);
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{200, 200}));
    // The 3-pixel bar takes 199 to 202, so each pane's rectangle stops short of its 200-pixel
    // size.
    EXPECT_EQ(Left->BoundsRect(), (RECT{0, 0, 199, 200}));
    EXPECT_EQ(Right->BoundsRect(), (RECT{202, 0, 400, 200}));
    EXPECT_EQ(Right->PaneIndex(), 1);
}

TEST_F(SplitterTest, APaneAloneFillsTheSplitter)
{
    TPane* Pane = AddPane(75);
    Pane->SetPaneSize(10);
    // A single pane has no neighbour to share with, so its size stays the splitter's width
    // whatever is written.
    EXPECT_EQ(Pane->PaneSize(), 400);
    EXPECT_EQ(Pane->BoundsRect(), (RECT{0, 0, 400, 200}));
}

TEST_F(SplitterTest, WritingASizeKeepsBothPanesAboveTheirMinimum)
{
    AddHalves();
    struct Case {
        uint16_t Written;
        std::vector<int32_t> Expected;
    };
    // With the 3-pixel bar, writing 390 leaves the second pane 35 = 32 + 3, so the first gets 365.
    for (const Case& C : {Case{10, {32, 368}},  // twice the 16-pixel scroll bar
                          Case{390, {365, 35}}, // the next pane keeps its minimum
                          Case{120, {120, 280}}}) {
        Splitter->Panes(0)->SetPaneSize(C.Written);
        EXPECT_EQ(Sizes(), C.Expected) << C.Written;
    }
    Splitter->Panes(1)->SetPaneSize(5);
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{120, 280})) << "the last pane's size is not written";
}

TEST_F(SplitterTest, ResizingKeepsProportionsOrGrowsTheLastPane)
{
    struct Case {
        bool Proportional;
        std::vector<int32_t> Expected;
    };
    AddHalves();
    // Each pass starts again from halves at 400. At 600, proportional resizing gives 300 each;
    // otherwise the last pane takes all 200 extra pixels.
    for (const Case& C : {Case{true, {300, 300}}, Case{false, {200, 400}}}) {
        Splitter->SetWidth(400);
        Pump();
        Splitter->Panes(0)->SetPaneSize(200);
        Splitter->SetProportionalResize(C.Proportional);
        Splitter->SetWidth(600);
        Pump();
        EXPECT_EQ(Sizes(), C.Expected) << C.Proportional;
        EXPECT_EQ(Splitter->Panes(1)->BoundsRect().right, 600);
    }
}

TEST_F(SplitterTest, ShrinkingBelowThePanesTakesFromTheEarlierOnes)
{
    AddHalves();
    Splitter->Panes(0)->SetPaneSize(300);
    Splitter->SetProportionalResize(false);
    Splitter->SetWidth(60);
    Pump();
    // Shrinking to 60 leaves sizes of 60 and 0, below the 32-pixel minimum, because the splitter
    // itself has no room for it.
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{60, 0}));
}

TEST_F(SplitterTest, APaneLargerThanTheSplitterNeverWraps)
{
    AddHalves();
    AddPane(1000);
    const auto After = Sizes();
    int32_t Sum = 0;
    for (int32_t Size : After) {
        EXPECT_LE(Size, 400);
        Sum += Size;
    }
    // The three sizes still add up to the splitter's 400 and none exceeds it, even though 1000 was
    // written.
    EXPECT_EQ(Sum, 400);
}

TEST_F(SplitterTest, SwitchingOrientationScalesTheSizes)
{
    AddHalves();
    Splitter->SetOrientation(swHorizontal);
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{100, 100}));
    EXPECT_EQ(Splitter->Panes(1)->BoundsRect(), (RECT{0, 102, 400, 200}));
}

TEST_F(SplitterTest, ADetachedPaneLeavesItsRoomToTheOthers)
{
    AddHalves();
    TPane* Middle = AddPane(100);
    // The last pane added is moved to the middle. Deleting it renumbers the pane after it, and the
    // remaining two share all 400 pixels.
    Middle->SetPaneIndex(1);
    EXPECT_EQ(Splitter->Panes(1), Middle);
    delete Middle;
    EXPECT_EQ(Splitter->PaneCount(), 2);
    EXPECT_EQ(Splitter->Panes(1)->PaneIndex(), 1);
    EXPECT_EQ(Sizes()[0] + Sizes()[1], 400);
}

TEST_F(SplitterTest, ADyingSplitterTakesItsPanesWithoutTheyDetachingIntoIt)
{
    AddHalves();
    const int32_t Before = Form.ComponentCount();
    delete Splitter; // destroys its child panes; the sanitizers see any use of the dying splitter
    // Three fewer components remain: the splitter and its two panes.
    EXPECT_EQ(Form.ComponentCount(), Before - 3);
}

TEST_F(SplitterTest, DraggingStopsAtTheNeighboursMinimum)
{
    AddHalves();
    AddPane();
    Splitter->Panes(0)->SetPaneSize(100);
    Splitter->Panes(1)->SetPaneSize(150);
    // The panes cover 0 to 100, 100 to 250 and 250 to 400, so the bar at 250 lies between panes 1
    // and 2.
    ASSERT_EQ(Sizes(), (std::vector<int32_t>{100, 150, 150}));
    int Resized = 0;
    Splitter->OnPaneResize = [&](TObject*) { ++Resized; };
    Drag(250, {200, 20}); // past pane 1's minimum: stops at 100 + 32
    EXPECT_EQ(Sizes()[0], 100);
    EXPECT_EQ(Sizes()[1], 32);
    Drag(132, {399}); // past pane 2's minimum: stops at 400 - 32 (less the bar)
    EXPECT_EQ(Sizes()[1] + Sizes()[0], 400 - 32 - 3);
    // OnPaneResize fires once per completed drag, two in all. With sizing turned off, the third
    // drag fires none.
    EXPECT_EQ(Resized, 2);
    Splitter->SetAllowSizing(false);
    Drag(365, {300});
    EXPECT_EQ(Resized, 2);
}

TEST_F(SplitterTest, TheDragRectangleDrawnTwiceLeavesTheScreenAsItWas)
{
    AddHalves();
    // For each bar style, pressing draws the rectangle and moving away redraws it. Moving back
    // restores the pressed image, and releasing erases the rectangle.
    for (TBarStyle Style : {sbCheckered, sbSolid}) {
        Splitter->SetBarStyle(Style);
        const auto Before = Screen();
        Splitter->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 50));
        const auto AtBar = Screen();
        EXPECT_NE(AtBar, Before) << Style;
        Splitter->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 50));
        EXPECT_NE(Screen(), AtBar) << Style;
        Splitter->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 50));
        EXPECT_EQ(Screen(), AtBar) << Style;
        Splitter->Perform(WM_LBUTTONUP, 0, MAKELPARAM(200, 50));
        EXPECT_EQ(Screen(), Before) << Style;
    }
}

TEST_F(SplitterTest, AHandlerMayDrawTheRectangleItself)
{
    AddHalves();
    std::vector<RECT> Drawn;
    // The handler records the rectangle and clears Draw, so nothing is painted. The erase handler
    // clears it too, leaving the screen untouched.
    Splitter->OnDrawDragRect = [&](TObject*, const TRect& R, bool& Draw) {
        Drawn.push_back(R);
        Draw = false;
    };
    Splitter->OnEraseDragRect = [&](TObject*, const TRect&, bool& Draw) { Draw = false; };
    const auto Before = Screen();
    Splitter->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 50));
    EXPECT_EQ(Screen(), Before);
    ASSERT_EQ(Drawn.size(), 1u);
    // For a press at x 200, the rectangle spans 199 to 203 over the full height.
    EXPECT_EQ(Drawn[0], (RECT{199, 0, 203, 200}));
    Splitter->Perform(WM_LBUTTONUP, 0, MAKELPARAM(200, 50));
}

} // namespace
