/*
 * Tests bit buttons and speed buttons: what a kind sets (caption, modal result, default and cancel
 * roles), how buttons read from form files and which properties they store, and how glyphs, groups
 * and pressed states are drawn and behave. Drawing is checked by capturing a window and reading
 * its pixels as letters with PixelLetter and PixelRow. Most tests add buttons to the fixture's
 * Form and pump its messages. Form-file tests build a separate TForm through ReadFormText. The
 * modal test scripts the fixture's user before calling ShowModal.
 */
#include "tests/platform/classes/controls/ControlTestSupport.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/PropertyAccess.h"
#include "platform/rtl/Streams.h"

#include <cstdio>

#include <vector>

namespace {

// A glyph of two pictures side by side, 6 x 4 each: red, and green; the
// bottom-left pixel (white) is transparent.
void MakeGlyph(TBitmap& Glyph)
{
    // Twelve pixels wide holds two 6 x 4 pictures, which SetNumGlyphs(2) splits in half. The
    // transparent corner pixel does not shrink the red box that FindLetter finds, since (1, 3) is
    // still red and keeps left at 0 and bottom at 4.
    Glyph.SetSize(12, 4);
    Glyph.Canvas()->Brush()->SetColor(clRed);
    Glyph.Canvas()->FillRect(TRect{0, 0, 6, 4});
    Glyph.Canvas()->Brush()->SetColor(clLime);
    Glyph.Canvas()->FillRect(TRect{6, 0, 12, 4});
    Glyph.Canvas()->SetPixels(0, 3, clWhite);
}

// The box around the pixels of one letter in a capture, or an empty one.
RECT FindLetter(detail::TSurface& Capture, char Wanted)
{
    // Starts inverted, left at the width and right at 0, so the first matching pixel sets all four
    // sides through min and max.
    RECT Found{Capture.Width(), Capture.Height(), 0, 0};
    for (int32_t Y = 0; Y < Capture.Height(); ++Y)
        for (int32_t X = 0; X < Capture.Width(); ++X)
            if (PixelLetter(Capture.PixelRow(Y)[X]) == Wanted) {
                // Right and bottom are exclusive: a single match at (4, 2) gives {4, 2, 5, 3}.
                Found = RECT{std::min(Found.left, X), std::min(Found.top, Y), std::max(Found.right, X + 1),
                             std::max(Found.bottom, Y + 1)};
            }
    // Any match makes right at least 1, so a right of 0 means the letter never appeared; an empty
    // RECT is returned instead of the inverted start box.
    return Found.right == 0 ? RECT{} : Found;
}

} // namespace

// Adds nothing of its own. The tests use ControlsTest's Form, Pump, ClickAt, Host and user.
class ButtonsTest : public ControlsTest {};

TEST_F(ButtonsTest, BitButtonKindsGiveCaptionResultAndRole)
{
    struct Case {
        TBitBtnKind Kind;
        const char* Caption;
        TModalResult Result;
        bool Default;
        bool Cancel;
    };
    const Case Cases[] = {
        {bkOK, "OK", mrOk, true, false},
        {bkCancel, "Cancel", mrCancel, false, true},
        {bkHelp, "&Help", mrNone, false, false},
        {bkYes, "&Yes", mrYes, true, false},
        {bkNo, "&No", mrNo, false, true},
        {bkClose, "&Close", mrNone, false, false},
        {bkAbort, "Abort", mrAbort, false, false},
        {bkRetry, "&Retry", mrRetry, false, false},
        {bkIgnore, "&Ignore", mrIgnore, false, false},
        {bkAll, "&All", mrAll, false, false},
    };
    // Each case uses a fresh button, so one kind's caption or role cannot leak into the next case.
    for (const Case& C : Cases) {
        TBitBtn Button(nullptr);
        // The caption is set before the kind to show that SetKind replaces a caption that is
        // already there.
        Button.SetCaption("Mine");
        Button.SetKind(C.Kind);
        // The kind's identifier labels each failure, so a failing row in the table can be told
        // apart.
        const std::string Name = BitBtnKindType().Identifier(C.Kind);
        EXPECT_EQ(Button.Caption(), C.Caption) << Name;
        EXPECT_EQ(Button.ModalResult(), C.Result) << Name;
        EXPECT_EQ(Button.Default(), C.Default) << Name;
        EXPECT_EQ(Button.Cancel(), C.Cancel) << Name;
        // Going back to bkCustom undoes nothing: caption and, by extension, the role stay as the
        // kind left them.
        Button.SetKind(bkCustom);
        EXPECT_EQ(Button.Caption(), C.Caption) << Name << ": custom keeps what the kind gave";
    }
}

TEST_F(ButtonsTest, CloseAndHelpKindsActInsteadOfClicking)
{
    TForm Other(nullptr);
    Other.SetBounds(0, 0, 200, 100);
    // The form has a help context, but the Help button is given none, so the help request must
    // take its data from the form.
    Other.SetHelpContext(190);
    Application->SetHelpFile("VELMORIN.HLP");
    auto* Close = new TBitBtn(&Other);
    Close->SetParent(&Other);
    Close->SetKind(bkClose);
    auto* Help = new TBitBtn(&Other);
    Help->SetParent(&Other);
    Help->SetKind(bkHelp);
    int Clicks = 0;
    // One counter serves both buttons: a zero at the end shows that neither kind ran the OnClick
    // handler.
    Close->OnClick = Help->OnClick = [&](TObject*) { ++Clicks; };
    // The form is shown and pumped first, so hiding it through Close changes a real window's
    // visibility.
    Other.Show();
    Pump();

    // Help is clicked before Close, so the form is still there when the help request is made.
    Help->Click();
    ASSERT_EQ(Application->HelpRequests().size(), 1u);
    EXPECT_EQ(Application->HelpRequests()[0].Data, 190) << "the form's context, the button having none";
    Close->Click();
    EXPECT_FALSE(Other.Visible());
    EXPECT_EQ(Clicks, 0);
}

TEST_F(ButtonsTest, BitButtonsInFormFilesStoreWhatTheKindDoesNotGive)
{
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object AbortButton: TBitBtn\n"
                 "    Caption = '&Abort'\n"
                 "    Kind = bkAbort\n"
                 "  end\n"
                 "  object OKBtn: TBitBtn\n"
                 "    Kind = bkOK\n"
                 "  end\n"
                 "end\n");
    auto* Abort = dynamic_cast<TBitBtn*>(Root.FindComponent("AbortButton"));
    auto* OK = dynamic_cast<TBitBtn*>(Root.FindComponent("OKBtn"));
    ASSERT_TRUE(Abort && OK);
    // The file's caption '&Abort' differs from the kind's "Abort", so it is kept even though Kind
    // is read after it.
    EXPECT_EQ(Abort->Caption(), "&Abort") << "the file's caption wins over the kind's";
    EXPECT_EQ(Abort->ModalResult(), mrAbort);
    EXPECT_EQ(OK->Caption(), "OK");
    // Caption is stored only where it differs from what the kind gives. OKBtn's "OK" comes from
    // bkOK, so it is not written back.
    EXPECT_TRUE(GetPropInfo(*Abort, "Caption")->Stored(*Abort));
    EXPECT_FALSE(GetPropInfo(*OK, "Caption")->Stored(*OK)) << "the kind gives it";
    EXPECT_FALSE(GetPropInfo(*OK, "Glyph")->Stored(*OK)) << "the kind's glyph is no glyph of the button's";
}

TEST_F(ButtonsTest, BitButtonDrawsItsKindsGlyphBesideTheCaption)
{
    auto* Button = Form.Add<TBitBtn>(100, 10);
    Button->SetKind(bkOK);
    Button->SetBounds(100, 10, 75, 25);
    // SetBounds comes before the capture, so the 75 x 25 button is drawn at its final size.
    detail::TSurface Capture = detail::CaptureWindow(Button->Handle());
    // The check mark of the OK glyph, left of the caption, centred as a pair.
    const RECT Green = FindLetter(Capture, 'G');
    // The check mark spans rows 7 to 15, nine rows centred in the 25-pixel height.
    EXPECT_EQ(Green.top, 7);
    EXPECT_EQ(Green.bottom, 16);
    EXPECT_LT(Green.left, 30);
    // Lime and dark green (no letter) in a row of the mark, the face around.
    EXPECT_EQ(PixelRow(Capture, 12, Green.left - 1, Green.left + 5), "FG??FF") << "transparent around the mark";
    // The default button draws a black outer frame, so row 0 starts with black rather than the
    // usual light edge.
    EXPECT_EQ(PixelRow(Capture, 0, 0, 4), "KKKK") << "the default button's frame";
    Button->SetEnabled(false);
    detail::TSurface Disabled = detail::CaptureWindow(Button->Handle());
    // Once embossed, no pixel stays green, so FindLetter returns the empty RECT.
    EXPECT_EQ(FindLetter(Disabled, 'G'), RECT{}) << "disabled, the glyph is embossed";
    // Green.top + 5 is row 12, the same row checked on the enabled button.
    EXPECT_EQ(PixelRow(Disabled, Green.top + 5, Green.left, Green.left + 3), "SSS");
    EXPECT_EQ(PixelRow(Disabled, Green.bottom, Green.left + 4, Green.left + 7), "WWF") << "the highlight below the tip";
}

TEST_F(ButtonsTest, GlyphLayoutMarginAndSpacing)
{
    struct Case {
        const char* Name;
        TButtonLayout Layout;
        int32_t Margin;
        int32_t Spacing;
        // For "left, centred", glyph, spacing and caption come to 6 + 4 + 16 = 26 wide. (56 - 26)
        // / 2 = 15 past x = 2 gives left 17. Vertically, (36 - 4) / 2 = 16 past y = 2 gives top
        // 18.
        RECT Glyph; // where the red picture lands in a 60 x 40 button
    };
    // Caption "Ab" in the test font: 16 x 16; the glyph 6 x 4; the room
    // inside the button's edges 56 x 36 from (2, 2).
    const Case Cases[] = {
        {"left, centred", blGlyphLeft, -1, 4, {17, 18, 23, 22}},
        {"left, margin 5", blGlyphLeft, 5, 4, {7, 18, 13, 22}},
        {"right, margin 5", blGlyphRight, 5, 4, {47, 18, 53, 22}},
        {"top, centred, spacing 2", blGlyphTop, -1, 2, {27, 9, 33, 13}},
        {"bottom, margin 0", blGlyphBottom, 0, 4, {27, 34, 33, 38}},
        {"left, evenly spread", blGlyphLeft, -1, -1, {13, 18, 19, 22}},
    };
    // More traces: margin 5 puts the glyph at 2 + 5 = 7 from the left, or ending at 2 + 56 - 5 =
    // 53 from the right. Evenly spread splits 56 - 6 - 16 = 34 into three gaps of 11, so the glyph
    // lands at 2 + 11 = 13.
    for (const Case& C : Cases) {
        auto* Button = Form.Add<TBitBtn>(100, 10, "Ab");
        Button->SetBounds(100, 10, 60, 40);
        Button->Font()->SetName(detail::TestFontName);
        Button->Font()->SetHeight(-16);
        // MakeGlyph fills the button's own Glyph bitmap. NumGlyphs is set after it, so the split
        // applies to the finished 12-pixel strip.
        MakeGlyph(*Button->Glyph());
        Button->SetNumGlyphs(2);
        Button->SetLayout(C.Layout);
        Button->SetMargin(C.Margin);
        Button->SetSpacing(C.Spacing);
        detail::TSurface Capture = detail::CaptureWindow(Button->Handle());
        EXPECT_EQ(FindLetter(Capture, 'R'), C.Glyph) << C.Name;
        EXPECT_EQ(FindLetter(Capture, 'G'), RECT{}) << C.Name << ": the second picture shows only disabled";
        // The next case adds its button at the same place, so this one is deleted to keep each
        // capture to one button.
        delete Button;
    }
}

TEST_F(ButtonsTest, GlyphStripsOfOddSizes)
{
    struct Case {
        const char* Name;
        int32_t Width;
        TNumGlyphs NumGlyphs;
        TNumGlyphs Kept;
        bool Shown;
    };
    // "Kept" is what NumGlyphs reads back: 0 becomes 1 and 9 becomes 4. A width of 3 keeps 4
    // pictures but draws nothing red.
    const Case Cases[] = {
        {"narrower than its pictures", 3, 4, 4, false},
        {"one picture of one pixel", 1, 1, 1, true},
        {"too many pictures asked", 12, 9, 4, true},
        {"none asked", 12, 0, 1, true},
    };
    for (const Case& C : Cases) {
        auto* Button = Form.Add<TSpeedButton>(10, 10, "X");
        Button->Glyph()->SetSize(C.Width, 3);
        Button->Glyph()->Canvas()->Brush()->SetColor(clRed);
        // Only rows 0 and 1 of the three are painted red, so the strip has content whatever
        // picture width the button takes.
        Button->Glyph()->Canvas()->FillRect(TRect{0, 0, C.Width, 2});
        Button->SetNumGlyphs(C.NumGlyphs);
        EXPECT_EQ(Button->NumGlyphs(), C.Kept) << C.Name;
        // The form's window is captured rather than the button's.
        detail::TSurface Capture = detail::CaptureWindow(Form.Handle());
        // Only whether any red shows is compared, not where.
        EXPECT_EQ(FindLetter(Capture, 'R') != RECT{}, C.Shown) << C.Name;
        delete Button;
    }
}

TEST_F(ButtonsTest, SpeedButtonGroups)
{
    auto* Bar = Form.Add<TTestContainer>(10, 10);
    Bar->SetBounds(10, 10, 200, 30);
    std::vector<TSpeedButton*> Buttons;
    std::vector<std::string> Clicks;
    for (int32_t I = 0; I < 3; ++I) {
        // Three buttons sit at x = 0, 25 and 50 on Bar, with captions "0", "1" and "2", all in
        // group 1.
        auto* Button = Form.Add<TSpeedButton>(I * 25, 0, std::to_string(I), Bar);
        Button->SetGroupIndex(1);
        // The handler reads Down after the click, so it records the state each click left behind.
        Button->OnClick = [&Clicks, Button](TObject*) {
            Clicks.push_back(Button->Caption() + (Button->Down() ? " down" : " up"));
        };
        Buttons.push_back(Button);
    }
    // Same group index but a different parent, so this button must not be released when Bar's
    // buttons go down.
    auto* Elsewhere = Form.Add<TSpeedButton>(10, 50, "other");
    Elsewhere->SetGroupIndex(1);
    Elsewhere->SetDown(true);

    ClickAt(*Buttons[0], 5, 5);
    ClickAt(*Buttons[1], 5, 5);
    // Clicking the button that is already down still fires OnClick and leaves it down, hence the
    // second "1 down".
    ClickAt(*Buttons[1], 5, 5);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"0 down", "1 down", "1 down"}))
        << "the down one stays down, and clicks";
    EXPECT_FALSE(Buttons[0]->Down());
    EXPECT_TRUE(Elsewhere->Down()) << "another parent is another group";

    // AllowAllUp is set through Buttons[2] but read through Buttons[1], showing that the setting
    // spreads across the group.
    Buttons[2]->SetAllowAllUp(true);
    EXPECT_TRUE(Buttons[1]->AllowAllUp()) << "the whole group allows it";
    ClickAt(*Buttons[1], 5, 5);
    EXPECT_FALSE(Buttons[1]->Down());
    Buttons[2]->SetDown(true);
    EXPECT_TRUE(Buttons[2]->Down());

    // A press on Buttons[0] followed by a move to x = 50, then a release there: the button is no
    // longer pushed, and Buttons[2] stays down, so nothing was clicked.
    Buttons[0]->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Buttons[0]->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 5));
    EXPECT_FALSE(Buttons[0]->Pushed()) << "dragged off";
    Buttons[0]->Perform(WM_LBUTTONUP, 0, MAKELPARAM(50, 5));
    EXPECT_TRUE(Buttons[2]->Down()) << "released outside: nothing";

    auto* Plain = Form.Add<TSpeedButton>(10, 80, "plain");
    Plain->SetDown(true);
    // Group index 0: SetDown(true) does not stick. The button is pushed only between mouse down
    // and mouse up.
    EXPECT_FALSE(Plain->Down()) << "without a group a button does not stay down";
    Plain->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(Plain->Pushed());
    Plain->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(Plain->Pushed());
}

TEST_F(ButtonsTest, SpeedButtonLooks)
{
    struct Case {
        const char* State;
        // Puts a fresh button into the state being drawn. The three strings are pixel letters from
        // x = 0 to 7.
        std::function<void(TSpeedButton&)> Set;
        // Rows 0, 1 and 3 from the left edge.
        const char* Top;
        const char* Second;
        const char* Fourth;
    };
    const Case Cases[] = {
        {"up", [](TSpeedButton&) {}, "LLLLLLLL", "LWWWWWWW", "LWFFFFFF"},
        {"held", [](TSpeedButton& B) { B.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); }, "KKKKKKKK",
         "KSSSSSSS", "KSFFFFFF"},
        {"down", [](TSpeedButton& B) { B.SetDown(true); }, "KKKKKKKK", "KSSSSSSS", "KSFWFWFW"},
        {"flat", [](TSpeedButton& B) { B.SetFlat(true); }, "FFFFFFFF", "FFFFFFFF", "FFFFFFFF"},
        {"flat, mouse over",
         [](TSpeedButton& B) {
             B.SetFlat(true);
             B.Perform(CM_MOUSEENTER, 0, 0);
         },
         "WWWWWWWW", "WFFFFFFF", "WFFFFFFF"},
        {"flat, down",
         [](TSpeedButton& B) {
             B.SetFlat(true);
             B.SetDown(true);
         },
         "SSSSSSSS", "SWFWFWFW", "SWFWFWFW"},
    };
    TTestContainer* Place = Host(30, 30);
    for (const Case& C : Cases) {
        auto* Button = Form.Add<TSpeedButton>(0, 0, "", Place);
        // Group 1 with AllowAllUp lets SetDown(true) hold while the "up" case still starts with
        // the button up.
        Button->SetGroupIndex(1);
        Button->SetAllowAllUp(true);
        C.Set(*Button);
        // The host container is captured, and the button sits at its origin, so rows 0 to 3 are
        // the button's own edge.
        detail::TSurface Capture = detail::CaptureWindow(Place->Handle());
        EXPECT_EQ(PixelRow(Capture, 0, 0, 8), C.Top) << C.State;
        EXPECT_EQ(PixelRow(Capture, 1, 0, 8), C.Second) << C.State;
        EXPECT_EQ(PixelRow(Capture, 3, 0, 8), C.Fourth) << C.State;
        // Deleting the button leaves the host empty for the next case's capture.
        delete Button;
    }
}

TEST_F(ButtonsTest, SpeedButtonsComeFromFormFiles)
{
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object DetailsBtn: TSpeedButton\n"
                 "    Caption = 'Details'\n"
                 "    Down = True\n"
                 "    GroupIndex = 1\n"
                 "    AllowAllUp = True\n"
                 "  end\n"
                 "  object Loose: TSpeedButton\n"
                 "    Down = True\n"
                 "  end\n"
                 "end\n");
    // Down = True is dropped when there is no group index, as SetDown does in code.
    EXPECT_FALSE(dynamic_cast<TSpeedButton*>(Root.FindComponent("Loose"))->Down()) << "no group to stay down in";
    auto* Details = dynamic_cast<TSpeedButton*>(Root.FindComponent("DetailsBtn"));
    ASSERT_NE(Details, nullptr);
    // The file gives Down before GroupIndex, yet Down holds, so the reader settles Down once the
    // group is known.
    EXPECT_TRUE(Details->Down()) << "down read before its group index";
    EXPECT_EQ(Details->GroupIndex(), 1);
    Details->SetDown(false);
    EXPECT_FALSE(Details->Down());
}

TEST_F(ButtonsTest, KindButtonsEndAModalFormByClickOrKey)
{
    struct Case {
        const char* Name;
        std::function<void(TScriptedUser&)> Act;
        TModalResult Result;
    };
    const Case Cases[] = {
        {"click on Cancel", [](TScriptedUser& U) { U.Click("Choose", "", "Cancel"); }, mrCancel},
        {"Enter: the default OK", [](TScriptedUser& U) { U.Press("Choose", "", {VK_RETURN}); }, mrOk},
        {"Escape: the cancel button", [](TScriptedUser& U) { U.Press("Choose", "", {VK_ESCAPE}); }, mrCancel},
        {"Alt+R: retry",
         [](TScriptedUser& U) {
             // Posts a WM_SYSCHAR 'r' to the focused window while the dialog runs, the keystroke
             // for "&Retry"'s mnemonic.
             U.Work("Choose", "", [](TCustomForm&) { PostMessageA(GetFocus(), WM_SYSCHAR, 'r', 1); });
         },
         mrRetry},
    };
    for (const Case& C : Cases) {
        TForm Dialog(nullptr);
        Dialog.SetCaption("Choose");
        Dialog.SetBounds(0, 0, 300, 100);
        // Each case builds OK, Cancel and Retry, so Enter finds OK as default and Escape finds
        // Cancel.
        for (TBitBtnKind Kind : {bkOK, bkCancel, bkRetry}) {
            auto* Button = new TBitBtn(&Dialog);
            Button->SetParent(&Dialog);
            Button->SetKind(Kind);
            // The kind's enum value times 80 spreads the three buttons apart.
            Button->SetLeft(80 * Kind);
        }
        // The action is scripted before ShowModal and runs inside the modal loop. The loop ends
        // with the modal result of the button it reaches.
        C.Act(user);
        EXPECT_EQ(Dialog.ShowModal(), C.Result) << C.Name;
    }
}

TEST_F(ButtonsTest, GlyphsComeFromFormFilesAsData)
{
    TBitmap Glyph;
    MakeGlyph(Glyph);
    TMemoryStream Stream;
    Glyph.SaveToStream(&Stream);
    std::string Hex;
    for (int32_t I = 0; I < Stream.Size(); ++I) {
        char Byte[3];
        // Two hex digits and the terminator fill the three chars. Each byte of the saved bitmap
        // becomes two characters inside Glyph.Data's braces.
        std::snprintf(Byte, sizeof Byte, "%02X", static_cast<const uint8_t*>(Stream.Memory())[I]);
        Hex += Byte;
    }
    TForm Root(nullptr);
    ReadFormText(&Root,
                 "object Root: TForm\n"
                 "  object AddTrack: TSpeedButton\n"
                 "    Glyph.Data = {" +
                     Hex +
                     "}\n"
                     "    NumGlyphs = 2\n"
                     "  end\n"
                     "end\n");
    auto* Add = dynamic_cast<TSpeedButton*>(Root.FindComponent("AddTrack"));
    ASSERT_NE(Add, nullptr);
    EXPECT_EQ(Add->Glyph()->Width(), 12);
    EXPECT_EQ(Add->Glyph()->Height(), 4);
    // (6, 0) is the first pixel of the right-hand picture, which MakeGlyph filled with clLime.
    EXPECT_EQ(Add->Glyph()->Surface().ColorOf(Add->Glyph()->Surface().Value(6, 0)), RGB(0, 255, 0));
    EXPECT_EQ(Add->NumGlyphs(), 2);
    // A glyph read from the file belongs to the button, so it is stored, unlike a glyph that only
    // the kind gives.
    EXPECT_TRUE(GetPropInfo(*Add, "Glyph")->Stored(*Add));
}

TEST_F(ButtonsTest, ABadGlyphInAFormFileIsAReadError)
{
    TForm Root(nullptr);
    try {
        // Four bytes are too few to be a bitmap, so reading the Glyph.Data value must fail.
        ReadFormText(&Root,
                     "object Root: TForm\n"
                     "  object AddTrack: TSpeedButton\n"
                     "    Glyph.Data = {424D0000}\n"
                     "  end\n"
                     "end\n");
        // Reached only if no EReadError was thrown.
        ADD_FAILURE() << "read";
    } catch (const EReadError& E) {
        EXPECT_NE(std::string(E.Message()).find("line 3"), std::string::npos) << E.Message();
    }
    // A failed read leaves the component it had started out of Root.
    EXPECT_EQ(Root.FindComponent("AddTrack"), nullptr) << "what the read made is gone";
}
