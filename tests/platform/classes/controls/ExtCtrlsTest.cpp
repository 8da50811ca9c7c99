/*
 * Checks how the extra controls (panels, bevels, shapes, images, paint boxes and radio groups)
 * paint, lay out children, react to the keyboard and mouse, and load from form text. Most tests
 * place a control on the fixture's form or in a `Host` container, capture its window and compare
 * rows or columns of pixels against strings with one letter per pixel, as `PixelRow` and
 * `PixelColumn` report them. Cases in a table run in a loop that builds and deletes one control
 * per case, so each capture shows only that case. The radio group tests share a fixture that
 * records `ItemIndex` at every `OnClick`, so the click history can be compared as a list.
 */
#include "tests/platform/classes/controls/ControlTestSupport.h"

#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/core/FormReader.h"

#include <vector>

class ExtCtrlsTest : public ControlsTest {};

TEST_F(ExtCtrlsTest, PanelBevelsAndBorder)
{
    // One row of the table: the bevel settings to apply and the pixel strings expected for them.
    struct Case {
        const char* Name;
        TBevelCut Outer;
        TBevelCut Inner;
        int32_t BevelWidth;
        int32_t BorderWidth;
        // The top row and the left column, each from the edge inwards to
        // the middle: 6 pixels; the bottom row from the left.
        const char* Top;
        const char* Left;
        const char* Bottom;
    };
    // In the last case the left string reads outside in: x 0 is the lowered outer bevel, x 1 and 2
    // the 2-pixel border, x 3 the raised inner bevel, then face; the top and bottom rows stay one
    // colour because the outer bevel owns them.
    const Case Cases[] = {
        {"raised", bvRaised, bvNone, 1, 0, "WWWWWW", "WFFFFF", "SSSSSS"},
        {"lowered", bvLowered, bvNone, 1, 0, "SSSSSS", "SFFFFF", "WWWWWW"},
        {"none", bvNone, bvNone, 1, 0, "FFFFFF", "FFFFFF", "FFFFFF"},
        {"wide raised", bvRaised, bvNone, 2, 0, "WWWWWW", "WWFFFF", "SSSSSS"},
        {"raised inside lowered, border 2", bvLowered, bvRaised, 1, 2, "SSSSSS", "SFFWFF", "WWWWWW"},
    };
    for (const Case& C : Cases) {
        // Each case gets a fresh 40 x 30 panel, so row 29 is the bottom row and x 39 the right
        // edge.
        auto* Panel = Form.Add<TPanel>(100, 10);
        Panel->SetBounds(100, 10, 40, 30);
        Panel->SetBevelOuter(C.Outer);
        Panel->SetBevelInner(C.Inner);
        Panel->SetBevelWidth(C.BevelWidth);
        Panel->SetBorderWidth(C.BorderWidth);
        detail::TSurface Capture = detail::CaptureWindow(Panel->Handle());
        EXPECT_EQ(PixelRow(Capture, 0, 0, 6), C.Top) << C.Name;
        // Column 0 at row 15 (the middle of 30) plus row 15 from x 1 to x 5 makes the 6-pixel left
        // string.
        EXPECT_EQ(PixelColumn(Capture, 0, 15, 16) + PixelRow(Capture, 15, 1, 6), C.Left) << C.Name;
        EXPECT_EQ(PixelRow(Capture, 29, 0, 6), C.Bottom) << C.Name;
        // Pixel (39, 0) takes the outer bevel's bottom-right colour, so a raised panel expects the
        // lowered top colour there and the reverse.
        EXPECT_EQ(PixelRow(Capture, 0, 39, 40),
                  C.Outer == bvRaised        ? "S"
                      : C.Outer == bvLowered ? "W"
                                             : "F")
            << C.Name << ": the top-right corner belongs to the bottom-right colour";
        // Deleting the panel before the next case keeps the following capture free of this one's
        // paint.
        delete Panel;
    }
}

TEST_F(ExtCtrlsTest, AlignedControlsKeepInsideAPanelsBevelsAndBorder)
{
    auto* Panel = Form.Add<TPanel>(10, 10);
    Panel->SetBounds(10, 10, 100, 60);
    auto* Inside = Form.Add<TTestBox>(0, 0, "", Panel);
    Inside->SetAlign(alClient);
    // With the default bevels the client-aligned child is inset by 1 on every side: 100 x 60
    // becomes 1..99 by 1..59.
    EXPECT_EQ(Inside->BoundsRect(), (RECT{1, 1, 99, 59}));
    Panel->SetBevelInner(bvLowered);
    Panel->SetBevelWidth(2);
    Panel->SetBorderWidth(3);
    // Outer bevel 2 + border 3 + inner bevel 2 = 7 per side, so 100 x 60 gives 7..93 by 7..53; the
    // child follows without being aligned again.
    EXPECT_EQ(Inside->BoundsRect(), (RECT{7, 7, 93, 53}));
    Panel->SetBevelOuter(bvNone);
    // With the outer bevel gone only border 3 + inner bevel 2 = 5 remain per side.
    EXPECT_EQ(Inside->BoundsRect(), (RECT{5, 5, 95, 55}));
}

TEST_F(ExtCtrlsTest, PanelCaptionAndSingleBorder)
{
    auto* Panel = Form.Add<TPanel>(10, 10, "Hi");
    Panel->SetBounds(10, 10, 100, 40);
    // The test font is set explicitly, so glyph widths are fixed and the pixel strings below are
    // predictable.
    Panel->Font()->SetName(detail::TestFontName);
    Panel->Font()->SetHeight(-16);
    detail::TSurface Capture = detail::CaptureWindow(Panel->Handle());
    // The test font's blocks: two characters of 8 pixels, centred inside
    // the bevel (98 pixels from x 1).
    EXPECT_EQ(PixelRow(Capture, 20, 40, 60), "FFKKKKKKKFKKKKKKKFFF");
    Panel->SetBorderStyle(bsSingle);
    detail::TSurface Framed = detail::CaptureWindow(Panel->Handle());
    // A single border adds a one-pixel frame line around the whole panel, so row 0 is frame and
    // the bevel now starts at (1, 1).
    EXPECT_EQ(PixelRow(Framed, 0, 0, 3), "KKK");
    EXPECT_EQ(PixelRow(Framed, 1, 0, 3), "KWW");
    // The frame takes one pixel from each side: 100 - 2 = 98.
    EXPECT_EQ(Panel->ClientWidth(), 98);
}

TEST_F(ExtCtrlsTest, BevelShapes)
{
    // Expected rows for one shape and style on a 20 x 20 bevel; row 19 is the last.
    struct Case {
        TBevelShape Shape;
        TBevelStyle Style;
        // Rows 0, 1 and 10 (the middle), and the last one.
        const char* Row0;
        const char* Row1;
        const char* Middle;
        const char* Last;
    };
    const Case Cases[] = {
        {bsBox, bsLowered, "SSSSSSSSSSSSSSSSSSSW", "SFFFFFFFFFFFFFFFFFFW", "SFFFFFFFFFFFFFFFFFFW",
         "WWWWWWWWWWWWWWWWWWWW"},
        {bsBox, bsRaised, "WWWWWWWWWWWWWWWWWWWS", "WFFFFFFFFFFFFFFFFFFS", "WFFFFFFFFFFFFFFFFFFS",
         "SSSSSSSSSSSSSSSSSSSS"},
        {bsFrame, bsLowered, "SSSSSSSSSSSSSSSSSSSF", "SWWWWWWWWWWWWWWWWWSW", "SWFFFFFFFFFFFFFFFFSW",
         "FWWWWWWWWWWWWWWWWWWW"},
        {bsTopLine, bsLowered, "SSSSSSSSSSSSSSSSSSSS", "WWWWWWWWWWWWWWWWWWWW", "FFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFF"},
        {bsBottomLine, bsRaised, "FFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFFFFFF",
         "SSSSSSSSSSSSSSSSSSSS"},
        {bsLeftLine, bsLowered, "SWFFFFFFFFFFFFFFFFFF", "SWFFFFFFFFFFFFFFFFFF", "SWFFFFFFFFFFFFFFFFFF",
         "SWFFFFFFFFFFFFFFFFFF"},
        {bsRightLine, bsLowered, "FFFFFFFFFFFFFFFFFFSW", "FFFFFFFFFFFFFFFFFFSW", "FFFFFFFFFFFFFFFFFFSW",
         "FFFFFFFFFFFFFFFFFFSW"},
        {bsSpacer, bsLowered, "FFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFFFFFF",
         "FFFFFFFFFFFFFFFFFFFF"},
    };
    // The bevels are not windowed, so the container's window is captured instead.
    TTestContainer* Place = Host(20, 20);
    for (const Case& C : Cases) {
        auto* Bevel = Form.Add<TBevel>(0, 0, "", Place);
        Bevel->SetBounds(0, 0, 20, 20);
        Bevel->SetShape(C.Shape);
        Bevel->SetStyle(C.Style);
        detail::TSurface Capture = detail::CaptureWindow(Place->Handle());
        // The enum identifiers name the failing case in the test output.
        const std::string Name = BevelShapeType().Identifier(C.Shape) + " " + BevelStyleType().Identifier(C.Style);
        EXPECT_EQ(PixelRow(Capture, 0, 0, 20), C.Row0) << Name;
        EXPECT_EQ(PixelRow(Capture, 1, 0, 20), C.Row1) << Name;
        EXPECT_EQ(PixelRow(Capture, 10, 0, 20), C.Middle) << Name;
        EXPECT_EQ(PixelRow(Capture, 19, 0, 20), C.Last) << Name;
        // Removing the bevel before the next case keeps its lines out of the next capture.
        delete Bevel;
    }
}

TEST_F(ExtCtrlsTest, ShapesWithTheirPenAndBrush)
{
    TTestContainer* Place = Host(30, 20);
    auto* Shape = Form.Add<TShape>(0, 0, "", Place);
    Shape->SetBounds(0, 0, 30, 20);
    Shape->Brush()->SetColor(clRed);
    detail::TSurface Rectangle = detail::CaptureWindow(Place->Handle());
    // The default one-pixel pen outlines the 30 x 20 rectangle; row 10 shows the pen at both ends
    // and brush fill in between.
    EXPECT_EQ(PixelRow(Rectangle, 0, 0, 30), std::string(30, 'K'));
    EXPECT_EQ(PixelRow(Rectangle, 10, 0, 30), "K" + std::string(28, 'R') + "K");
    EXPECT_EQ(PixelRow(Rectangle, 19, 0, 30), std::string(30, 'K'));

    // Circle: diameter = min(30, 20) = 20, centred horizontally at x 5..24; with a 3-pixel pen,
    // row 10 has pen at x 5..7 and fill from x 8.
    Shape->SetShape(stCircle);
    Shape->Pen()->SetWidth(3);
    detail::TSurface Circle = detail::CaptureWindow(Place->Handle());
    EXPECT_EQ(PixelRow(Circle, 10, 0, 5), "FFFFF") << "a circle is as wide as the shape is high, centred";
    EXPECT_EQ(PixelRow(Circle, 10, 5, 9), "KKKR");
    EXPECT_EQ(PixelRow(Circle, 10, 15, 16), "R");
    // Column 15 runs through the circle's top and bottom: pen at rows 0..2 and 17..19, fill from
    // row 3 to row 16.
    EXPECT_EQ(PixelColumn(Circle, 15, 0, 2), "KK") << "the pen's outer edge touches the bounds";
    EXPECT_EQ(PixelColumn(Circle, 15, 3, 4), "R");
    EXPECT_EQ(PixelColumn(Circle, 15, 16, 20), "RKKK");

    // The pen goes back to one pixel so the rounded corners can be read pixel by pixel.
    Shape->SetShape(stRoundRect);
    Shape->Pen()->SetWidth(1);
    detail::TSurface Rounded = detail::CaptureWindow(Place->Handle());
    // The corner size is 20 / 4 = 5, so the first pen pixel of row 0 is inset.
    EXPECT_EQ(PixelRow(Rounded, 0, 0, 6), "FKKKKK") << "corners of a quarter of the shorter side: 5 x 5";
    EXPECT_EQ(PixelRow(Rounded, 1, 0, 3), "KRR");
    EXPECT_EQ(PixelRow(Rounded, 10, 0, 3), "KRR");
}

TEST_F(ExtCtrlsTest, ImagePlacesItsPicture)
{
    TTestContainer* Place = Host(20, 20);
    auto* Image = Form.Add<TImage>(0, 0, "", Place);
    Image->SetBounds(0, 0, 10, 10);
    TBitmap* Bitmap = Image->Picture()->Bitmap();
    // A 4 x 4 bitmap filled with one colour; only pixel (0, 3) differs, so placement shows in rows
    // 1 and 3.
    Bitmap->SetSize(4, 4);
    Bitmap->Canvas()->Brush()->SetColor(clRed);
    Bitmap->Canvas()->FillRect(TRect{0, 0, 4, 4});
    Bitmap->Canvas()->SetPixels(0, 3, clLime); // the transparent colour

    struct Case {
        const char* Name;
        std::function<void(TImage&)> Set;
        const char* Row1; // the second row, 12 pixels
        const char* Row3; // the fourth row
    };
    // Row 3 worked through: top left has the odd pixel at x 0; centred in 10 pixels the picture
    // starts at (10 - 4) / 2 = 3; stretched it fills x 0..9; transparent the odd pixel shows the
    // background.
    const Case Cases[] = {
        {"top left", [](TImage&) {}, "RRRRFFFFFFFF", "GRRRFFFFFFFF"},
        {"centred", [](TImage& I) { I.SetCenter(true); }, "FFFFFFFFFFFF", "FFFRRRRFFFFF"},
        {"stretched", [](TImage& I) { I.SetStretch(true); }, "RRRRRRRRRRFF", "RRRRRRRRRRFF"},
        {"transparent", [](TImage& I) { I.SetTransparent(true); }, "RRRRFFFFFFFF", "FRRRFFFFFFFF"},
        {"auto-sized and centred",
         [](TImage& I) {
             I.SetAutoSize(true);
             I.SetCenter(true);
         },
         "RRRRFFFFFFFF", "GRRRFFFFFFFF"},
    };
    for (const Case& C : Cases) {
        // The bounds are reset on every pass because the auto-size case shrinks the image, and a
        // smaller image would change the centring of the cases after it.
        Image->SetBounds(0, 0, 10, 10);
        C.Set(*Image);
        detail::TSurface Capture = detail::CaptureWindow(Place->Handle());
        EXPECT_EQ(PixelRow(Capture, 1, 0, 12), C.Row1) << C.Name;
        EXPECT_EQ(PixelRow(Capture, 3, 0, 12), C.Row3) << C.Name;
        // All four options are cleared after each case so each case tests one setting alone.
        Image->SetCenter(false);
        Image->SetStretch(false);
        Image->SetTransparent(false);
        Image->SetAutoSize(false);
    }
    // The last case left the image at 4 x 4; clearing `AutoSize` afterwards does not restore the
    // old bounds.
    EXPECT_EQ(Image->BoundsRect(), (RECT{0, 0, 4, 4})) << "AutoSize took the picture's size";
}

TEST_F(ExtCtrlsTest, PaintBoxDrawsWithItsHandlerFromItsTopLeft)
{
    TTestContainer* Place = Host(20, 20);
    auto* Box = Form.Add<TPaintBox>(5, 5, "", Place);
    Box->SetBounds(5, 5, 10, 10);
    // The handler paints in the box's own coordinates, and the rectangle is far wider than the
    // box, to show the clipping.
    Box->OnPaint = [Box](TObject*) {
        Box->Canvas()->Brush()->SetColor(clRed);
        Box->Canvas()->FillRect(TRect{0, 0, 100, 2});
    };
    detail::TSurface Capture = detail::CaptureWindow(Place->Handle());
    // The box sits at (5, 5) with width 10, so rows 5 and 6 are filled only from x 5 to x 14.
    EXPECT_EQ(PixelRow(Capture, 5, 0, 20), "FFFFFRRRRRRRRRRFFFFF") << "clipped to the box";
    EXPECT_EQ(PixelRow(Capture, 7, 0, 20), std::string(20, 'F'));
}

// Fixture: a 150 x 90 group with three items whose `OnClick` appends the current `ItemIndex` to
// `Clicks`.
class RadioGroupTest : public ControlsTest {
protected:
    RadioGroupTest()
    {
        Group = Form.Add<TRadioGroup>(100, 10, "Size");
        Group->SetBounds(100, 10, 150, 90);
        Group->Items()->Add("Small");
        Group->Items()->Add("Medium");
        Group->Items()->Add("Large");
        Group->OnClick = [this](TObject*) { Clicks.push_back(Group->ItemIndex()); };
    }
    TRadioGroup* Group;
    std::vector<int32_t> Clicks;
};

TEST_F(RadioGroupTest, ItemIndexByCodeClicksOnlyWhenItChanges)
{
    struct Step {
        int32_t Set;
        int32_t Index;
        std::vector<int32_t> Clicks;
    };
    // Each step sets an index, then expects the resulting index and the whole click list so far;
    // repeating the current index, clamping to it, or moving to none adds no click.
    const Step Steps[] = {
        {1, 1, {1}},      {1, 1, {1}},
        {2, 2, {1, 2}},   {7, 2, {1, 2}}, // past the end: the last item, already checked
        {-1, -1, {1, 2}},                 // none: unchecking clicks nothing
        {-5, -1, {1, 2}}, {0, 0, {1, 2, 0}},
    };
    for (const Step& S : Steps) {
        Group->SetItemIndex(S.Set);
        EXPECT_EQ(Group->ItemIndex(), S.Index) << "set " << S.Set;
        EXPECT_EQ(Clicks, S.Clicks) << "set " << S.Set;
        // Exactly the button at the current index is checked, and with -1 none is.
        for (int32_t I = 0; I < 3; ++I)
            EXPECT_EQ(Group->Buttons(I)->Checked(), I == S.Index) << "set " << S.Set << ", button " << I;
    }
}

TEST_F(RadioGroupTest, TheUserChecksAButton)
{
    // Setting the index in code clicks once, recording 0.
    Group->SetItemIndex(0);
    ClickAt(*Group->Buttons(2), 5, 5);
    // The second click lands on the already checked button, so only one more entry (2) is
    // recorded.
    ClickAt(*Group->Buttons(2), 5, 5);
    EXPECT_EQ(Group->ItemIndex(), 2);
    EXPECT_EQ(Clicks, (std::vector<int32_t>{0, 2})) << "a push on the checked one changes nothing";

    Form.Box->SetFocus();
    // Focus starts on the form's box, so one Tab moves into the group.
    Tap(VK_TAB);
    EXPECT_TRUE(Group->Buttons(2)->Focused()) << "Tab reaches the checked button";
    // An arrow key moves to button 1 and checks it, which clicks the group.
    Tap(VK_UP);
    EXPECT_EQ(Group->ItemIndex(), 1);
    EXPECT_EQ(Clicks, (std::vector<int32_t>{0, 2, 1}));
}

TEST_F(RadioGroupTest, WithNothingCheckedTabReachesTheFirstButton)
{
    // With no item checked, the first Tab from the start focus lands on button 0.
    Tap(VK_TAB);
    EXPECT_TRUE(Group->Buttons(0)->Focused());
    EXPECT_EQ(Group->ItemIndex(), -1) << "the focus alone checks nothing";
}

TEST_F(RadioGroupTest, ADisabledGroupGreysItsButtons)
{
    Group->SetEnabled(false);
    // A button made for an item added while the group is disabled starts disabled too, so all four
    // are checked.
    Group->Items()->Add("Huge");
    for (int32_t I = 0; I < 4; ++I)
        EXPECT_FALSE(Group->Buttons(I)->Enabled()) << "button " << I;
    Group->SetEnabled(true);
    for (int32_t I = 0; I < 4; ++I)
        EXPECT_TRUE(Group->Buttons(I)->Enabled()) << "button " << I;
}

TEST_F(RadioGroupTest, ButtonsFollowItemsAndColumns)
{
    Group->SetItemIndex(2);
    // Deleting the checked item clears the index without a click, as the final `Clicks` check
    // shows.
    Group->Items()->Delete(2);
    EXPECT_EQ(Group->ItemIndex(), -1) << "the checked item went";
    Group->Items()->Add("Huge");
    Group->Items()->Add("Vast");
    EXPECT_EQ(Group->Buttons(3)->Caption(), "Vast");
    EXPECT_FALSE(Group->Buttons(2)->Checked());

    // With 4 items in 2 columns, buttons 0 and 1 fill the first column and 2 and 3 the second.
    Group->SetColumns(2);
    // Two columns of two, filled top to bottom, in the room below the caption.
    std::vector<RECT> Bounds;
    for (int32_t I = 0; I < 4; ++I)
        Bounds.push_back(Group->Buttons(I)->BoundsRect());
    EXPECT_EQ(Bounds[0].left, 8);
    EXPECT_EQ(Bounds[1].left, 8);
    // The second column starts one button width (70) to the right of the first.
    EXPECT_EQ(Bounds[2].left, 8 + 70);
    EXPECT_EQ(Bounds[2].top, Bounds[0].top);
    EXPECT_EQ(Bounds[1].top, Bounds[0].bottom);
    EXPECT_EQ(Bounds[0].right - Bounds[0].left, 70);
    // The buttons start below the top edge (the caption's room) and end within the group's height
    // of 90.
    EXPECT_GT(Bounds[0].top, 8);
    EXPECT_LE(Bounds[1].bottom, 90);
    // A column count of 0 is stored as 1.
    Group->SetColumns(0);
    EXPECT_EQ(Group->Columns(), 1);
    // Only the initial `SetItemIndex(2)` clicked; deleting items and changing columns did not.
    EXPECT_EQ(Clicks, (std::vector<int32_t>{2}));
}

TEST_F(ExtCtrlsTest, ControlsComeFromFormFiles)
{
    TForm Root(nullptr);
    int Clicks = 0;
    // The text nests the radio group in the panel and gives `ItemIndex` before `Items`, so the
    // reader must keep the index until the buttons exist.
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object Area: TPanel\n"
                 "    BevelInner = bvRaised\n"
                 "    BevelOuter = bvLowered\n"
                 "    BorderWidth = 2\n"
                 "    Caption = 'Area'\n"
                 "    object Which: TRadioGroup\n"
                 "      ItemIndex = 2\n"
                 "      Items.Strings = (\n"
                 "        'Side One'\n"
                 "        'Side Two'\n"
                 "        'Both Sides')\n"
                 "    end\n"
                 "  end\n"
                 "  object Line: TBevel\n"
                 "    Shape = bsTopLine\n"
                 "  end\n"
                 "end\n");
    auto* Area = dynamic_cast<TPanel*>(Root.FindComponent("Area"));
    auto* Which = dynamic_cast<TRadioGroup*>(Root.FindComponent("Which"));
    auto* Line = dynamic_cast<TBevel*>(Root.FindComponent("Line"));
    ASSERT_TRUE(Area && Which && Line);
    EXPECT_EQ(Area->BevelInner(), bvRaised);
    EXPECT_EQ(Area->BorderWidth(), 2);
    EXPECT_EQ(Which->Parent(), Area);
    // Index 2 survived even though the items were read after it.
    EXPECT_EQ(Which->ItemIndex(), 2) << "the index read before the items";
    EXPECT_TRUE(Which->Buttons(2)->Checked());
    EXPECT_EQ(Line->Shape(), bsTopLine);
    // The handler is attached only after reading, so it counts only clicks made from here on.
    Which->OnClick = [&](TObject*) { ++Clicks; };
    // Setting the index it already has must not click.
    Which->SetItemIndex(2);
    EXPECT_EQ(Clicks, 0);
}

TEST_F(ExtCtrlsTest, Frame3DOwnsCornersWithTheBottomColour)
{
    // A 6 x 4 box framed 2 pixels deep: the inner ring's rectangle is 2..4 wide and 2..2 high,
    // nothing left.
    TTestContainer* Place = Host(6, 4);
    auto* Box = Form.Add<TPaintBox>(0, 0, "", Place);
    Box->SetBounds(0, 0, 6, 4);
    RECT Left{};
    // `Left` receives the rectangle as `Frame3D` leaves it, so the shrink can be checked after
    // painting.
    Box->OnPaint = [&](TObject*) {
        RECT R{0, 0, 6, 4};
        Frame3D(Box->Canvas(), R, clRed, clLime, 2);
        Left = R;
    };
    detail::TSurface Capture = detail::CaptureWindow(Place->Handle());
    // In each ring the top-right and bottom-left corner pixels take the second colour, the
    // bottom-right one, which gives the diagonal steps in rows 0 to 2.
    EXPECT_EQ(PixelRow(Capture, 0, 0, 6), "RRRRRG");
    EXPECT_EQ(PixelRow(Capture, 1, 0, 6), "RRRRGG");
    EXPECT_EQ(PixelRow(Capture, 2, 0, 6), "RGGGGG");
    EXPECT_EQ(PixelRow(Capture, 3, 0, 6), "GGGGGG");
    // Each frame takes one pixel per side, twice: left 0 + 2 = 2, right 6 - 2 = 4, and top and
    // bottom both meet at 2 because 4 - 4 = 0.
    EXPECT_EQ(Left, (RECT{2, 2, 4, 2})) << "the rectangle shrinks by the frames";
}

TEST_F(ExtCtrlsTest, TabVisitsTheControlsThatTakeTheFocusInOrder)
{
    // The panel holds a check box, a static text and a speed button; only the check box takes the
    // focus.
    auto* Panel = Form.Add<TPanel>(10, 30, "Panel");
    auto* Check = Form.Add<TCheckBox>(5, 5, "Check", Panel);
    Form.Add<TStaticText>(5, 25, "Static", Panel);
    Form.Add<TSpeedButton>(100, 5, "S", Panel);
    auto* Group = Form.Add<TRadioGroup>(10, 80, "Group");
    Group->Items()->Add("One");
    Group->Items()->Add("Two");
    Group->SetItemIndex(1);
    auto* Bit = Form.Add<TBitBtn>(200, 10);
    Bit->SetKind(bkOK);
    // A hidden check box is created so that skipping it is tested too.
    auto* Hidden = Form.Add<TCheckBox>(200, 40, "Hidden");
    Hidden->Hide();

    std::vector<TWinControl*> Visited;
    // Four Tabs: the check box, the group's checked button (1), the bit button, then the form's
    // box.
    for (int I = 0; I < 4; ++I) {
        Tap(VK_TAB);
        Visited.push_back(FindControl(GetFocus()));
    }
    EXPECT_EQ(Visited, (std::vector<TWinControl*>{Check, Group->Buttons(1), Bit, Form.Box}));
    // Shift is held only around the Tab so the backward move is tested alone.
    Key(VK_SHIFT, true);
    Tap(VK_TAB);
    Key(VK_SHIFT, false);
    EXPECT_EQ(FindControl(GetFocus()), Bit) << "Shift+Tab goes back";
}
