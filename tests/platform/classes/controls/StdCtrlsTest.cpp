/*
 * Tests the standard controls on the ControlsTest fixture's Form: buttons, check boxes, radio
 * buttons, labels, group boxes and static text. Looks are checked by capturing a window and
 * reading pixel rows or columns as PixelRow letters; behaviour by keys, posted messages and mouse
 * messages sent to the control. Table-driven tests add fresh controls per case, check them, delete
 * them and give the focus back to Form.Box, so each case starts from the same focus and capture.
 * Form-file tests read text into a new TForm and look up the components by name.
 */
#include "tests/platform/classes/controls/ControlTestSupport.h"

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/FormReader.h"
#include "platform/win/gdi/FontFaces.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/WindowPlacement.h"

class StdCtrlsTest : public ControlsTest {};

TEST_F(StdCtrlsTest, ButtonLooksInEachState)
{
    struct Case {
        const char* State;
        std::function<void(TButton&)> Set;
        // Rows 0, 1 and 4 from the left edge, and the bottom row.
        const char* Top;
        const char* Second;
        const char* Fifth;
        const char* Bottom;
    };
    // The default and focused states add a black outer frame, pressing turns the inner edge to
    // shadow, and focus dots (I) start at x 4 of row 4; a disabled button keeps the normal frame.
    const Case Cases[] = {
        {"normal", [](TButton&) {}, "LLLLLLLL", "LWWWWWWW", "LWFFFFFF", "KKKKKKKK"},
        {"default", [](TButton& B) { B.SetDefault(true); }, "KKKKKKKK", "KLLLLLLL", "KLWFFFFF", "KKKKKKKK"},
        {"focused", [](TButton& B) { B.SetFocus(); }, "KKKKKKKK", "KLLLLLLL", "KLWFIFIF", "KKKKKKKK"},
        {"pressed", [](TButton& B) { B.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); }, "KKKKKKKK", "KSSSSSSS",
         "KSFFIFIF", "KKKKKKKK"},
        {"disabled", [](TButton& B) { B.SetEnabled(false); }, "LLLLLLLL", "LWWWWWWW", "LWFFFFFF", "KKKKKKKK"},
    };
    for (const Case& C : Cases) {
        auto* Button = Form.Add<TButton>(100, 10, "OK");
        C.Set(*Button);
        Pump();
        detail::TSurface Capture = detail::CaptureWindow(Button->Handle());
        EXPECT_EQ(PixelRow(Capture, 0, 0, 8), C.Top) << C.State;
        EXPECT_EQ(PixelRow(Capture, 1, 0, 8), C.Second) << C.State;
        EXPECT_EQ(PixelRow(Capture, 4, 0, 8), C.Fifth) << C.State;
        EXPECT_EQ(PixelRow(Capture, 24, 0, 8), C.Bottom) << C.State;
        // The pressed case's mouse-down captured the mouse; releasing it keeps later cases clear
        // of it.
        ReleaseCapture();
        delete Button;
        // Deleting the focused button would leave the focus undefined for the next case.
        Form.Box->SetFocus();
        Pump();
    }
}

TEST_F(StdCtrlsTest, DisabledButtonTextIsEmbossed)
{
    auto* Button = Form.Add<TButton>(100, 10, "OK");
    auto TextLetters = [&] {
        detail::TSurface Capture = detail::CaptureWindow(Button->Handle());
        std::string Letters;
        // Rows 6 to 18 and columns 6 to 68 lie inside the frame, where only face and text show.
        for (int32_t Y = 6; Y < 19; ++Y)
            Letters += PixelRow(Capture, Y, 6, 69);
        return Letters;
    };
    const std::string Enabled = TextLetters();
    EXPECT_NE(Enabled.find('K'), std::string::npos);
    EXPECT_EQ(Enabled.find('W'), std::string::npos);
    Button->SetEnabled(false);
    const std::string Disabled = TextLetters();
    EXPECT_EQ(Disabled.find('K'), std::string::npos);
    // Disabled text is drawn in white and shadow grey, with no black.
    EXPECT_NE(Disabled.find('W'), std::string::npos);
    EXPECT_NE(Disabled.find('S'), std::string::npos);
}

TEST_F(StdCtrlsTest, SpaceClicksTheFocusedButtonOnRelease)
{
    auto* Button = Form.Add<TButton>(100, 10, "OK");
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    Button->SetFocus();
    Key(VK_SPACE, true);
    EXPECT_TRUE(Button->Pressed());
    EXPECT_EQ(Clicks, 0);
    // The click comes on the release, not the press.
    Key(VK_SPACE, false);
    EXPECT_FALSE(Button->Pressed());
    EXPECT_EQ(Clicks, 1);
}

TEST_F(StdCtrlsTest, EnterAndEscapeClickTheRightButton)
{
    struct Case {
        const char* Name;
        bool FocusOther; // the focus on the second button rather than the box
        WORD Key;
        const char* Clicked;
    };
    // Enter clicks the focused button, else the default; Escape clicks Cancel wherever the focus
    // is.
    const Case Cases[] = {
        {"enter, box focused", false, VK_RETURN, "Default"},
        {"enter, other button focused", true, VK_RETURN, "Other"},
        {"escape, box focused", false, VK_ESCAPE, "Cancel"},
        {"escape, other button focused", true, VK_ESCAPE, "Cancel"},
    };
    for (const Case& C : Cases) {
        std::string Clicked;
        auto* Default = Form.Add<TButton>(100, 10, "Default");
        auto* Cancel = Form.Add<TButton>(100, 40, "Cancel");
        auto* Other = Form.Add<TButton>(100, 70, "Other");
        Default->SetDefault(true);
        Cancel->SetCancel(true);
        for (TButton* B : {Default, Cancel, Other})
            B->OnClick = [&Clicked](TObject* Sender) { Clicked = static_cast<TButton*>(Sender)->Caption(); };
        if (C.FocusOther)
            Other->SetFocus();
        Tap(C.Key);
        EXPECT_EQ(Clicked, C.Clicked) << C.Name;
        delete Default;
        delete Cancel;
        delete Other;
        Form.Box->SetFocus();
        Pump();
    }
}

TEST_F(StdCtrlsTest, MouseReleasedOutsideTheButtonDoesNotClick)
{
    auto* Button = Form.Add<TButton>(100, 10, "OK");
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    Button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(Button->Pressed());
    EXPECT_TRUE(Button->Focused());
    // Moving outside the button while held lifts it.
    Button->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 5));
    EXPECT_FALSE(Button->Pressed());
    Button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(90, 5));
    EXPECT_EQ(Clicks, 0);
    // The mouse-up ends the capture taken on the press, even outside the button.
    EXPECT_EQ(GetCapture(), HWND(0));

    Button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // A release anywhere inside the button clicks, not only at the press point.
    Button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    EXPECT_EQ(Clicks, 1);
}

TEST_F(StdCtrlsTest, ButtonsComeFromFormFiles)
{
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object Go: TButton\n"
                 "    Left = 8\n"
                 "    Caption = '&Go'\n"
                 "    Default = True\n"
                 "    ModalResult = 1\n"
                 "  end\n"
                 "end\n");
    auto* Go = dynamic_cast<TButton*>(Root.FindComponent("Go"));
    ASSERT_NE(Go, nullptr);
    EXPECT_EQ(Go->Parent(), &Root);
    EXPECT_EQ(Go->Caption(), "&Go");
    EXPECT_TRUE(Go->Default());
    EXPECT_EQ(Go->ModalResult(), mrOk);
    // The file gives no width, so the button keeps 75.
    EXPECT_EQ(Go->Width(), 75);
}

TEST_F(StdCtrlsTest, AutoSizedLabelsFitTheirText)
{
    // The test font: cells 16 pixels high, every character 8 wide.
    struct Case {
        const char* Name;
        const char* Caption;
        TAlignment Alignment;
        bool WordWrap;
        RECT Bounds;
    };
    // Widths are 8 per shown character: "Hello" gives 40; the accelerator ampersand takes no room;
    // "A&&B" shows "A&B", 24; an empty caption still keeps 8. Right alignment keeps the right edge
    // 150, so "Hi" spans 134 to 150; wrapping in the width of 50 gives "one", "two", "three",
    // three lines of 16, 40 wide.
    const Case Cases[] = {
        {"one line", "Hello", taLeftJustify, false, {100, 10, 140, 26}},
        {"empty", "", taLeftJustify, false, {100, 10, 108, 26}},
        {"accelerator", "&Hello", taLeftJustify, false, {100, 10, 140, 26}},
        {"doubled ampersand", "A&&B", taLeftJustify, false, {100, 10, 124, 26}},
        {"right edge kept", "Hi", taRightJustify, false, {134, 10, 150, 26}},
        {"wrapped in its width", "one two three", taLeftJustify, true, {100, 10, 140, 58}},
    };
    for (const Case& C : Cases) {
        TLabel Label(nullptr);
        Label.Font()->SetName(detail::TestFontName);
        Label.Font()->SetHeight(-16);
        Label.SetBounds(100, 10, 50, 20);
        Label.SetAlignment(C.Alignment);
        Label.SetWordWrap(C.WordWrap);
        Label.SetCaption(C.Caption);
        // Parenting comes last, after every setting that affects the size.
        Label.SetParent(&Form);
        EXPECT_EQ(Label.BoundsRect(), C.Bounds) << C.Name;
    }
}

TEST_F(StdCtrlsTest, AnAutoSizedLabelFitsItsTextInANewFont)
{
    TLabel Label(nullptr);
    Label.Font()->SetName(detail::TestFontName);
    Label.Font()->SetHeight(-16);
    Label.SetBounds(100, 10, 50, 20);
    Label.SetCaption("Hello");
    Label.SetParent(&Form);
    Label.Font()->SetHeight(-32);
    // A 32-pixel font doubles the cells: 5 characters of 16 make 80 wide, 32 high.
    EXPECT_EQ(Label.BoundsRect(), (RECT{100, 10, 180, 42}));
}

TEST_F(StdCtrlsTest, LabelAcceleratorFocusesItsControl)
{
    struct Case {
        const char* Name;
        const char* Caption;
        char Key;
        bool ShowAccelChar;
        bool Enabled;
        bool Focuses;
    };
    // Letters match in either case, only the marked letter counts, "&&" marks nothing, and
    // accelerators need ShowAccelChar on and the label enabled.
    const Case Cases[] = {
        {"marked letter", "&Name", 'n', true, true, true},      {"other case", "&name", 'N', true, true, true},
        {"letter not marked", "&Name", 'a', true, true, false}, {"doubled ampersand", "&&Name", 'n', true, true, false},
        {"accelerators off", "&Name", 'n', false, true, false}, {"label disabled", "&Name", 'n', true, false, false},
    };
    for (const Case& C : Cases) {
        auto* Target = Form.Add<TTestBox>(100, 100);
        auto* Label = Form.Add<TLabel>(10, 100, C.Caption);
        Label->SetFocusControl(Target);
        Label->SetShowAccelChar(C.ShowAccelChar);
        Label->SetEnabled(C.Enabled);
        // WM_SYSCHAR to the focused window stands for Alt and the letter.
        PostMessageA(GetFocus(), WM_SYSCHAR, WPARAM(uint8_t(C.Key)), 1);
        Pump();
        EXPECT_EQ(Target->Focused(), C.Focuses) << C.Name;
        delete Target;
        // Deleting the target clears the label's reference to it.
        EXPECT_EQ(Label->FocusControl(), nullptr) << "the reference goes with the control";
        delete Label;
        Form.Box->SetFocus();
        Pump();
    }
}

TEST_F(StdCtrlsTest, ALetterClicksTheControlWithItsAcceleratorUnlessTheFocusTakesCharacters)
{
    auto* Next = Form.Add<TButton>(100, 10, "&Next");
    auto* Loop = Form.Add<TCheckBox>(100, 40, "&Loop");
    auto* Edit = Form.Add<TEdit>(100, 70);
    auto* Plain = Form.Add<TButton>(100, 100, "OK");
    int Clicks = 0;
    Next->OnClick = [&](TObject*) { ++Clicks; };
    struct Case {
        const char* Name;
        TWinControl* Focus;
        WORD Key;
        bool Alt;
        int Clicks;        // of Next
        bool Looped;       // Loop checked
        const char* Typed; // into the edit
    };
    // Without Alt a letter acts as an accelerator when a button or check box has the focus; an
    // edit takes it as typed text, and only Alt makes it an accelerator there.
    const Case Cases[] = {
        {"a button has the focus", Plain, 'N', false, 1, false, ""},
        {"a check box has the focus", Loop, 'N', false, 1, false, ""},
        {"the check box's own letter", Plain, 'L', false, 0, true, ""},
        {"a letter of no control", Plain, 'X', false, 0, false, ""},
        {"an edit takes the letter", Edit, 'N', false, 0, false, "n"},
        {"Alt and the letter from the edit", Edit, 'N', true, 1, false, ""},
    };
    for (const Case& C : Cases) {
        // Reset each case, since cases click Next, toggle Loop or type into Edit.
        Clicks = 0;
        Loop->SetChecked(false);
        Edit->SetText("");
        C.Focus->SetFocus();
        if (C.Alt)
            InjectKey(VK_MENU, true);
        InjectKey(C.Key, true);
        InjectKey(C.Key, false);
        if (C.Alt)
            InjectKey(VK_MENU, false);
        Pump();
        EXPECT_EQ(Clicks, C.Clicks) << C.Name;
        EXPECT_EQ(Loop->Checked(), C.Looped) << C.Name;
        EXPECT_EQ(Edit->Text(), C.Typed) << C.Name;
    }
}

TEST_F(StdCtrlsTest, LabelBackgroundUnlessTransparent)
{
    Form.SetColor(clBtnFace);
    // The caption of two spaces leaves the pixels checked free of text.
    auto* Label = Form.Add<TLabel>(100, 100, "  ");
    Label->SetColor(clWhite);
    detail::TSurface Opaque = detail::CaptureWindow(Form.Handle());
    // Capture coordinates start at the window's outer corner, so the client point is converted to
    // screen and then offset by the window rectangle.
    const POINT Corner = Form.ClientToScreen({101, 101});
    RECT Window;
    GetWindowRect(Form.Handle(), &Window);
    const int32_t X = Corner.x - Window.left;
    const int32_t Y = Corner.y - Window.top;
    EXPECT_EQ(PixelRow(Opaque, Y, X, X + 2), "WW");
    Label->SetTransparent(true);
    detail::TSurface Clear = detail::CaptureWindow(Form.Handle());
    // Transparent, the label shows the form's face colour behind it.
    EXPECT_EQ(PixelRow(Clear, Y, X, X + 2), "FF");
}

TEST_F(StdCtrlsTest, CheckBoxAndRadioButtonLooks)
{
    struct Case {
        const char* State;
        std::function<TButtonControl*(TControlsForm&)> Make;
        // Rows across the mark: its top edge and its middle.
        const char* Edge;
        const char* Middle;
    };
    // Returns a factory, so each case builds its own control when run.
    auto Check = [](TCheckBoxState State, bool Enabled) {
        return [=](TControlsForm& F) {
            auto* Box = F.Add<TCheckBox>(100, 10, "Check");
            Box->SetAllowGrayed(true);
            Box->SetState(State);
            Box->SetEnabled(Enabled);
            return Box;
        };
    };
    auto Radio = [](bool Checked, bool Enabled) {
        return [=](TControlsForm& F) {
            auto* Button = F.Add<TRadioButton>(100, 10, "Radio");
            Button->SetChecked(Checked);
            Button->SetEnabled(Enabled);
            return Button;
        };
    };
    // Wraps a factory to press the mouse on the new control, leaving it held.
    auto Pushed = [](std::function<TButtonControl*(TControlsForm&)> Make) {
        return [=](TControlsForm& F) {
            TButtonControl* Control = Make(F);
            Control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            return Control;
        };
    };
    // Rows 2 and 8 cross the 13-pixel mark: checks are black on white, pushed or disabled marks
    // are on face grey, and grayed and disabled checks draw the mark in shadow; a radio button's
    // round top edge shows only at x 4 to 7.
    const Case Cases[] = {
        {"unchecked", Check(cbUnchecked, true), "SSSSSSSSSSSSW", "SKWWWWWWWWWLW"},
        {"checked", Check(cbChecked, true), "SSSSSSSSSSSSW", "SKWKKWKKKWWLW"},
        {"unchecked, pushed", Pushed(Check(cbUnchecked, true)), "SSSSSSSSSSSSW", "SKFFFFFFFFFLW"},
        {"grayed", Check(cbGrayed, true), "SSSSSSSSSSSSW", "SKFSSFSSSFFLW"},
        {"checked, disabled", Check(cbChecked, false), "SSSSSSSSSSSSW", "SKFSSFSSSFFLW"},
        {"radio", Radio(false, true), "FFFFSSSSFFFFF", "SKWWWWWWWWLWF"},
        {"radio, pushed", Pushed(Radio(false, true)), "FFFFSSSSFFFFF", "SKFFFFFFFFLWF"},
        {"radio checked", Radio(true, true), "FFFFSSSSFFFFF", "SKWWKKKKWWLWF"},
        {"radio checked, disabled", Radio(true, false), "FFFFSSSSFFFFF", "SKFFSSSSFFLWF"},
    };
    for (const Case& C : Cases) {
        TButtonControl* Control = C.Make(Form);
        Pump();
        detail::TSurface Capture = detail::CaptureWindow(Control->Handle());
        EXPECT_EQ(PixelRow(Capture, 2, 0, 13), C.Edge) << C.State;
        EXPECT_EQ(PixelRow(Capture, 8, 0, 13), C.Middle) << C.State;
        // Pushed cases hold the capture from their mouse-down.
        ReleaseCapture();
        delete Control;
    }
}

TEST_F(StdCtrlsTest, CheckBoxClicksOnEveryChangeOfState)
{
    auto* Box = Form.Add<TCheckBox>(100, 10, "&Check");
    std::vector<TCheckBoxState> Clicks;
    Box->OnClick = [&](TObject*) { Clicks.push_back(Box->State()); };
    Box->SetChecked(true);
    // Setting the same state again fires no click.
    Box->SetChecked(true);
    Box->SetState(cbGrayed);
    Box->SetChecked(false);
    EXPECT_EQ(Clicks, (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked}));

    struct Case {
        bool AllowGrayed;
        std::vector<TCheckBoxState> Pushes;
    };
    // Three pushes per case, by space, mouse and accelerator: without AllowGrayed the state
    // toggles, with it it cycles checked, grayed, unchecked.
    const Case Cases[] = {
        {false, {cbChecked, cbUnchecked, cbChecked}},
        {true, {cbChecked, cbGrayed, cbUnchecked}},
    };
    Box->SetFocus();
    for (const Case& C : Cases) {
        Box->SetAllowGrayed(C.AllowGrayed);
        Box->SetChecked(false);
        // Cleared after the reset, since SetChecked(false) from the first case's checked end fires
        // a click itself.
        Clicks.clear();
        Tap(VK_SPACE);
        Box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        Box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PostMessageA(GetFocus(), WM_SYSCHAR, 'c', 1);
        Pump();
        EXPECT_EQ(Clicks, C.Pushes) << "AllowGrayed " << C.AllowGrayed;
    }
}

TEST_F(StdCtrlsTest, CheckingARadioButtonUnchecksItsSiblingsOnly)
{
    auto* Group = Form.Add<TTestContainer>(10, 50);
    Group->SetBounds(10, 50, 150, 100);
    auto* Elsewhere = Form.Add<TRadioButton>(10, 10, "Elsewhere");
    auto* First = new TRadioButton(&Form);
    auto* Second = new TRadioButton(&Form);
    First->SetParent(Group);
    Second->SetParent(Group);
    Second->SetTop(20);
    std::vector<std::string> Clicks;
    for (TRadioButton* Button : {Elsewhere, First, Second})
        Button->OnClick = [&Clicks](TObject* Sender) { Clicks.push_back(static_cast<TControl*>(Sender)->Name()); };
    // Names are set before any event so the recorded clicks carry them.
    Elsewhere->SetName("Elsewhere");
    First->SetName("First");
    Second->SetName("Second");

    Elsewhere->SetChecked(true);
    First->SetChecked(true);
    Second->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Second->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Second->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Second->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Elsewhere has another parent, so checking First leaves it checked; the second click on
    // Second, already checked, fires nothing.
    EXPECT_EQ(Clicks, (std::vector<std::string>{"Elsewhere", "First", "Second"})) << "a checked one clicks no more";
    EXPECT_TRUE(Elsewhere->Checked());
    EXPECT_FALSE(First->Checked());
    EXPECT_TRUE(Second->Checked());
    EXPECT_FALSE(First->TabStop()) << "only the checked one of a group is a tab stop";
}

TEST_F(StdCtrlsTest, CheckedStatesComeFromFormFiles)
{
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object Box: TCheckBox\n"
                 "    State = cbGrayed\n"
                 "    AllowGrayed = True\n"
                 "  end\n"
                 "  object Radio: TRadioButton\n"
                 "    Checked = True\n"
                 "  end\n"
                 "end\n");
    auto* Box = dynamic_cast<TCheckBox*>(Root.FindComponent("Box"));
    auto* Radio = dynamic_cast<TRadioButton*>(Root.FindComponent("Radio"));
    ASSERT_TRUE(Box && Radio);
    // State comes before AllowGrayed in the file, yet the grayed state survives reading.
    EXPECT_EQ(Box->State(), cbGrayed);
    EXPECT_TRUE(Radio->Checked());
}

TEST_F(StdCtrlsTest, ArrowKeysMoveTheCheckAmongRadioButtonsAndTabFindsTheCheckedOne)
{
    auto* Group = Form.Add<TTestContainer>(10, 50);
    Group->SetBounds(10, 50, 150, 100);
    std::vector<TRadioButton*> Buttons;
    for (int32_t I = 0; I < 3; ++I) {
        auto* Button = new TRadioButton(&Form);
        Button->SetTop(20 * I);
        Button->SetParent(Group);
        Buttons.push_back(Button);
    }
    auto* After = Form.Add<TCheckBox>(10, 160, "After");
    Buttons[1]->SetChecked(true);

    Tap(VK_TAB);
    // The first Tab skips the two unchecked buttons and lands on the checked one.
    EXPECT_TRUE(Buttons[1]->Focused()) << "the unchecked buttons are no tab stops";
    Tap(VK_DOWN);
    EXPECT_TRUE(Buttons[2]->Focused());
    // An arrow moves the focus and the check together.
    EXPECT_TRUE(Buttons[2]->Checked());
    EXPECT_FALSE(Buttons[1]->Checked());
    Tap(VK_DOWN);
    EXPECT_TRUE(Buttons[0]->Focused()) << "the arrows wrap around";
    EXPECT_TRUE(Buttons[0]->Checked());
    Tap(VK_UP);
    EXPECT_TRUE(Buttons[2]->Checked());
    Tap(VK_TAB);
    EXPECT_TRUE(After->Focused());
    Tap(VK_SPACE);
    EXPECT_TRUE(After->Checked());
    EXPECT_TRUE(Buttons[2]->Checked()) << "focus leaving the group changes no check";
}

TEST_F(StdCtrlsTest, GroupBoxFrameAndCaption)
{
    auto* Group = Form.Add<TGroupBox>(100, 10, "Ab");
    Group->SetBounds(100, 10, 60, 50);
    Group->Font()->SetName(detail::TestFontName);
    Group->Font()->SetHeight(-16);
    Group->SetColor(clBtnFace);
    auto* Inside = Form.Add<TTestBox>(0, 0, "", Group);
    Inside->SetAlign(alClient);
    // The frame takes one pixel on the sides and bottom; the caption's 16-pixel line pushes the
    // top to 17.
    EXPECT_EQ(Inside->BoundsRect(), (RECT{1, 17, 59, 49})) << "below the caption's line, inside the frame";

    detail::TSurface Capture = detail::CaptureWindow(Group->Handle());
    // The etched line runs through the middle of the caption's 16-pixel line,
    // broken by the caption at x 8.
    EXPECT_EQ(PixelRow(Capture, 7, 0, 10), "SSSSSSSSKK");
    EXPECT_EQ(PixelRow(Capture, 8, 0, 10), "SWWWWWWWKK");
    EXPECT_EQ(PixelColumn(Capture, 0, 6, 10), "FSSS");
    // The bottom row shows the white of the etched frame.
    EXPECT_EQ(PixelRow(Capture, 49, 0, 3), "WWW");
}

TEST_F(StdCtrlsTest, GroupBoxAcceleratorFocusesItsFirstTabStop)
{
    auto* Group = Form.Add<TGroupBox>(100, 10, "&Options");
    Form.Add<TTestContainer>(5, 20, "", Group); // no tab stop
    auto* First = Form.Add<TTestBox>(5, 40, "", Group);
    Form.Add<TTestBox>(5, 60, "", Group);
    PostMessageA(GetFocus(), WM_SYSCHAR, 'o', 1);
    Pump();
    // The container before it is no tab stop, so the focus skips it.
    EXPECT_TRUE(First->Focused()) << "the first that is a tab stop";
    Form.Box->SetFocus();
    Group->SetEnabled(false);
    PostMessageA(GetFocus(), WM_SYSCHAR, 'o', 1);
    Pump();
    // A disabled group ignores its accelerator.
    EXPECT_TRUE(Form.Box->Focused());
}

TEST_F(StdCtrlsTest, StaticTextSizesToItsTextAndBorder)
{
    struct Case {
        TStaticBorderStyle Border;
        int32_t Width;
        int32_t Height;
        const char* Top; // the first row, 4 pixels
    };
    // "&Ab" shows two 8-pixel characters in a 16-pixel line, so 16 by 16 without a border and 18
    // by 18 with one pixel of border on each side.
    const Case Cases[] = {
        {sbsNone, 16, 16, "FFFF"},
        {sbsSingle, 18, 18, "KKKK"},
        {sbsSunken, 18, 18, "SSSS"},
    };
    for (const Case& C : Cases) {
        auto* Text = Form.Add<TStaticText>(100, 10, "");
        Text->SetColor(clBtnFace);
        Text->Font()->SetName(detail::TestFontName);
        Text->Font()->SetHeight(-16);
        Text->SetBorderStyle(C.Border);
        Text->SetCaption("&Ab");
        // The border style's identifier names the case in failure messages.
        EXPECT_EQ(Text->Width(), C.Width) << StaticBorderStyleType().Identifier(C.Border);
        EXPECT_EQ(Text->Height(), C.Height) << StaticBorderStyleType().Identifier(C.Border);
        detail::TSurface Capture = detail::CaptureWindow(Text->Handle());
        EXPECT_EQ(PixelRow(Capture, 0, 0, 4), C.Top) << StaticBorderStyleType().Identifier(C.Border);
        delete Text;
    }
}

TEST_F(StdCtrlsTest, StaticTextAcceleratorFocusesItsControl)
{
    auto* Target = Form.Add<TTestBox>(100, 100);
    auto* Text = Form.Add<TStaticText>(10, 100, "&Name");
    Text->SetFocusControl(Target);
    int Clicks = 0;
    Text->OnClick = [&](TObject*) { ++Clicks; };
    PostMessageA(GetFocus(), WM_SYSCHAR, 'n', 1);
    Pump();
    EXPECT_TRUE(Target->Focused());
    ClickAt(*Text, 2, 2);
    EXPECT_EQ(Clicks, 1);
    // Clicking fires OnClick, but the focus stays on the target.
    EXPECT_TRUE(Target->Focused()) << "a static text takes no focus";
    delete Target;
    EXPECT_EQ(Text->FocusControl(), nullptr);
}

TEST_F(StdCtrlsTest, FocusRectangleGoesAroundTheCaption)
{
    // The list's element type is spelled out because the two Add calls return different control
    // types.
    for (TButtonControl* Control : std::initializer_list<TButtonControl*>{Form.Add<TCheckBox>(100, 10, "Check"),
                                                                          Form.Add<TRadioButton>(100, 40, "Radio")}) {
        detail::TSurface Plain = detail::CaptureWindow(Control->Handle());
        // Before focusing, the column holds no focus dots.
        EXPECT_EQ(PixelColumn(Plain, 16, 0, 17).find('I'), std::string::npos) << Control->ClassName();
        Control->SetFocus();
        Pump();
        detail::TSurface Focused = detail::CaptureWindow(Control->Handle());
        // The dotted line one pixel left of the caption, which starts 4 pixels
        // right of the 13-pixel mark.
        EXPECT_NE(PixelColumn(Focused, 16, 0, 17).find("IFIFI"), std::string::npos)
            << Control->ClassName() << ": " << PixelColumn(Focused, 16, 0, 17);
        // The dots stay in their column and do not spread to the next one left.
        EXPECT_EQ(PixelColumn(Focused, 15, 0, 17).find('I'), std::string::npos) << Control->ClassName();
    }
}
