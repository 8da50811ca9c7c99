/*
 * Tests of the picture control TSmartImage. Each test builds its pictures in code, gives them to a
 * 100 x 100 control on a white borderless form, and then checks the control's bounds, style or
 * palette, or the pixels it actually painted. The fixture's members are built in declaration
 * order, so the temporary machine, manual clock and application scope exist before the form and
 * outlive it. BoxOf dispatches pending messages before it captures the form's window, so each
 * measurement sees the control after its latest change of flags or picture.
 */
#include "pictures/Imager.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/core/FormReader.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/Icons.h"
#include "platform/win/user/WindowPaint.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

// RECT has no equality of its own, and EXPECT_EQ needs one to compare an expected rectangle with a
// measured one.
inline bool operator==(const RECT& A, const RECT& B)
{
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

// Lets gtest print a failing rectangle as (left,top)-(right,bottom) instead of raw bytes.
inline std::ostream& operator<<(std::ostream& Out, const RECT& R)
{
    return Out << "(" << R.left << "," << R.top << ")-(" << R.right << "," << R.bottom << ")";
}

namespace {

// A bitmap of one colour.
std::unique_ptr<TBitmap> SolidBitmap(int32_t Width, int32_t Height, TColor Color)
{
    // A 24-bit bitmap holds the fill colour directly in every pixel, so BoxOf can find it by exact
    // match.
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(Width, Height);
    Bitmap->Canvas()->Brush()->SetColor(Color);
    Bitmap->Canvas()->FillRect(Rect(0, 0, Width, Height));
    return Bitmap;
}

} // namespace

// A 100 x 100 picture control at (0, 0) of a white borderless form.
class SmartImageTest : public ::testing::Test {
protected:
    SmartImageTest()
    {
        // With no border and a white colour, the client starts at the form's origin, and every
        // pixel the control leaves unpainted is white.
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(0, 0, 120, 120);
        Form.SetColor(clWhite);
        Image = new TSmartImage(&Form);
        Image->SetBounds(0, 0, 100, 100);
        Image->SetParent(&Form);
        Form.Show();
    }

    void Show(TGraphic* Graphic) { Image->Picture()->SetGraphic(Graphic); }

    // The smallest rectangle around the form's pixels of Color.
    RECT BoxOf(TColor Color)
    {
        // Without this, a paint queued by the last setter would not yet be in the capture.
        Application->ProcessMessages();
        detail::TSurface Pixels = detail::CaptureWindow(Form.Handle());
        const COLORREF Wanted = ColorToRGB(Color);
        // The box starts inverted. When no pixel matches, right stays INT32_MIN, and the tests use
        // that to assert that a colour is absent.
        RECT Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int32_t Y = 0; Y < Pixels.Height(); ++Y)
            for (int32_t X = 0; X < Pixels.Width(); ++X) {
                // The captured pixel is packed as 0x00RRGGBB. Rebuilding it with RGB gives a
                // COLORREF that can be compared with ColorToRGB's result.
                const uint32_t P = Pixels.PixelRow(Y)[X];
                if (RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF) == Wanted)
                    Box = {std::min(Box.left, X), std::min(Box.top, Y), std::max(Box.right, X + 1),
                           std::max(Box.bottom, Y + 1)};
            }
        return Box;
    }

    TTemporaryMachine Machine;
    ScopedManualClock Clock{1000};
    TApplicationScope Scope;
    TForm Form{nullptr};
    // Created with the form as its owner; the fixture never deletes it.
    TSmartImage* Image;
};

// Worked case: a 3 x 2 picture fitted to 100 wide is 100 * 2 / 3 = 66.67 high, rounded to 67.
// Centred, the spare 33 rows are halved down to 16, so it spans rows 16 to 83. A 150-wide picture
// centred alone starts at -25 and is clipped to the control.
TEST_F(SmartImageTest, PictureLaidOutByItsFlags)
{
    struct Case {
        const char* Name;
        int32_t Width, Height;
        bool Stretch, MaintainAspect, Center;
        RECT Drawn;
    };
    const Case Cases[] = {
        {"wide, fitted and centred", 200, 100, true, true, true, {0, 25, 100, 75}},
        {"wide, fitted", 200, 100, true, true, false, {0, 0, 100, 50}},
        {"tall, fitted and centred", 100, 200, true, true, true, {25, 0, 75, 100}},
        {"tall, fitted", 100, 200, true, true, false, {0, 0, 50, 100}},
        {"3:2 fitted, height rounded", 3, 2, true, true, false, {0, 0, 100, 67}},
        {"3:2 fitted and centred, spare halved down", 3, 2, true, true, true, {0, 16, 100, 83}},
        {"plain, aspect off", 40, 20, false, false, false, {0, 0, 40, 20}},
        {"stretched alone", 40, 20, true, false, false, {0, 0, 100, 100}},
        {"centred", 40, 20, false, true, true, {30, 40, 70, 60}},
        {"centred, larger than the control", 150, 20, false, true, true, {0, 40, 100, 60}},
        {"plain", 40, 20, false, true, false, {0, 0, 40, 20}},
    };
    for (const Case& C : Cases) {
        // All three flags are set before the picture changes, so each case is drawn only under its
        // own flags.
        Image->SetStretch(C.Stretch);
        Image->SetMaintainAspect(C.MaintainAspect);
        Image->SetCenter(C.Center);
        auto Picture = SolidBitmap(C.Width, C.Height, clRed);
        Show(Picture.get());
        EXPECT_EQ(BoxOf(clRed), C.Drawn) << C.Name;
    }
}

// An empty source or an empty client gives the client back unchanged. A 10 x 10 source in the 100
// x 50 client scales to 50 x 50 and is centred across: 5 + (100 - 50) / 2 = 30, up to 80.
TEST_F(SmartImageTest, AspectFitOfEmptyRectanglesIsTheClient)
{
    const RECT Client = Rect(5, 5, 105, 55);
    EXPECT_EQ(AspectFit(Rect(0, 0, 0, 10), Client, true), Client);
    EXPECT_EQ(AspectFit(Rect(0, 0, 10, 10), Rect(5, 5, 5, 55), true), Rect(5, 5, 5, 55));
    EXPECT_EQ(AspectFit(Rect(0, 0, 10, 10), Client, true), Rect(30, 5, 80, 55)) << "placed from the client's corner";
}

TEST_F(SmartImageTest, AutoSizeTakesThePictureSize)
{
    Image->SetAutoSize(true);
    // With no picture there is no size to take, so the bounds stay as they were.
    EXPECT_EQ(Image->BoundsRect(), Rect(0, 0, 100, 100)) << "an empty picture leaves the bounds";
    auto Picture = SolidBitmap(30, 40, clRed);
    Show(Picture.get());
    EXPECT_EQ(Image->BoundsRect(), Rect(0, 0, 30, 40));

    Image->SetAutoSize(false);
    Image->SetBounds(10, 10, 100, 100);
    Image->SetAutoSize(true);
    // The control keeps its top-left corner at (10, 10) and takes the picture's 30 x 40 from
    // there.
    EXPECT_EQ(Image->BoundsRect(), Rect(10, 10, 40, 50)) << "switching it on fits at once";
}

// The control covers its parent exactly when it shows a bitmap of its own
// size, so the parent need not erase behind it.
TEST_F(SmartImageTest, OpaqueExactlyWhileABitmapFillsTheControl)
{
    auto Fitting = SolidBitmap(100, 100, clRed);
    auto Small = SolidBitmap(30, 40, clRed);
    TIcon Icon;
    const struct {
        const char* Row;
        TGraphic* Graphic;
        bool AutoSize;
        bool Opaque;
    } Rows[] = {
        {"a bitmap of the control's size", Fitting.get(), false, true},
        {"a smaller bitmap", Small.get(), false, false},
        {"a smaller bitmap the control is sized to", Small.get(), true, true},
        {"no picture", nullptr, false, false},
        {"an icon", &Icon, false, false},
    };
    for (const auto& Row : Rows) {
        Image->SetAutoSize(Row.AutoSize);
        // The bounds are reset on each row because the AutoSize row shrinks the control to the
        // small bitmap.
        Image->SetBounds(0, 0, 100, 100);
        Show(Row.Graphic);
        EXPECT_EQ(Image->ControlStyle().Contains(csOpaque), Row.Opaque) << Row.Row;
    }
}

// The palette asked for: the drawn copy's while Transparent keeps one, else
// the picture's bitmap's; none for a graphic that is no bitmap.
TEST_F(SmartImageTest, AnswersThePaletteRequestForABitmap)
{
    TBitmap Indexed;
    Indexed.SetPixelFormat(pf8bit);
    Indexed.SetSize(10, 10);
    Show(&Indexed);
    // An 8-bit bitmap carries a palette handle. Without transparency, the control hands back that
    // same handle.
    const HPALETTE Own = Image->Picture()->Bitmap()->Palette();
    ASSERT_NE(Own, 0u);
    EXPECT_EQ(Image->GetPalette(), Own);
    Image->SetTransparent(true);
    EXPECT_NE(Image->GetPalette(), 0u);
    EXPECT_NE(Image->GetPalette(), Own) << "the drawing copy's own";
    TIcon Icon;
    Show(&Icon);
    EXPECT_EQ(Image->GetPalette(), 0u);
}

// The top-left pixel is blue, so blue becomes the colour left out. The red square in the middle
// stays.
TEST_F(SmartImageTest, TransparentLeavesOutTheTopLeftColour)
{
    auto Picture = SolidBitmap(20, 20, clBlue);
    Picture->Canvas()->Brush()->SetColor(clRed);
    Picture->Canvas()->FillRect(Rect(5, 5, 15, 15));
    Show(Picture.get());
    EXPECT_EQ(BoxOf(clBlue), Rect(0, 0, 20, 20));

    Image->SetTransparent(true);
    EXPECT_EQ(BoxOf(clBlue).right, INT32_MIN) << "no blue pixel left";
    EXPECT_EQ(BoxOf(clRed), Rect(5, 5, 15, 15));

    // Centring and stretching still apply to a transparent picture.
    Image->SetStretch(true);
    Image->SetCenter(true);
    // The 20 x 20 picture stretched to 100 x 100 scales the red square from 5..15 to 25..75.
    EXPECT_EQ(BoxOf(clRed), Rect(25, 25, 75, 75));
    EXPECT_EQ(BoxOf(clBlue).right, INT32_MIN);

    // Centred alone, the picture keeps its size and stays where it is drawn.
    Image->SetStretch(false);
    // Unstretched and centred, the picture sits at (40, 40), so its red square is at 45..55.
    EXPECT_EQ(BoxOf(clRed), Rect(45, 45, 55, 55));
    EXPECT_EQ(BoxOf(clBlue).right, INT32_MIN);

    Image->SetTransparent(false);
    // With transparency off, the whole centred picture shows blue again, at 40..60.
    EXPECT_EQ(BoxOf(clBlue), Rect(40, 40, 60, 60));
}

// In the mask, white marks transparent pixels and black marks opaque ones. Only the right half
// (columns 4 to 8) shows the icon's red.
TEST_F(SmartImageTest, IconIsAlwaysTransparent)
{
    // An 8 x 8 red icon whose left half is transparent.
    auto Colour = SolidBitmap(8, 8, clRed);
    TBitmap Mask;
    Mask.SetMonochrome(true);
    Mask.SetSize(8, 8);
    Mask.Canvas()->Brush()->SetColor(clBlack);
    Mask.Canvas()->FillRect(Rect(0, 0, 8, 8));
    Mask.Canvas()->Brush()->SetColor(clWhite);
    Mask.Canvas()->FillRect(Rect(0, 0, 4, 8));
    ICONINFO Info;
    Info.hbmMask = Mask.Handle();
    Info.hbmColor = Colour->Handle();
    TIcon Icon;
    Icon.SetHandle(CreateIconIndirect(&Info));

    // A yellow form makes the transparent half tell apart from the icon's red and from black.
    Form.SetColor(clYellow);
    Show(&Icon);
    EXPECT_TRUE(Image->Transparent());
    Image->SetTransparent(false);
    // The control reports itself transparent for an icon whatever the flag was set to.
    EXPECT_TRUE(Image->Transparent());
    EXPECT_EQ(BoxOf(clRed), Rect(4, 0, 8, 8));
    EXPECT_EQ(BoxOf(clBlack).right, INT32_MIN) << "the transparent half shows the form";
}

TEST_F(SmartImageTest, SavesInThePicturesOwnFormat)
{
    auto Picture = SolidBitmap(12, 7, clRed);
    Show(Picture.get());
    // The picture is a bitmap, so the .bmp file must load back with the same 12 x 7 size.
    Image->SaveToFile("C:\\cover.bmp");
    TPicture Loaded;
    Loaded.LoadFromFile("C:\\cover.bmp");
    EXPECT_EQ(Loaded.Width(), 12);
    EXPECT_EQ(Loaded.Height(), 7);
}

TEST_F(SmartImageTest, ComesFromFormFiles)
{
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object AppImage: TSmartImage\n"
                 "    Center = True\n"
                 "    MaintainAspect = False\n"
                 "  end\n"
                 "end\n");
    auto* Loaded = dynamic_cast<TSmartImage*>(Root.FindComponent("AppImage"));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_TRUE(Loaded->Center());
    EXPECT_FALSE(Loaded->MaintainAspect());
    // The form text sets only Center and MaintainAspect, so ParentColor and the width are the
    // values the control has without the text.
    EXPECT_TRUE(Loaded->ParentColor());
    EXPECT_EQ(Loaded->Width(), 105);
}
