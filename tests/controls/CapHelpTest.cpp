/*
 * Tests the caption help button component. CaptionHelpRect's geometry is checked for each border
 * style and icon set. On a shown, 300-wide sizeable form the tests cover clicking and press
 * tracking, the context-help pointer, the help request for a picked control, painting when hidden
 * or enabled, hit testing, what reaches a procedure hooked before the component, and where help
 * requests go. CapHelpChainTest checks that components on several forms save and restore the
 * application's OnHelp and the form's OnDestroy. Whatever order they are freed in, the original
 * handler ends up back. The detail helpers record help calls and read pixels and cursor images.
 */
#include "controls/CapHelp.h"
#include "controls/HtmlHelp.h"
#include "controls/WindowHook.h"
#include "tests/support/FormTestSupport.h"

#include "platform/classes/core/FormReader.h"
#include "platform/display/CaptionTracker.h"
#include "platform/win/gdi/IconFile.h"
#include "platform/win/user/Cursors.h"
#include "platform/win/user/Help.h"
#include "platform/win/user/HitTest.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

#include <vector>

namespace {

// From the cases: the button is 16 x 14 on normal captions and 10 x 11 on tool windows. Its top is
// 6 below a sizing frame and 5 below a fixed one. Each caption button to its right moves it left;
// a dialog ignores the minimize and maximize icons but counts the help icon. A single-border form
// with no icons has no close button to skip, and bsNone gives an empty rect.
TEST(CaptionHelpRect, FollowsBorderStyleAndIcons)
{
    constexpr TBorderIcons Sys = BorderIconBit(biSystemMenu);
    constexpr TBorderIcons Min = BorderIconBit(biMinimize);
    constexpr TBorderIcons Max = BorderIconBit(biMaximize);
    constexpr TBorderIcons Help = BorderIconBit(biHelp);
    struct Case {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        RECT Expected;
    };
    // Frames 4 (sizing) and 3 (fixed), buttons 18 x 18, small ones 12 x 15.
    for (const Case& C : {Case{bsSizeable, Sys | Min | Max, {228, 6, 244, 20}}, Case{bsSizeable, Sys, {258, 6, 274, 20}},
                          Case{bsDialog, Sys | Min | Max, {258, 5, 274, 19}}, // no minimize box on a dialog
                          Case{bsDialog, Sys | Help, {244, 5, 260, 19}}, Case{bsSingle, Sys | Min, {229, 5, 245, 19}},
                          Case{bsSingle, 0, {279, 5, 295, 19}}, Case{bsToolWindow, Sys, {271, 5, 281, 16}},
                          Case{bsSizeToolWin, 0, {284, 6, 294, 17}}, Case{bsNone, Sys | Min | Max, {0, 0, 0, 0}}})
        EXPECT_EQ(CaptionHelpRect(C.Style, C.Icons, 300), C.Expected) << C.Style << " " << int(C.Icons);
}

// A shown, active sizeable form 300 wide with the button, and a box that
// has a help context.
class CapHelpTest : public FormTest {
protected:
    CapHelpTest()
    {
        // HelpCalls keeps every help request across tests, so it is cleared to count only this
        // test's own.
        detail::HelpCalls().clear();
        Application->SetHelpFile("VELMORIN.HLP");
        Form.SetBounds(100, 100, 300, 200);
        Box->SetBounds(10, 10, 80, 40);
        // 310 is the context a pick on Box must request.
        Box->SetHelpContext(310);
        Box->SetParent(&Form);
        Form.Show();
        // Pump handles the pending messages, so the form is shown and active before any test
        // begins.
        Pump();
    }
    // A screen point inside the button, or beside it on the caption.
    POINT OnButton(int32_t Beside = 0)
    {
        RECT Window{};
        GetWindowRect(Form.Handle(), &Window);
        const RECT R = Help->ButtonRect();
        // ButtonRect is relative to the window, so adding the window's origin gives a screen
        // point. The +4 lands inside the 16 x 14 button. A Beside of 40 or more moves the point
        // left onto the bare caption, for example 228 + 4 - 40 = 192.
        return POINT{Window.left + R.left + 4 - Beside, Window.top + R.top + 4};
    }
    void Mouse(UINT Message, POINT At)
    {
        if (Message == WM_MOUSEMOVE)
            InjectMouseMove(At);
        else
            InjectMouseButton(Message, At);
        // Each injected event is pumped at once, so the component has handled it before the test
        // looks at its state.
        Pump();
    }
    void Click(POINT At)
    {
        Mouse(WM_LBUTTONDOWN, At);
        Mouse(WM_LBUTTONUP, At);
    }
    std::vector<uint32_t> ButtonPixels()
    {
        Pump();
        detail::TSurface Pixels = detail::CaptureWindow(Form.Handle());
        const RECT R = Help->ButtonRect();
        std::vector<uint32_t> Found;
        // Reads only the button's own pixels, row by row, so two captures compare equal exactly
        // when the button looks the same.
        for (int32_t Y = R.top; Y < R.bottom; ++Y)
            for (int32_t X = R.left; X < R.right; ++X)
                Found.push_back(Pixels.PixelRow(Y)[X]);
        return Found;
    }

    TForm Form{nullptr};
    TTestBox* Box = new TTestBox(&Form);
    TCapHelp* Help = new TCapHelp(&Form);
};

TEST_F(CapHelpTest, ContextHelpShowsTheProgramsOwnPointer)
{
    // The pointer becomes the IDC_HELP cursor. The following checks show its image is a bitmap
    // with the hot spot at the top-left tip.
    Click(OnButton());
    ASSERT_EQ(GetCursor(), LoadCursorA(0, IDC_HELP));
    const std::optional<TCursorImage> Image = detail::CursorImage(GetCursor());
    ASSERT_TRUE(Image);
    ASSERT_FALSE(Image->bitmap.empty()) << "drawn for the program, not the display's shape";
    EXPECT_EQ(Image->hotSpot.x, 0);
    EXPECT_EQ(Image->hotSpot.y, 0);
    const detail::TIconImage Pixels = detail::ReadIconImage(Image->bitmap);
    EXPECT_EQ(Pixels.mask.Value(0, 0), 0u) << "the tip is the hot spot";
    EXPECT_EQ(Pixels.mask.Value(31, 31), 1u) << "the screen shows around the pointer";
}

TEST_F(CapHelpTest, OwnerMustBeAForm)
{
    TComponent Module(nullptr);
    try {
        // Constructing with a non-form owner throws EOwnerError; FAIL runs only if it did not.
        TCapHelp Wrong(&Module);
        FAIL();
    } catch (const EOwnerError& E) {
        EXPECT_EQ(E.Message(), "Class of the owner is not a TForm!");
    }
}

TEST_F(CapHelpTest, ButtonFollowsTheFormsSize)
{
    // This is the bsSizeable case of CaptionHelpRect at width 300. Widening the form by 100 moves
    // the button 100 to the right, since it is placed from the right edge.
    EXPECT_EQ(Help->ButtonRect(), (RECT{228, 6, 244, 20}));
    Form.SetWidth(400);
    Pump();
    EXPECT_EQ(Help->ButtonRect(), (RECT{328, 6, 344, 20}));
    Form.SetBorderStyle(bsNone);
    Pump();
    EXPECT_EQ(Help->ButtonRect(), (RECT{0, 0, 0, 0})) << "a borderless form has no button";
}

TEST_F(CapHelpTest, ClickStartsContextHelpAndPickingAControlAsksForItsHelp)
{
    Click(OnButton());
    // The click leaves help pending and the window system in context-help mode until a control is
    // picked.
    EXPECT_TRUE(Help->ContextHelpPending());
    EXPECT_TRUE(detail::InContextHelp());
    // Picking Box ends the mode and sends one request carrying the application's help file and
    // Box's context.
    Click(Box->ClientToScreen(POINT{5, 5}));
    EXPECT_FALSE(Help->ContextHelpPending());
    ASSERT_EQ(detail::HelpCalls().size(), 1u);
    EXPECT_EQ(detail::HelpCalls()[0].File, "VELMORIN.HLP");
    EXPECT_EQ(detail::HelpCalls()[0].Data, 310u);
}

TEST_F(CapHelpTest, ASecondClickCancelsThePendingHelp)
{
    Click(OnButton());
    ASSERT_TRUE(Help->ContextHelpPending());
    // A second click on the button cancels instead, and no request is made.
    Click(OnButton());
    EXPECT_FALSE(Help->ContextHelpPending());
    EXPECT_FALSE(detail::InContextHelp());
    EXPECT_TRUE(detail::HelpCalls().empty());
}

TEST_F(CapHelpTest, ReleasedOutsideTheButtonNothingHappens)
{
    // Pressed follows the pointer while the button holds the press, like a push button, so moving
    // out and back toggles it.
    Mouse(WM_LBUTTONDOWN, OnButton());
    EXPECT_TRUE(Help->Pressed());
    Mouse(WM_MOUSEMOVE, OnButton(40));
    EXPECT_FALSE(Help->Pressed());
    Mouse(WM_MOUSEMOVE, OnButton());
    EXPECT_TRUE(Help->Pressed()) << "tracked back in";
    Mouse(WM_MOUSEMOVE, OnButton(40));
    // Released outside the button, the press is dropped: context help does not start and the mouse
    // capture is released.
    Mouse(WM_LBUTTONUP, OnButton(40));
    EXPECT_FALSE(Help->ContextHelpPending());
    EXPECT_FALSE(detail::InContextHelp());
    EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(CapHelpTest, PressedStateShowsOnlyWhenEnabled)
{
    const std::vector<uint32_t> Up = ButtonPixels();
    // Enabled only changes the drawing. Without it the press still looks like the up state, yet
    // the click still works.
    Mouse(WM_LBUTTONDOWN, OnButton());
    EXPECT_EQ(ButtonPixels(), Up) << "Enabled is off after construction";
    Mouse(WM_LBUTTONUP, OnButton());
    EXPECT_TRUE(Help->ContextHelpPending()) << "it still starts context help";
    // Picking Box ends the pending help, so the enabled half starts from idle.
    Click(Box->ClientToScreen(POINT{5, 5}));

    Help->SetEnabled(true);
    Mouse(WM_LBUTTONDOWN, OnButton());
    // With Enabled on, the pressed look shows, and it goes again when the pointer leaves the
    // button.
    EXPECT_NE(ButtonPixels(), Up);
    Mouse(WM_MOUSEMOVE, OnButton(40));
    EXPECT_EQ(ButtonPixels(), Up);
    Mouse(WM_LBUTTONUP, OnButton(40));
}

TEST_F(CapHelpTest, PressOnTheButtonIsNotPassedOnNorDragsTheCaption)
{
    // A procedure under the component's sees what it passes on.
    std::vector<UINT> Passed;
    // Hooked before Top exists, so Top's procedure sits above Under and Under sees only the
    // messages Top passes on.
    TWindowHook Under([&](UINT Msg, WPARAM W, LPARAM L) {
        if (Msg == WM_NCLBUTTONDOWN)
            Passed.push_back(Msg);
        return Under.CallPrevious(Msg, W, L);
    });
    Under.Hook(Form.Handle());
    TCapHelp* Top = new TCapHelp(&Form);
    // The fixture's first component is freed, leaving Top as the form's only one. Help now points
    // to Top, so OnButton uses its rect.
    delete Help;
    Help = Top;

    TCaptionTracker Tracker;
    Mouse(WM_LBUTTONDOWN, OnButton());
    // Move returning false shows the press did not start a caption drag.
    Tracker.Press(OnButton());
    EXPECT_FALSE(Tracker.Move(OnButton(40))) << "the window manager's drag did not start";
    Mouse(WM_LBUTTONUP, OnButton());
    // The press and release on the button never reached Under, yet they started context help.
    EXPECT_TRUE(Passed.empty());
    EXPECT_TRUE(Help->ContextHelpPending());

    // On the caption beside the button the press is passed on, so Under sees it once.
    Mouse(WM_LBUTTONDOWN, OnButton(60)); // the caption beside it
    Mouse(WM_LBUTTONUP, OnButton(60));
    EXPECT_EQ(Passed.size(), 1u);
    delete Help;
}

TEST_F(CapHelpTest, HiddenButtonIsPaintedOverAndLeavesTheCaptionAlone)
{
    // Hidden, the button's area is painted in the caption's colour, with every pixel equal to the
    // first one.
    Help->SetVisible(false);
    const std::vector<uint32_t> Hidden = ButtonPixels();
    const uint32_t Caption = Hidden.front();
    for (uint32_t Pixel : Hidden)
        EXPECT_EQ(Pixel, Caption);
    const POINT P = OnButton();
    // WM_NCHITTEST takes a screen point packed as two words. Here it reports plain caption, so the
    // hidden button is not hit.
    EXPECT_EQ(SendMessageA(Form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(WORD(P.x), WORD(P.y))), HTCAPTION);
    Help->SetVisible(true);
    EXPECT_NE(ButtonPixels(), Hidden);
    // Visible again, the same point reports HTHELP, the answer the component gives for its button.
    EXPECT_EQ(SendMessageA(Form.Handle(), WM_NCHITTEST, 0, MAKELPARAM(WORD(P.x), WORD(P.y))), HTHELP);
}

TEST_F(CapHelpTest, WithoutAnHtmlFileHelpGoesToTheHelpFile)
{
    // Without a CHM file the request goes to the help file with its context.
    EXPECT_TRUE(Application->HelpContext(450));
    ASSERT_EQ(detail::HelpCalls().size(), 1u);
    EXPECT_EQ(detail::HelpCalls()[0].Data, 450u);
    EXPECT_FALSE(Application->OnHelp) << "the saved handler is back";
}

TEST_F(CapHelpTest, WithAnHtmlFileContextHelpGoesToTheMissingHtmlHelp)
{
    // The test machine has no HTML help. With a CHM file set, the component answers context and
    // popup commands with success, and they reach neither HTML help nor the help file.
    ASSERT_FALSE(HtmlHelpAvailable());
    Help->SetChmFile("VELMORIN.CHM");
    for (WORD Command : {HELP_CONTEXT, HELP_CONTEXTPOPUP})
        EXPECT_TRUE(Application->HelpCommand(Command, 450));
    EXPECT_TRUE(detail::HelpCalls().empty());
    // Any other command falls through to the help file, while the component keeps OnHelp.
    Application->HelpCommand(HELP_CONTENTS, 0);
    EXPECT_EQ(detail::HelpCalls().size(), 1u) << "other commands go to the help file";
    EXPECT_TRUE(Application->OnHelp) << "still taken";
}

// Help handlers and OnDestroy handlers saved by components on several forms,
// let go in any order.
class CapHelpChainTest : public FormTest {
protected:
    CapHelpChainTest()
    {
        Application->SetHelpFile("VELMORIN.HLP");
        // Set before any component exists, so the first component saves this counting handler and
        // each later one saves whatever it finds.
        Application->OnHelp = [this](WORD, int32_t, bool&) {
            ++OriginalCalls;
            return true;
        };
    }
    TForm* WithButton()
    {
        auto* Form = new TForm(nullptr);
        // Owned by the form, so it is destroyed together with the form.
        new TCapHelp(Form);
        return Form;
    }
    // A request reaches the original handler once the components let go.
    bool ReachesOriginal()
    {
        const int32_t Before = OriginalCalls;
        // Several requests rather than one, so a single request the chain still answers itself
        // does not decide the result.
        for (int Request = 0; Request < 4; ++Request)
            Application->HelpContext(1);
        return OriginalCalls > Before;
    }
    int32_t OriginalCalls = 0;
};

TEST_F(CapHelpChainTest, FormFilePlacesTheButton)
{
    auto* Form = new TForm(nullptr);
    // Read from form text like a stored form: a disabled component on a 300-wide dialog.
    ReadFormText(Form, R"(object RecordDlg: TForm
  BorderStyle = bsDialog
  Width = 300
  object CapHelp1: TCapHelp
    Enabled = False
  end
end
)");
    auto* Help = static_cast<TCapHelp*>(Form->FindComponent("CapHelp1"));
    ASSERT_NE(Help, nullptr);
    EXPECT_FALSE(Help->Enabled());
    EXPECT_TRUE(Help->Visible());
    // This is the bsDialog case of CaptionHelpRect at width 300.
    EXPECT_EQ(Help->ButtonRect(), (RECT{258, 5, 274, 19}));
    Application->HelpContext(1);
    // While the component lives, a request is answered without calling the original handler.
    EXPECT_EQ(OriginalCalls, 0) << "taken by the component, then given back";
    delete Form;
    EXPECT_TRUE(ReachesOriginal());
}

TEST_F(CapHelpChainTest, FormsDestroyedInAnyOrderRestoreTheOriginalHandler)
{
    // Both orders are run: the first-made component freed first, then freed last.
    for (bool FirstGoesFirst : {true, false}) {
        TForm* First = WithButton();
        TForm* Second = WithButton();
        delete (FirstGoesFirst ? First : Second);
        delete (FirstGoesFirst ? Second : First);
        EXPECT_TRUE(ReachesOriginal()) << FirstGoesFirst;
    }
}

TEST_F(CapHelpChainTest, DestroyingOneFormKeepsTheOthersChainWhole)
{
    TForm* First = WithButton();
    TForm* Second = WithButton();
    // WithButton adds only the component, so it is the form's first component.
    auto* Html = static_cast<TCapHelp*>(Second->Components(0));
    Html->SetChmFile("VELMORIN.CHM");
    delete First;
    const int32_t Before = OriginalCalls;
    Application->HelpContext(1);
    // Freeing the first form's component leaves the second one's handling intact; it still answers
    // through its CHM file.
    EXPECT_EQ(OriginalCalls, Before) << "the second form's component still answers";
    delete Second;
    EXPECT_TRUE(ReachesOriginal());
}

TEST_F(CapHelpChainTest, FormsOwnOnDestroyRunsFirstAndOnlyOnce)
{
    auto* Form = new TForm(nullptr);
    std::vector<bool> HookedDuringOnDestroy;
    Form->OnDestroy = [&](TObject*) {
        // The button still answers the hit test: not unhooked yet.
        const RECT R = CaptionHelpRect(bsSizeable, Form->BorderIcons(), Form->Width());
        RECT W{};
        GetWindowRect(Form->Handle(), &W);
        const LPARAM P = MAKELPARAM(WORD(W.left + R.left + 2), WORD(W.top + R.top + 2));
        // Adds one entry per call of the form's OnDestroy, saying whether the button still
        // answered the hit test at that moment.
        HookedDuringOnDestroy.push_back(SendMessageA(Form->Handle(), WM_NCHITTEST, 0, P) == HTHELP);
    };
    new TCapHelp(Form);
    delete Form;
    // Exactly one entry means the form's own OnDestroy ran once, and before the component
    // unhooked.
    EXPECT_EQ(HookedDuringOnDestroy, (std::vector<bool>{true}));
    EXPECT_TRUE(ReachesOriginal());
}

TEST_F(CapHelpChainTest, AComponentFreedBeforeItsFormGivesEverythingBack)
{
    auto* Form = new TForm(nullptr);
    int32_t FormHandlerCalls = 0;
    Form->OnDestroy = [&](TObject*) { ++FormHandlerCalls; };
    // The component is freed on its own. It hands back OnHelp and the form's OnDestroy, and that
    // OnDestroy then runs once when the form goes.
    delete new TCapHelp(Form);
    EXPECT_TRUE(ReachesOriginal());
    delete Form;
    EXPECT_EQ(FormHandlerCalls, 1);
}

} // namespace
