/*
 * Checks the wizard's painted controls by reading back pixels. The gradient tests paint
 * PaintDirection onto an offscreen canvas prefilled with a marker colour and sample one line
 * across it. The other tests show a borderless white 200 by 120 form, put a control on it and
 * capture the form through TScreenPixels. TScreenPixels processes pending messages before it
 * captures, so each capture already shows the repaint that a property change triggered. The last
 * test checks how the download window moves another window's topmost style while it is shown.
 */
#include "controls/RHCtrl3d.h"
#include "installer/wizard/InetDLFrm.h"
#include "installer/wizard/LEDchk.h"
#include "installer/wizard/cmp_TBackDrop.h"
#include "platform/win/gdi/FontFaces.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Window.h"
#include "tests/installer/wizard/ScreenPixels.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/GdiCanvas.h"

#include <set>

namespace {

// Green marks pixels that no paint reached. The gradients under test vary only the blue channel
// between blue and black, so a painted line never matches it.
constexpr COLORREF Untouched = RGB(0, 255, 0);

// The colour of each row (or column) of a gradient painted on a fresh
// canvas of Width x Height.
std::vector<COLORREF> Gradient(int32_t Width, int32_t Height, TDirection Direction, bool Columns)
{
    TGdiCanvas Canvas(Width, Height);
    Canvas.Fill(Untouched);
    // The start colour comes first and the end colour second. As read back, the start shows as
    // RGB(0,0,255) and the end as black.
    PaintDirection(Canvas.Dc(), {0, 0, Width, Height}, Direction, TColor(0xFF0000), TColor(0));
    std::vector<COLORREF> Lines;
    const int32_t Count = Columns ? Width : Height;
    // Rows are sampled down the middle column and columns along the middle row, away from any
    // edge. For example, a 4-wide canvas is sampled at x 2.
    for (int32_t I = 0; I < Count; ++I)
        Lines.push_back(Columns ? GetPixel(Canvas.Dc(), I, Height / 2) : GetPixel(Canvas.Dc(), Width / 2, I));
    return Lines;
}

} // namespace

// 512 rows over 256 blue levels gives two rows per level. For example, band 10 fills rows 20 and
// 21 with blue 245. Upward puts the start colour on the top row.
TEST(BackdropGradient, UpwardGradientIs256BandsOfTwoRowsFromStartToEnd)
{
    const std::vector<COLORREF> Rows = Gradient(4, 512, bdUp, false);
    EXPECT_EQ(Rows.front(), RGB(0, 0, 255));
    EXPECT_EQ(Rows.back(), RGB(0, 0, 0));
    for (int32_t Band = 0; Band < 256; ++Band) {
        EXPECT_EQ(Rows[2 * Band], RGB(0, 0, 255 - Band)) << "band " << Band;
        EXPECT_EQ(Rows[2 * Band + 1], Rows[2 * Band]) << "band " << Band;
    }
}

TEST(BackdropGradient, DirectionsPutTheColoursAtTheirEdges)
{
    const COLORREF Start = RGB(0, 0, 255), End = RGB(0, 0, 0);
    struct Case {
        TDirection Direction;
        bool Columns;
        COLORREF First, Middle, Last;
    };
    const Case Cases[] = {
        {bdDown, false, End, 0, Start},     {bdLeft, true, Start, 0, End},         {bdRight, true, End, 0, Start},
        {bdHorzIn, false, End, Start, End}, {bdHorzOut, false, Start, End, Start}, {bdVertIn, true, Start, End, Start},
        {bdVertOut, true, End, Start, End},
    };
    for (const Case& C : Cases) {
        const std::string Name = DirectionType().Identifier(C.Direction);
        const std::vector<COLORREF> Lines = Gradient(256, 256, C.Direction, C.Columns);
        EXPECT_EQ(Lines.front(), C.First) << Name;
        EXPECT_EQ(Lines.back(), C.Last) << Name;
        if (C.First == C.Last) {
            EXPECT_EQ(Lines[128], C.Middle) << Name;
        }
    }
}

// Mirrored halves meet in the middle whatever the size: no line is left
// unpainted, odd sizes and sizes below the band count included.
TEST(BackdropGradient, MirroredGradientLeavesNoGap)
{
    // The sizes straddle 256 and 512 lines, that is one and two lines per band, and they include
    // odd counts and sizes below two lines.
    for (int32_t Size : {1, 3, 101, 255, 257, 511, 513}) {
        for (TDirection Direction : {bdHorzIn, bdVertOut}) {
            const bool Columns = Direction == bdVertOut;
            // The unsampled side is 3 pixels, so the sample sits on its centre pixel 1.
            const std::vector<COLORREF> Lines = Gradient(Columns ? Size : 3, Columns ? 3 : Size, Direction, Columns);
            for (size_t I = 0; I < Lines.size(); ++I)
                EXPECT_NE(Lines[I], Untouched)
                    << DirectionType().Identifier(Direction) << " size " << Size << " line " << I;
        }
    }
}

// Each test gets a fresh borderless white form at the screen origin, already shown and painted.
class ScreenControlsTest : public FormTest {
protected:
    ScreenControlsTest()
    {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(0, 0, 200, 120);
        Form.SetColor(clWhite);
        Form.Show();
        // Pump lets the form's own background be drawn before the first capture.
        Pump();
    }
    TScreenPixels Pixels() { return TScreenPixels(Form.Handle()); }

    TForm Form{nullptr};
};

TEST_F(ScreenControlsTest, BackdropFillsItsFormAndRepaintsOnChange)
{
    Form.SetBounds(0, 0, 256, 256); // a band a row
    // The backdrop is constructed with the form as owner and parented separately. Its default
    // alignment is client, so it covers the whole 256 by 256 client area.
    auto* Backdrop = new TBackdrop(&Form);
    Backdrop->SetParent(&Form);
    EXPECT_EQ(Backdrop->Align(), alClient);
    // The default direction is up, so row 0 shows the start colour.
    EXPECT_EQ(Pixels().At(100, 0), RGB(0, 0, 255));
    Backdrop->SetDirection(bdDown);
    // Downward reverses the gradient and puts the end colour, black, on row 0.
    EXPECT_EQ(Pixels().At(100, 0), RGB(0, 0, 0));
    Backdrop->SetEndColor(clRed);
    // With a red end colour the top row is red, while the bottom row, 255, keeps the start blue.
    EXPECT_EQ(Pixels().At(255, 0), RGB(255, 0, 0));
    EXPECT_EQ(Pixels().At(0, 255), RGB(0, 0, 255));

    TBackdrop Copy(nullptr);
    Copy.SetAlign(alNone);
    // Assign copies the direction, end colour and alignment, and overwrites the alNone set just
    // before.
    Copy.Assign(Backdrop);
    EXPECT_EQ(Copy.Direction(), bdDown);
    EXPECT_EQ(Copy.EndColor(), clRed);
    EXPECT_EQ(Copy.Align(), alClient);
}

// MainBackdrop returns the one backdrop whose Tag is -1. Marking a second backdrop resets the
// first to 0, and moving the Tag away from -1 leaves no main backdrop. Destroying the marked
// backdrop clears it as well.
TEST_F(ScreenControlsTest, OneBackdropAtATimeIsTheMainOne)
{
    auto First = std::make_unique<TBackdrop>(&Form);
    auto Second = std::make_unique<TBackdrop>(&Form);
    EXPECT_EQ(MainBackdrop(), nullptr);
    First->SetTag(-1);
    EXPECT_EQ(MainBackdrop(), First.get());
    Second->SetTag(-1);
    EXPECT_EQ(MainBackdrop(), Second.get());
    EXPECT_EQ(First->Tag(), 0);
    Second->SetTag(3);
    EXPECT_EQ(MainBackdrop(), nullptr);
    First->SetTag(-1);
    First.reset();
    EXPECT_EQ(MainBackdrop(), nullptr);
}

TEST_F(ScreenControlsTest, LedDrawsCentredCirclesOfTheSmallerSide)
{
    auto* Led = new TLEDCheck(&Form);
    EXPECT_EQ(Led->Width(), 7);
    EXPECT_EQ(Led->Height(), 7);
    // The lamp is 21 wide by 15 high. The circle takes the smaller side, 15, and is centred across
    // starting at (21 - 15) / 2 = 3, so it spans x 3 to 17. Row 7 is its centre line.
    Led->SetBounds(10, 10, 21, 15);
    Led->SetParent(&Form);
    TScreenPixels Off = Pixels();
    // 15 across, from x 3 to 17 of the lamp; the rim black, the inside red.
    EXPECT_EQ(Off.At(10 + 2, 10 + 7), RGB(255, 255, 255));
    EXPECT_EQ(Off.At(10 + 3, 10 + 7), RGB(0, 0, 0));
    EXPECT_EQ(Off.At(10 + 17, 10 + 7), RGB(0, 0, 0));
    EXPECT_EQ(Off.At(10 + 18, 10 + 7), RGB(255, 255, 255));
    // x 10 is the centre of the lamp, and an unchecked lamp is red inside.
    EXPECT_EQ(Off.At(10 + 10, 10 + 7), RGB(255, 0, 0));
    EXPECT_EQ(Off.At(10 + 4, 10 + 7), RGB(0, 0, 0)) << "the rim is 2 pixels";
    EXPECT_EQ(Off.At(10 + 5, 10 + 7), RGB(255, 0, 0));

    Led->SetOnColor(clBlue); // unchecked: not seen
    // Screen point (20, 17) is lamp point (10, 7), the centre of the circle.
    EXPECT_EQ(Pixels().At(20, 17), RGB(255, 0, 0));
    // Toggle checks the lamp and repaints it in the on colour.
    Led->Toggle();
    EXPECT_TRUE(Led->Checked());
    EXPECT_EQ(Pixels().At(20, 17), RGB(0, 0, 255));
}

// The lamp is round on the landing screen's gradient: its corners show what
// lies beneath, also when the lamp alone paints again.
TEST_F(ScreenControlsTest, LedCornersShowTheParentBeneath)
{
    Form.SetBounds(0, 0, 256, 256); // a gradient band a row
    auto* Backdrop = new TBackdrop(&Form);
    Backdrop->SetParent(&Form);
    auto* Led = new TLEDCheck(&Form);
    // The lamp is a 21 pixel square at (40,100) on the backdrop, so its corner pixels at x 40 and
    // 60, rows 100 and 120, lie outside the circle. Column 39 is plain backdrop. On a 256-high
    // gradient every row has its own blue, so a corner that matches column 39 shows the right row
    // of the parent.
    Led->SetBounds(40, 100, 21, 21);
    Led->SetParent(Backdrop);
    for (const bool Toggled : {false, true}) {
        if (Toggled)
            Led->Toggle();
        TScreenPixels Shown = Pixels();
        for (const int32_t Y : {100, 120}) {
            const COLORREF Beneath = Shown.At(39, Y);
            EXPECT_EQ(Shown.At(40, Y), Beneath) << "left corner, row " << Y << ", toggled " << Toggled;
            EXPECT_EQ(Shown.At(60, Y), Beneath) << "right corner, row " << Y << ", toggled " << Toggled;
        }
        EXPECT_EQ(Shown.At(50, 110), Toggled ? RGB(0, 255, 0) : RGB(255, 0, 0));
    }
}

TEST_F(ScreenControlsTest, LedToggledByAClick)
{
    auto* Led = new TLEDCheck(&Form);
    Led->SetBounds(10, 10, 21, 21);
    Led->SetParent(&Form);
    int Clicks = 0;
    Led->OnClick = [&](TObject*) { ++Clicks; };
    // A button down followed by a button up at the same point inside the lamp counts as one click.
    // It toggles the lamp and fires OnClick once. The lamp's window also has WS_EX_TRANSPARENT
    // set.
    SendMessageA(Led->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(Led->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(Led->Checked());
    EXPECT_EQ(Clicks, 1);
    EXPECT_NE(GetWindowLongA(Led->Handle(), GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
}

class FramedLabel3DTest : public ScreenControlsTest {
protected:
    // Builds a 60 by 40 label at (10,10) with AutoSize off so the bounds stay fixed. It uses a
    // test font 16 pixels high, a white face, a red shadow and a blue highlight, so each bevel
    // line has a colour of its own.
    TrhFramedLabel3D* AddLabel(T3dStyle Style)
    {
        auto* Label = new TrhFramedLabel3D(&Form);
        Label->Font()->SetName(detail::TestFontName);
        Label->Font()->SetHeight(-16);
        Label->SetAutoSize(false);
        Label->SetBounds(10, 10, 60, 40);
        Label->SetColor(clWhite);
        Label->SetColor3DShadow(clRed);
        Label->SetColor3DHilight(clBlue);
        Label->SetStyle3D(Style);
        Label->SetParent(&Form);
        return Label;
    }
};

// An unparented label shows its defaults: raised, shadow offset 1, text 3 pixels in, and the
// system button shadow and highlight colours.
TEST_F(FramedLabel3DTest, CreatedRaisedWithTextOffsetThree)
{
    TrhFramedLabel3D Label(nullptr);
    EXPECT_EQ(Label.Style3D(), tsRaised);
    EXPECT_EQ(Label.ShadowOffset(), 1);
    EXPECT_EQ(Label.TextOffset(), 3);
    EXPECT_EQ(Label.Color3DShadow(), clBtnShadow);
    EXPECT_EQ(Label.Color3DHilight(), clBtnHighlight);
}

// A shadow offset is taken only for a shadowed label; the shadowed frame
// then lies that far to the lower right of the plain one.
TEST_F(FramedLabel3DTest, ShadowOffsetIsTakenOnlyWhileShadowed)
{
    auto* Label = AddLabel(tsRaised);
    // The offset is ignored while the label is raised and stays at its default of 1.
    Label->SetShadowOffset(7);
    EXPECT_EQ(Label->ShadowOffset(), 1);
    Label->SetStyle3D(tsShadowed);
    Label->SetShadowOffset(7);
    EXPECT_EQ(Label->ShadowOffset(), 7);
    TScreenPixels Shown = Pixels();
    // Plain frame (black) from (10,10) to (62,42); shadow (red) from (17,17) to (69,49).
    EXPECT_EQ(Shown.At(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(Shown.At(62, 42), RGB(0, 0, 0));
    EXPECT_EQ(Shown.At(69, 49), RGB(255, 0, 0));
    EXPECT_EQ(Shown.At(69, 17), RGB(255, 0, 0));
    // (63,43) lies between the corner of the plain frame and the corner of the shadow, so it keeps
    // the white background.
    EXPECT_EQ(Shown.At(63, 43), RGB(255, 255, 255));
    // An offset of 7 was taken, but 11 is refused with EInvalidOperation.
    EXPECT_THROW(Label->SetShadowOffset(11), EInvalidOperation);
}

// A shadowed caption (the landing screen's feature lines): the face in the
// font's colour and one shadow pass ShadowOffset pixels down and right, no
// highlight pass.
TEST_F(FramedLabel3DTest, ShadowedTextIsTheFaceAndOneShadowBelowRight)
{
    auto* Label = AddLabel(tsShadowed);
    Label->SetShadowOffset(7);
    Label->SetShowFrame(false);
    Label->SetAlignmentVertical(vaTop);
    Label->Font()->SetColor(clBlack);
    Label->SetCaption("HI");
    TScreenPixels Shown = Pixels();
    // Every pixel in the label's bounds is sorted as face (black), shadow (red) or background.
    // Anything else, such as a highlight pass, stops the test.
    std::set<std::pair<int32_t, int32_t>> Face, Shadow;
    for (int32_t Y = 10; Y < 50; ++Y)
        for (int32_t X = 10; X < 70; ++X) {
            const COLORREF C = Shown.At(X, Y);
            if (C == RGB(0, 0, 0)) {
                Face.insert({X, Y});
            } else if (C == RGB(255, 0, 0)) {
                Shadow.insert({X, Y});
            } else {
                ASSERT_EQ(C, RGB(255, 255, 255)) << X << "," << Y;
            }
        }
    ASSERT_FALSE(Face.empty());
    // No face pixel lies within the text offset of 3 from the label's top or left edge.
    for (const auto& [X, Y] : Face)
        EXPECT_GE(std::min(X, Y), 10 + 3) << "inside the text offset";
    // Each face pixel must have a shadow pixel or another face pixel 7 down and right, because the
    // face hides the shadow where they overlap. Each shadow pixel must have its face pixel 7 up
    // and left. Together these show the shadow is the face shifted and nothing more.
    for (const auto& [X, Y] : Face) {
        if (!Face.count({X + 7, Y + 7})) {
            EXPECT_TRUE(Shadow.count({X + 7, Y + 7})) << X + 7 << "," << Y + 7;
        }
    }
    for (const auto& [X, Y] : Shadow)
        EXPECT_TRUE(Face.count({X - 7, Y - 7})) << X << "," << Y;
}

TEST_F(FramedLabel3DTest, RaisedAndRecessedFramesAreTwoBevels)
{
    struct Case {
        T3dStyle Style;
        COLORREF OuterTopLeft, InnerTopLeft;
    };
    const COLORREF Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255);
    // A raised label draws the outer top-left line in the highlight (blue) and the inner one in
    // the shadow (red), and a recessed label swaps them. The bottom edge mirrors this: row 49, the
    // outer bottom line, takes the inner top-left colour, and row 48 takes the outer one.
    for (const Case& C : {Case{tsRaised, Blue, Red}, Case{tsRecessed, Red, Blue}}) {
        auto* Label = AddLabel(C.Style);
        TScreenPixels Shown = Pixels();
        const std::string Name = Style3DType().Identifier(C.Style);
        EXPECT_EQ(Shown.At(30, 10), C.OuterTopLeft) << Name;
        EXPECT_EQ(Shown.At(10, 30), C.OuterTopLeft) << Name;
        EXPECT_EQ(Shown.At(30, 11), C.InnerTopLeft) << Name;
        EXPECT_EQ(Shown.At(30, 49), C.InnerTopLeft) << Name << " outer bottom";
        EXPECT_EQ(Shown.At(30, 48), C.OuterTopLeft) << Name << " inner bottom";
        // The label is deleted so that the next case's label, at the same bounds, is the only one
        // drawn there.
        delete Label;
    }
}

TEST_F(ScreenControlsTest, DownloadWindowStepsTopmostWindowsBackWhileShown)
{
    TInternetDLFrm Window(nullptr);
    // The caption, client size and label template with %s are the window's design-time values.
    EXPECT_EQ(Window.Caption(), "Internet Download ");
    EXPECT_EQ(Window.ClientWidth(), 459);
    EXPECT_EQ(Window.ClientHeight(), 80);
    EXPECT_EQ(Window.FileNameLabel->Caption(), "Internet Dowload of %s is in Progress...");
    TForm Topmost(nullptr);
    Topmost.SetFormStyle(fsStayOnTop);
    Topmost.Show();
    Pump();
    ASSERT_NE(GetWindowLongA(Topmost.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    Window.Show();
    Pump();
    // While it is shown, the download window takes the topmost style and strips it from the other
    // form. Hiding the window gives the style back.
    EXPECT_EQ(GetWindowLongA(Topmost.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_NE(GetWindowLongA(Window.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    Window.Hide();
    Pump();
    EXPECT_NE(GetWindowLongA(Topmost.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}
