/*
 * Tests the elastic form component, which rescales a form and its controls from a design screen to
 * the actual one and again on each resize. The pure rules come first: font rounding, limits in
 * pixels or screen percent, keeping proportions, and the state file's byte layout and validation.
 * Fixtures then place a form on the 800 x 600 test screen. The component works through the form's
 * messages. It converts the design at the first show and hides controls while moving them. It
 * answers WM_GETMINMAXINFO with track limits, paints a background image on WM_ERASEBKGND and
 * writes its state file. Subclasses check label text fitting and background tiling.
 */
#include "controls/ElastFrm.h"
#include "controls/ElasticState.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/GdiCanvas.h"

#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/TabNotBk.h"
#include "platform/classes/core/FormReader.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/gdi/FontFaces.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

#include <cmath>
#include <limits>

namespace {

// Exact halves round down, 10.5 to 10 and 11.5 to 11. Yet 10.6 goes up to 11, so this is not
// truncation.
TEST(ElasticRules, FontSizesRoundAnExactHalfDown)
{
    struct Case {
        double Size;
        int32_t Expected;
    };
    for (const Case& C : {Case{10.5, 10}, Case{10.6, 11}, Case{16.1, 16}, Case{8.0, 8}, Case{11.5, 11}})
        EXPECT_EQ(RoundFontSize(C.Size), C.Expected) << C.Size;
}

// Positive values are pixels and negative ones are percent of the screen size, so -50 of 768 gives
// 384. Zero stays 0. Half of 601 is 300.5, which becomes 300.
TEST(ElasticRules, LimitsArePixelsOrPercentOfTheScreen)
{
    EXPECT_EQ(ResolveLimit(50, 768), 50);
    EXPECT_EQ(ResolveLimit(-50, 768), 384);
    EXPECT_EQ(ResolveLimit(-50, 601), 300) << "half to even";
    EXPECT_EQ(ResolveLimit(0, 768), 0);
}

// Start is 400 x 200. The side that changed by more pixels leads, and the other follows the 2:1
// ratio: 500 x 210 grew by 100 in width, so its height would become 250. At 420 x 220 both sides
// changed by 20, and the width stays 420. Only cx is compared.
TEST(ElasticRules, ProportionsFollowTheSideThatChangedMore)
{
    struct Case {
        SIZE Now;
        SIZE Expected;
    };
    const SIZE Start{400, 200};
    for (const Case& C : {Case{{500, 210}, {500, 250}},  // grown, width more
                          Case{{410, 300}, {600, 300}},  // grown, height more
                          Case{{300, 190}, {300, 150}},  // shrunk, width more
                          Case{{390, 100}, {200, 100}},  // shrunk, height more
                          Case{{420, 220}, {420, 220}}}) // equal changes
        EXPECT_EQ(KeepProportions(Start, C.Now).cx, C.Expected.cx) << C.Now.cx << "x" << C.Now.cy;
    // A zero start size gives no ratio, so the new size comes back unchanged.
    EXPECT_EQ(KeepProportions(SIZE{0, 0}, SIZE{5, 6}).cy, 6) << "no start size: left alone";
}

// A view over the string's bytes; it is valid only while that string lives.
std::span<const uint8_t> Bytes(const std::string& Text)
{
    return {reinterpret_cast<const uint8_t*>(Text.data()), Text.size()};
}

TEST(ElasticStateFile, RoundTripsItsByteLayout)
{
    TElasticState State;
    State.Left = 0.25;
    State.Top = 0.5;
    State.Width = 0.5;
    State.Height = 0.25;
    State.MaximumTrackWidth = -80;
    State.Visible = {true, false, true};
    const std::string Written = WriteElasticState(State);
    // Four bytes for the visibility count, one for the window state, 32 for the four fractions as
    // doubles, a fixed 8, and one byte per visibility flag.
    ASSERT_EQ(Written.size(), 4u + 1 + 32 + 8 + 3);
    // The first four bytes hold the count 3, then comes window state 0 for a normal window.
    EXPECT_EQ(Written.substr(0, 5), std::string("\x03\0\0\0\0", 5));
    // Read back with the expected count of 3, the result equals what was written.
    EXPECT_EQ(ReadElasticState(Bytes(Written), 3), State);

    TElasticState Maximized;
    Maximized.WindowState = ElasticStateMaximized;
    Maximized.Visible = {false};
    EXPECT_EQ(WriteElasticState(Maximized).size(), 4u + 1 + 8 + 1) << "no fractions for a maximized window";
    EXPECT_EQ(ReadElasticState(Bytes(WriteElasticState(Maximized)), 1), Maximized);
}

TEST(ElasticStateFile, RejectsOtherCountsAndShortFiles)
{
    TElasticState State;
    State.Visible = {true, true};
    const std::string Written = WriteElasticState(State);
    // A file with two flags is refused when three are expected.
    EXPECT_FALSE(ReadElasticState(Bytes(Written), 3));
    for (std::size_t Length = 0; Length < Written.size(); ++Length)
        EXPECT_FALSE(ReadElasticState(Bytes(Written.substr(0, Length)), 2)) << Length;
    std::string Odd = Written;
    // Byte 4 holds the window state, and 7 is not a value it knows.
    Odd[4] = 7;
    EXPECT_FALSE(ReadElasticState(Bytes(Odd), 2)) << "unknown window state";
}

TEST(ElasticStateFile, KeepsOnlyPlacementsThatFitTheScreen)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double Left, Top, Width, Height;
        bool Kept;
        double ExpectedLeft, ExpectedTop;
    };
    // Read back with no flags, Left and Top are moved so the window lies on the screen: a Left of
    // 0.9 with Width 0.5 becomes 0.5, and a Top of -0.3 becomes 0. A Width of 0, 1.5 or NaN, or a
    // Height of -1, drops the placement. A NaN Left reads as 0 and the placement is kept.
    for (const Case& C :
         {Case{0.1, 0.2, 0.5, 0.5, true, 0.1, 0.2}, Case{0.9, -0.3, 0.5, 0.5, true, 0.5, 0.0},
          Case{0, 0, 1.0, 1.0, true, 0, 0}, Case{0, 0, 0.0, 0.5, false, 0, 0}, Case{0, 0, 1.5, 0.5, false, 0, 0},
          Case{0, 0, 0.5, -1, false, 0, 0}, Case{NaN, 0, 0.5, 0.5, true, 0, 0}, Case{0, 0, NaN, 0.5, false, 0, 0}}) {
        TElasticState State;
        State.Left = C.Left;
        State.Top = C.Top;
        State.Width = C.Width;
        State.Height = C.Height;
        const auto Read = ReadElasticState(Bytes(WriteElasticState(State)), 0);
        ASSERT_TRUE(Read);
        EXPECT_EQ(HasPlacement(*Read), C.Kept) << C.Width << " " << C.Height;
        if (C.Kept) {
            EXPECT_DOUBLE_EQ(Read->Left, C.ExpectedLeft);
            EXPECT_DOUBLE_EQ(Read->Top, C.ExpectedTop);
        }
    }
}

// A form designed on 1024 x 768, on the test machine's 800 x 600 screen.
class ElastFrmTest : public FormTest {
protected:
    ElastFrmTest()
    {
        // The name appears in the duplicate-component error.
        Form.SetName("JobForm");
        Form.SetBorderStyle(bsSizeable);
        Form.SetBounds(100, 100, 400, 300);
        Label->SetName("Caption");
        Label->SetAutoSize(false);
        // Label and Box start at x = 100, so the first scaling puts them at 78.
        Label->SetBounds(100, 20, 200, 20);
        Label->SetParent(&Form);
        Box->SetName("Box");
        Box->SetBounds(100, 60, 200, 100);
        Box->SetParent(&Form);
    }
    // A design left and top of 100 match the form's bounds, so the first show scales its position
    // from them.
    TElasticForm* Elastic()
    {
        auto* Elastic = new TElasticForm(&Form);
        Elastic->SetDesignFormLeft(100);
        Elastic->SetDesignFormTop(100);
        return Elastic;
    }
    void ShowActive()
    {
        Form.Show();
        Pump();
    }
    // The window that has the focus once the dialog shows, modal or not.
    HWND FocusWhenShown(TForm& Dialog, bool Modal)
    {
        // Not modal: show, pump and read the focus. Modal: ShowModal does not return until the
        // dialog closes, so a scripted action records the focus once the dialog shows and then
        // cancels it.
        HWND Focused = 0;
        if (!Modal) {
            Dialog.Show();
            Pump();
            return GetFocus();
        }
        user.Work("TForm", "", [&](TCustomForm& Shown) {
            Focused = GetFocus();
            Shown.SetModalResult(mrCancel);
        });
        Dialog.ShowModal();
        return Focused;
    }

    TForm Form{nullptr};
    TLabel* Label = new TLabel(&Form);
    TTestBox* Box = new TTestBox(&Form);
};

TEST_F(ElastFrmTest, OwnerMustBeAFormWithoutAnotherOne)
{
    TComponent Module(nullptr);
    try {
        TElasticForm Wrong(&Module);
        FAIL();
    } catch (const EComponentError& E) {
        EXPECT_EQ(E.Message(), "Owner of TElasticForm component must be a form");
    }
    Elastic();
    try {
        Elastic();
        FAIL();
    } catch (const EComponentError& E) {
        EXPECT_EQ(E.Message(), "A TElasticForm component already exists in JobForm");
    }
    // The form holds Label, Box and the accepted component, so the count is 3.
    EXPECT_EQ(Form.ComponentCount(), 3) << "the refused one is gone";
}

TEST_F(ElastFrmTest, FirstShowConvertsTheDesignToTheScreen)
{
    TElasticForm* E = Elastic();
    ShowActive();
    // The 1024-wide design screen scales by 800 / 1024 = 0.78125. 100 becomes 78 and 300 becomes
    // 234.375, which rounds to 234.
    EXPECT_EQ(E->Placement(), (RECT{78, 78, 78 + 312, 78 + 234})) << "312.5 rounds to even";
    EXPECT_EQ(Form.Left(), 78);
    EXPECT_EQ(Form.Width(), 312);
    ASSERT_EQ(E->ManagedControls().size(), 2u);
    EXPECT_EQ(E->Frame(1).Left, 78) << "Round(100 x 0.78125)";
    EXPECT_TRUE(Label->Visible()) << "visibility comes back after the first rescale";
}

// A dialog whose stored form names its active control and an elastic form.
TEST_F(ElastFrmTest, TheActiveControlKeepsTheFocusThroughTheFirstRescale)
{
    TForm Dialog(nullptr);
    // The design screen equals the 800 x 600 test screen, so nothing changes size, yet the
    // controls are still hidden until the first rescale.
    ReadFormText(&Dialog, R"(object Dialog: TForm
  ActiveControl = OkButton
  BorderStyle = bsDialog
  ClientHeight = 200
  ClientWidth = 300
  object OkButton: TButton
    Left = 100
    Top = 150
    Width = 75
    Height = 25
    Caption = 'OK'
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 800
    DesignScreenHeight = 600
  end
end
)");
    EXPECT_EQ(FocusWhenShown(Dialog, true), Dialog.ActiveControl()->Handle())
        << "hidden while the dialog was activated, focused again when shown";
}

// A form whose stored form names no active control: its show would focus the
// first control in tab order, but its controls are hidden then, until the
// first rescale. Shown modal or not, that control has the focus once shown.
TEST_F(ElastFrmTest, WithoutAnActiveControlTheFirstInTabOrderTakesTheFocus)
{
    const char* Text = R"(object Dialog: TForm
  BorderStyle = bsDialog
  ClientHeight = 200
  ClientWidth = 300
  object Later: TButton
    Left = 100
    Top = 150
    Width = 75
    Height = 25
    TabOrder = 1
  end
  object First: TEdit
    Left = 10
    Top = 10
    Width = 75
    Height = 21
    TabOrder = 0
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 800
    DesignScreenHeight = 600
  end
end
)";
    // Shown either way, the dialog must end with First focused: it has the lower tab order, though
    // it is declared after Later.
    for (const bool Modal : {true, false}) {
        SCOPED_TRACE(Modal ? "ShowModal" : "Show");
        TForm Dialog(nullptr);
        ReadFormText(&Dialog, Text);
        const HWND Focused = FocusWhenShown(Dialog, Modal);
        auto* First = static_cast<TWinControl*>(Dialog.FindComponent("First"));
        EXPECT_EQ(Dialog.ActiveControl(), First);
        EXPECT_EQ(Focused, First->Handle());
    }
}

TEST_F(ElastFrmTest, PlacementPastTheScreenIsCentred)
{
    TElasticForm* E = Elastic();
    E->SetDesignFormLeft(900);
    E->SetDesignFormTop(-40);
    ShowActive();
    // Scaled, 900 lies past the right edge, so the 312-wide form is centred at (800 - 312) / 2 =
    // 244, and the top of -40 becomes 0.
    EXPECT_EQ(E->Placement().left, (800 - 312) / 2);
    EXPECT_EQ(E->Placement().top, 0);
}

TEST_F(ElastFrmTest, ControlsFollowTheClientAreaUnlessSuspended)
{
    TElasticForm* E = Elastic();
    ShowActive();
    const RECT Before = Box->BoundsRect();
    const int32_t Width = Form.ClientWidth();
    Form.SetClientWidth(Width * 2);
    Pump();
    // Doubling the client width doubles Box's left and width.
    EXPECT_EQ(Box->Left(), Before.left * 2);
    EXPECT_EQ(Box->Width(), (Before.right - Before.left) * 2);
    EXPECT_EQ(Box->Top(), Before.top) << "the height did not change";

    E->DisableScaling();
    Form.SetClientWidth(Width);
    Pump();
    EXPECT_EQ(Box->Left(), Before.left * 2) << "suspended: nothing moves";
    // Setting the same width again would not resize. Going through Width + 1 gives a real resize,
    // and Box returns to Before because positions come from the reference layout, not from where
    // the controls stand.
    E->EnableScaling();
    Form.SetClientWidth(Width + 1);
    Form.SetClientWidth(Width);
    Pump();
    EXPECT_EQ(Box->BoundsRect(), Before);
}

TEST_F(ElastFrmTest, FontFollowsTheSmallerOfTheTwoRatios)
{
    // The reference client 290 x 76 in a sizeable frame (8 pixels wide
    // around it), the font's reference size 8; the client doubled (the test
    // screen is too small for 581 x 152 doubled) gives the ratios 16.2 from
    // the outer width and 18.7 from the outer height: the smaller counts.
    TElasticForm* E = Elastic();
    ShowActive();
    Form.SetClientWidth(290);
    Form.SetClientHeight(76);
    ASSERT_EQ(Form.Width() - Form.ClientWidth(), 8);
    TFont Eight;
    Eight.SetSize(8);
    E->SetFont(&Eight);
    // The current 290 x 76 client and the 8-point font become the reference for later scaling.
    E->UpdateDesignSize();
    Form.SetClientWidth(580);
    Form.SetClientHeight(152);
    Pump();
    // The smaller ratio, 16.2, rounds to 16.
    EXPECT_EQ(E->Font()->Size(), 16);
    EXPECT_EQ(Form.Font()->Size(), 16) << "the form's font follows";
}

TEST_F(ElastFrmTest, ANotebooksTabsScaleWithTheRest)
{
    auto* Notebook = new TTabbedNotebook(&Form);
    Notebook->SetName("Steps");
    Notebook->SetBounds(10, 170, 200, 100);
    // The tab font and the label font both start at 10, so equal scaling keeps them equal.
    Notebook->TabFont()->SetSize(10);
    Notebook->SetParent(&Form);
    Label->SetParentFont(false);
    Label->Font()->SetSize(10);
    Elastic();
    ShowActive();
    const int32_t Shown = Label->Font()->Size();
    EXPECT_EQ(Notebook->TabFont()->Size(), Shown) << "scaled to the screen like the label";
    Form.SetClientWidth(Form.ClientWidth() * 2);
    Form.SetClientHeight(Form.ClientHeight() * 2);
    Pump();
    ASSERT_GT(Label->Font()->Size(), Shown);
    EXPECT_EQ(Notebook->TabFont()->Size(), Label->Font()->Size());
}

TEST_F(ElastFrmTest, UpdateDesignSizeKeepsControlsWhereTheyAre)
{
    // A job window's Details toggle: resize with scaling off, take the new
    // layout as the reference, then a rescale must not move anything.
    TElasticForm* E = Elastic();
    ShowActive();
    E->DisableScaling();
    Form.SetClientHeight(Form.ClientHeight() + 100);
    Box->SetTop(Box->Top() + 50);
    E->EnableScaling();
    E->UpdateDesignSize();
    const RECT Before = Box->BoundsRect();
    // Three resizes in a row, so any drift from the new reference would build up.
    for (int Toggle = 0; Toggle < 3; ++Toggle) {
        Form.SetClientWidth(Form.ClientWidth() + 1);
        Form.SetClientWidth(Form.ClientWidth() - 1);
        Pump();
    }
    EXPECT_EQ(Box->BoundsRect(), Before);
}

TEST_F(ElastFrmTest, TwoFormsKeepTheirOwnMaximizedState)
{
    TElasticForm* E = Elastic();
    TForm Other(nullptr);
    auto* OtherElastic = new TElasticForm(&Other);
    ShowActive();
    Other.Show();
    Pump();
    // Other is maximized, yet this form's component must still rescale on a resize.
    Other.SetWindowState(wsMaximized);
    Pump();
    const RECT Before = Box->BoundsRect();
    Form.SetClientWidth(Form.ClientWidth() + 40);
    Pump();
    EXPECT_NE(Box->BoundsRect(), Before) << "this form still rescales";
    (void)E;
    (void)OtherElastic;
}

TEST_F(ElastFrmTest, MinimumTrackLimitsReachTheWindow)
{
    struct Case {
        int32_t Limit;
        LONG Expected;
    };
    // 50 is in pixels; -50 is half the 600-pixel screen height, which is 300.
    for (const Case& C : {Case{50, 50}, Case{-50, 300}}) {
        TForm Each(nullptr);
        auto* E = new TElasticForm(&Each);
        E->SetMinimumTrackHeight(C.Limit);
        Each.Show();
        Pump();
        MINMAXINFO Info{};
        // The 7 is a marker the component must overwrite.
        Info.ptMinTrackSize.y = 7;
        // Wraps Info's address for use as the message's LPARAM.
        ScopedPointerParam Param(&Info);
        SendMessageA(Each.Handle(), WM_GETMINMAXINFO, 0, Param.Value());
        EXPECT_EQ(Info.ptMinTrackSize.y, C.Expected);
    }
}

// A form that keeps its own placement hands it over as the state file would.
TEST_F(ElastFrmTest, AGivenPlacementPlacesAndSizesTheFirstShow)
{
    TElasticForm* E = Elastic();
    E->SetStoredPlacement(0.25, 0.1, 0.6, 0.4);
    ShowActive();
    // Left 0.25 x 800 = 200, top 0.1 x 600 = 60, width 0.6 x 800 = 480 and height 0.4 x 600 = 240.
    EXPECT_EQ(Form.BoundsRect(), (RECT{200, 60, 680, 300})) << "fractions of the 800 x 600 screen";
    EXPECT_TRUE(Label->Visible());
}

TEST_F(ElastFrmTest, StateFileRemembersPlacementAndVisibility)
{
    const std::string File = "C:\\WINDOWS\\JOB.ELF";
    {
        TForm First(nullptr);
        First.SetBounds(100, 100, 400, 300);
        auto* Hidden = new TTestBox(&First);
        Hidden->SetName("Hidden");
        Hidden->SetParent(&First);
        auto* E = new TElasticForm(&First);
        // This form writes the state file, and the next form reads it from the same path.
        E->SetElFrmIniFile(File);
        First.Show();
        Pump();
        // A hidden control and a moved window, both of which should come back.
        Hidden->Hide();
        First.SetBounds(200, 150, 400, 300);
        Pump();
    }
    ASSERT_TRUE(FileExists(File));
    TForm Second(nullptr);
    Second.SetBounds(100, 100, 400, 300);
    auto* Hidden = new TTestBox(&Second);
    Hidden->SetName("Hidden");
    Hidden->SetParent(&Second);
    auto* E = new TElasticForm(&Second);
    E->SetElFrmIniFile(File);
    Second.Show();
    Pump();
    // The flag for Hidden and the position are restored; the position is kept as fractions of the
    // screen, 200 / 800 and 150 / 600, so it comes back exactly on a form of the same size.
    EXPECT_FALSE(Hidden->Visible());
    EXPECT_EQ(Second.Left(), 200);
    EXPECT_EQ(Second.Top(), 150);
}

TEST_F(ElastFrmTest, FreedControlsAndImageLeaveTheComponent)
{
    TElasticForm* E = Elastic();
    auto* Image = new TImage(&Form);
    E->SetBkGrndImage(Image);
    // Taken as the background image, the control itself is hidden.
    EXPECT_FALSE(Image->Visible());
    ShowActive();
    ASSERT_EQ(E->ManagedControls().size(), 2u);
    // Freeing them removes them from the component: BkGrndImage becomes null and one managed
    // control is left.
    delete Box;
    delete Image;
    EXPECT_EQ(E->BkGrndImage(), nullptr);
    EXPECT_EQ(E->ManagedControls().size(), 1u);
    // A resize after the deletes must scale only the remaining control.
    Form.SetClientWidth(Form.ClientWidth() + 10);
    Pump();
}

// Labels in the test font (8 x 16 cells) on a form whose fonts stay as they
// are, so the text sizes are exact.
class ElastFrmLabelTest : public ElastFrmTest {
protected:
    ElastFrmLabelTest() { Label->SetName(""); }
    // AutoSize is turned off before the caption and bounds so the given bounds hold. It is set as
    // requested only after the alignment.
    TLabel* AddLabel(const char* Name, const char* Caption, bool AutoSize, bool WordWrap, TAlign Align, RECT Bounds)
    {
        auto* Added = new TLabel(&Form);
        Added->SetName(Name);
        Added->Font()->SetName(detail::TestFontName);
        Added->Font()->SetHeight(-16);
        Added->SetParentFont(false);
        Added->SetAutoSize(false);
        Added->SetWordWrap(WordWrap);
        Added->SetCaption(Caption);
        Added->SetBoundsRect(Bounds);
        Added->SetAlign(Align);
        Added->SetAutoSize(AutoSize);
        Added->SetParent(&Form);
        return Added;
    }
    void ShowUnscaled()
    {
        TElasticForm* E = Elastic();
        // Fonts stay as designed and the design screen equals the test screen, so scaling changes
        // no sizes and only the text fitting acts.
        E->SetElasticFont(false);
        E->SetDesignScreenWidth(800);
        E->SetDesignScreenHeight(600);
        ShowActive();
    }
};

TEST_F(ElastFrmLabelTest, LabelsGrowToTheirText)
{
    struct Case {
        const char* Name;
        bool AutoSize;
        bool WordWrap;
        TAlign Align;
        RECT Bounds;
        SIZE Expected;
    };
    // "Twelve chars" is 96 x 16 pixels.
    const Case Cases[] = {
        {"Narrow", false, false, alNone, {10, 10, 72, 15}, {97, 16}},   // text width + 1, text height
        {"Wide", false, false, alNone, {10, 40, 210, 80}, {200, 40}},   // room enough: unchanged
        {"Fitted", true, false, alNone, {10, 90, 20, 95}, {96, 16}},    // AutoSize fits exactly
        {"Wrapped", false, true, alNone, {10, 110, 58, 115}, {48, 32}}, // two lines within 48
        {"Left", false, false, alLeft, {0, 0, 20, 5}, {97, 0}},         // aligned left: width only
    };
    // Wrapped's 48 pixels hold six characters a line, so the text takes two lines of 16. Heights
    // are compared only for unaligned labels.
    std::vector<TLabel*> Labels;
    for (const Case& C : Cases)
        Labels.push_back(AddLabel(C.Name, "Twelve chars", C.AutoSize, C.WordWrap, C.Align, C.Bounds));
    ShowUnscaled();
    for (std::size_t I = 0; I < Labels.size(); ++I) {
        EXPECT_EQ(Labels[I]->Width(), Cases[I].Expected.cx) << Cases[I].Name;
        if (Cases[I].Align == alNone) {
            EXPECT_EQ(Labels[I]->Height(), Cases[I].Expected.cy) << Cases[I].Name;
        }
    }
}

TEST_F(ElastFrmLabelTest, ControlsThatFitThemselvesFitAgain)
{
    auto* Image = new TImage(&Form);
    Image->SetName("Picture");
    Image->Picture()->Bitmap()->SetSize(30, 20);
    Image->SetAutoSize(true);
    Image->SetParent(&Form);
    auto* Text = new TStaticText(&Form);
    Text->SetName("Note");
    Text->Font()->SetName(detail::TestFontName);
    Text->Font()->SetHeight(-16);
    Text->SetParentFont(false);
    Text->SetCaption("Four");
    Text->SetParent(&Form);
    // The static text's size before any scaling, which it must have again afterwards.
    const SIZE TextSize{Text->Width(), Text->Height()};
    ShowUnscaled();
    // Doubling the client width would double the other controls, but these refit to their content.
    Form.SetClientWidth(Form.ClientWidth() * 2);
    Pump();
    EXPECT_EQ(Image->Width(), 30) << "a picture's size, not twice it";
    EXPECT_EQ(Image->Height(), 20);
    EXPECT_EQ(Text->Width(), TextSize.cx) << "the text's size";
    EXPECT_EQ(Text->Height(), TextSize.cy);
}

// While the controls are moved, none of them is shown: a rescale is not
// painted control by control.
TEST_F(ElastFrmTest, ControlsAreHiddenWhileTheyMove)
{
    auto* Panel = new TPanel(&Form);
    Panel->SetName("Panel");
    Panel->SetBounds(10, 200, 100, 40);
    Panel->SetParent(&Form);
    Elastic();
    ShowActive();
    bool SeenWhileMoving = false;
    // OnResize runs while the panel is being moved, so any moment it is visible then is recorded.
    Panel->OnResize = [&](TObject*) { SeenWhileMoving = SeenWhileMoving || Panel->Visible(); };
    Form.SetClientWidth(Form.ClientWidth() + 30);
    Pump();
    EXPECT_FALSE(SeenWhileMoving);
    EXPECT_TRUE(Panel->Visible()) << "shown again afterwards";
    // Hidden by the program between rescales, Label must not be shown again by the next one.
    Label->Hide();
    Form.SetClientWidth(Form.ClientWidth() + 30);
    Pump();
    EXPECT_FALSE(Label->Visible()) << "a control hidden by the program stays hidden";
}

// The stored size waits for the first show; until then the form is at the
// placement the design gives, so the first scaling starts from it.
TEST_F(ElastFrmTest, StoredSizeComesAtTheFirstShow)
{
    TElasticForm* E = Elastic();
    Pump();
    E->SetStoredPlacement(0.25, 0.1, 0.6, 0.4);
    // Before the first show this call only moves the form: the stored left and top of 200 and 60
    // are used, with the design's 312 x 234.
    Form.SetBounds(200, 60, 480, 240);
    EXPECT_EQ(Form.BoundsRect(), (RECT{200, 60, 200 + 312, 60 + 234})) << "the stored position, the design's size";
    ShowActive();
    EXPECT_EQ(Form.BoundsRect(), (RECT{200, 60, 680, 300}));
    // The ratio of the shown client width to the design client width of 312 - 8 = 304. Box's
    // converted left of 78 scales by it.
    const double XR = double(Form.ClientWidth()) / (312 - 8);
    EXPECT_EQ(Box->Left(), int32_t(std::nearbyint(78 * XR))) << "the controls scaled with the window";
}

// A form laid out for more pixels per inch is not scaled by the form as well.
TEST_F(ElastFrmTest, TheFormsOwnScalingIsOff)
{
    TForm Dialog(nullptr);
    ReadFormText(&Dialog, R"(object Dialog: TForm
  Left = 100
  Top = 100
  ClientHeight = 200
  ClientWidth = 300
  PixelsPerInch = 120
  object OkButton: TButton
    Left = 100
    Top = 150
    Width = 75
    Height = 25
  end
  object ElasticForm1: TElasticForm
    DesignScreenWidth = 800
    DesignScreenHeight = 600
  end
end
)");
    // 300 and 100 are the stored values, so a PixelsPerInch of 120 did not rescale the form.
    EXPECT_EQ(Dialog.ClientWidth(), 300);
    EXPECT_EQ(dynamic_cast<TControl&>(*Dialog.FindComponent("OkButton")).Left(), 100);
}

TEST_F(ElastFrmTest, ADragKeepsTheProportionsAtItsEnd)
{
    TElasticForm* E = Elastic();
    E->SetMaintainProportions(true);
    ShowActive();
    const SIZE Start{Form.Width(), Form.Height()};
    // Mimics a drag on the right edge: start, a sizing step, the new size, then the end, where the
    // proportions are applied.
    SendMessageA(Form.Handle(), WM_ENTERSIZEMOVE, 0, 0);
    SendMessageA(Form.Handle(), WM_SIZING, WMSZ_RIGHT, 0);
    Form.SetBounds(Form.Left(), Form.Top(), Start.cx + 100, Start.cy + 10);
    SendMessageA(Form.Handle(), WM_EXITSIZEMOVE, 0, 0);
    Pump();
    EXPECT_EQ(Form.Width(), Start.cx + 100) << "the width grew more and stays";
    // The width grew by 100 against 10 for the height, so the height follows the start ratio.
    EXPECT_EQ(Form.Height(), int32_t(std::nearbyint(double(Start.cx + 100) * Start.cy / Start.cx)));
}

TEST_F(ElastFrmTest, KeptProportionsLimitTheMaximizedSize)
{
    struct Case {
        RECT Bounds;
        POINT MaxSize;
        POINT MaxPosition;
    };
    // The placement on the 800 x 600 screen: wider than the screen's 4:3,
    // its height follows the screen's width; taller, its width the height.
    // The other dimension keeps the platform's value (0 here).
    for (const Case& C : {Case{{0, 0, 400, 100}, {0, 200}, {0, 200}}, Case{{0, 0, 200, 400}, {300, 0}, {250, 0}}}) {
        // 400 x 100 is 4:1, wider than 4:3, so the full 800 width gives a height of 200, centred
        // at (600 - 200) / 2 = 200. 200 x 400 is taller, so the 600 height gives a width of 300,
        // centred at (800 - 300) / 2 = 250.
        TForm Each(nullptr);
        Each.SetPosition(poScreenCenter);
        auto* E = new TElasticForm(&Each);
        E->SetDesignScreenWidth(800);
        E->SetDesignScreenHeight(600);
        E->SetDesignFormWidth(C.Bounds.right);
        E->SetDesignFormHeight(C.Bounds.bottom);
        E->SetMaintainProportions(true);
        Each.Show();
        Pump();
        MINMAXINFO Info{};
        ScopedPointerParam Param(&Info);
        SendMessageA(Each.Handle(), WM_GETMINMAXINFO, 0, Param.Value());
        EXPECT_EQ(Info.ptMaxSize.x, C.MaxSize.x) << C.Bounds.right;
        EXPECT_EQ(Info.ptMaxSize.y, C.MaxSize.y) << C.Bounds.right;
        EXPECT_EQ(Info.ptMaxPosition.x, C.MaxPosition.x) << C.Bounds.right;
        EXPECT_EQ(Info.ptMaxPosition.y, C.MaxPosition.y) << C.Bounds.right;
    }
}

TEST_F(ElastFrmTest, AMaximizedFormStoresItsLimitsAsPercentages)
{
    const std::string File = "C:\\WINDOWS\\MAX.ELF";
    TElasticForm* E = Elastic();
    E->SetElFrmIniFile(File);
    ShowActive();
    Form.SetWindowState(wsMaximized);
    Pump();
    std::string Bytes;
    // MaxElasticStateSize caps the read, and a result of 0 means it succeeded.
    ASSERT_EQ(ReadWholeFile(HostPathOf(File), MaxElasticStateSize, Bytes), 0);
    // Two flags, one for each of Label and Box.
    const auto State = ReadElasticState(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size()), 2);
    ASSERT_TRUE(State);
    EXPECT_EQ(State->WindowState, ElasticStateMaximized);
    EXPECT_EQ(State->MaximumTrackWidth, 0) << "the maximized window covers the screen: no limit";
    EXPECT_EQ(State->MaximumTrackHeight, 0);
}

TEST_F(ElastFrmTest, ANegativeLeftBecomesZero)
{
    TElasticForm* E = Elastic();
    E->SetDesignFormLeft(-100);
    E->SetDesignFormTop(-5);
    ShowActive();
    // -100 and -5 scale to negative positions, which are moved to 0.
    EXPECT_EQ(E->Placement().left, 0);
    EXPECT_EQ(E->Placement().top, 0);
    EXPECT_EQ(Form.Left(), 0);
}

// A picture from rows of the canvas legend's letters.
void DrawPicture(TImage* Image, const std::vector<std::string>& Rows)
{
    // Colours.at throws for a letter not in the map, and every row must be as long as the first.
    const std::map<char, TColor> Colours{{'r', clRed}, {'g', clLime}, {'b', clBlue}, {'y', clYellow}};
    TBitmap* Bitmap = Image->Picture()->Bitmap();
    // Sized from the first row's length and the number of rows.
    Bitmap->SetSize(int32_t(Rows[0].size()), int32_t(Rows.size()));
    for (std::size_t Y = 0; Y < Rows.size(); ++Y)
        for (std::size_t X = 0; X < Rows[Y].size(); ++X)
            Bitmap->Canvas()->SetPixels(int32_t(X), int32_t(Y), Colours.at(Rows[Y][X]));
}

class ElastFrmBackgroundTest : public ElastFrmTest {
protected:
    // The form's client area after a WM_ERASEBKGND, as rows of letters.
    std::vector<std::string> Erased()
    {
        TGdiCanvas Canvas(Form.ClientWidth(), Form.ClientHeight());
        // Filled white first, so any pixel the erase misses stays apart from the picture's
        // colours.
        Canvas.Fill(RGB(255, 255, 255));
        // A return of 1 says the component erased the background itself.
        EXPECT_EQ(SendMessageA(Form.Handle(), WM_ERASEBKGND, WPARAM(Canvas.Dc()), 0), 1);
        return Canvas.Rows();
    }

    TElasticForm* E = Elastic();
    TImage* Image = new TImage(&Form);
};

TEST_F(ElastFrmBackgroundTest, PictureIsTiledWithEachTileOverlappingTheLastByAPixel)
{
    // Tiles step by 2 pixels over a 3-pixel picture, so each tile's last column and row are drawn
    // over by the next tile. The rows read r g r g r, and the blue column and row never show.
    DrawPicture(Image, {"rgb", "gyb", "bbb"});
    E->SetBkGrndImage(Image);
    ShowActive();
    const std::vector<std::string> Rows = Erased();
    const std::vector<std::string> Corner{"rgrgr", "gygyg", "rgrgr", "gygyg"};
    for (std::size_t Y = 0; Y < Corner.size(); ++Y)
        EXPECT_EQ(Rows[Y].substr(0, 5), Corner[Y]) << "row " << Y;
    for (const std::string& Row : Rows)
        EXPECT_EQ(Row.find('.'), std::string::npos) << "the whole client area is covered";
}

TEST_F(ElastFrmBackgroundTest, ClientAlignedPictureIsStretchedOverTheForm)
{
    DrawPicture(Image, {"rg", "by"});
    Image->SetAlign(alClient);
    E->SetBkGrndImage(Image);
    ShowActive();
    const std::vector<std::string> Rows = Erased();
    const std::size_t W = Rows[0].size();
    const std::size_t H = Rows.size();
    // Each picture pixel covers a quarter of the client: the top row is red then lime, split at W
    // / 2, and the bottom row is blue then yellow.
    EXPECT_EQ(Rows[0], std::string(W / 2, 'r') + std::string(W - W / 2, 'g'));
    EXPECT_EQ(Rows[H - 1], std::string(W / 2, 'b') + std::string(W - W / 2, 'y'));
    EXPECT_EQ(Rows[H / 2 - 1][0], 'r');
    EXPECT_EQ(Rows[H / 2 + 1][0], 'b');
}

TEST_F(ElastFrmBackgroundTest, WithoutAPictureTheFormErasesAsUsual)
{
    // The image has no picture, so the component leaves the erasing to the form.
    E->SetBkGrndImage(Image);
    ShowActive();
    TGdiCanvas Canvas(4, 4);
    Canvas.Fill(RGB(255, 0, 0));
    SendMessageA(Form.Handle(), WM_ERASEBKGND, WPARAM(Canvas.Dc()), 0);
    EXPECT_NE(Canvas.Rows()[0][0], 'r') << "the form's own colour";
}

// A form maximized before its first show, after a request that found it
// normal: it is scaled at once and comes back as a normal window covering
// the screen.
TEST_F(ElastFrmTest, MaximizingBeforeTheFirstScalingCoversTheScreen)
{
    TElasticForm* E = Elastic();
    auto Request = [&] {
        MINMAXINFO Info{};
        ScopedPointerParam Param(&Info);
        SendMessageA(Form.Handle(), WM_GETMINMAXINFO, 0, Param.Value());
    };
    // While the form is normal the request is only recorded. Nothing is scaled yet, so the frame
    // still has its design left of 100.
    Request();
    EXPECT_EQ(E->Frame(1).Left, 100) << "a normal form only notes it";
    Form.SetWindowState(wsMaximized);
    // Maximized before any show, the next request scales at once, taking 100 to 78.
    Request();
    EXPECT_EQ(E->Frame(1).Left, 78) << "scaled";
    EXPECT_EQ(Form.WindowState(), wsNormal);
    ShowActive();
    EXPECT_EQ(Form.BoundsRect(), (RECT{0, 0, 800, 600}));
}

} // namespace
