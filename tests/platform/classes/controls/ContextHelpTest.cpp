// The help service, the context-help mode, hover on disabled controls and the
// caption's repaint on activation, seen through a form.
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/Form.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/Help.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"

namespace {

class ContextHelpTest : public FormTest {
protected:
    // Clears the recorded help calls so each test counts from zero; the form carries help context
    // 270, Box has none yet, and Mark sits to Box's right.
    ContextHelpTest()
    {
        detail::HelpCalls().clear();
        Application->SetHelpFile("VELMORIN.HLP");
        Form.SetBounds(100, 100, 300, 200);
        Form.SetHelpContext(270);
        Box->SetBounds(10, 10, 80, 40);
        Box->SetParent(&Form);
        Mark->SetName("Mark");
        Mark->SetBounds(100, 10, 50, 40);
        Mark->SetParent(&Form);
        Form.Show();
        Pump();
    }
    // Injects a real press and release at client (5, 5), so it passes through the input path where
    // context-help mode can catch it, unlike Perform.
    void Press(TControl* Control)
    {
        const POINT P = Control->ClientToScreen(POINT{5, 5});
        InjectMouseButton(WM_LBUTTONDOWN, P);
        InjectMouseButton(WM_LBUTTONUP, P);
        Pump();
    }
    // The Data of each recorded help call, in order.
    std::vector<DWORD> Contexts() const
    {
        std::vector<DWORD> Result;
        for (const THelpCall& Call : detail::HelpCalls())
            Result.push_back(Call.Data);
        return Result;
    }

    // Form is declared first, so it exists when Box and Mark are built with it as their owner.
    TForm Form{nullptr};
    TTestBox* Box = new TTestBox(&Form);
    TTestMark* Mark = new TTestMark(&Form);
};

TEST_F(ContextHelpTest, TheNextPressAfterContextHelpAsksForTheNearestHelpContext)
{
    int Clicks = 0;
    Box->OnClick = [&](TObject*) { ++Clicks; };
    Box->SetHelpContext(425);

    struct Case {
        TControl* Picked;
        DWORD Context;
    };
    // Box has its own context 425; Mark has none, so the form's 270 is the nearest.
    for (const Case& C : {Case{Box, 425}, Case{Mark, 270}}) {
        detail::HelpCalls().clear();
        Form.Perform(WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        EXPECT_TRUE(detail::InContextHelp());
        Press(C.Picked);
        EXPECT_FALSE(detail::InContextHelp()) << "one press ends the mode";
        ASSERT_EQ(detail::HelpCalls().size(), 1u);
        EXPECT_EQ(detail::HelpCalls()[0].File, "VELMORIN.HLP");
        EXPECT_EQ(detail::HelpCalls()[0].Command, HELP_CONTEXT);
        EXPECT_EQ(Contexts(), std::vector<DWORD>{C.Context});
    }
    EXPECT_EQ(Clicks, 0) << "the help press is not a click";

    // Help calls were cleared at the start of the last round, so that round's one call is still
    // the only one.
    Press(Box);
    EXPECT_EQ(Clicks, 1) << "the next press is an ordinary one again";
    EXPECT_EQ(detail::HelpCalls().size(), 1u);
}

TEST_F(ContextHelpTest, EscapeOrAnotherButtonLeavesContextHelpWithoutRequest)
{
    Form.Perform(WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    // Escape ends the mode at once; the right button does too, and neither asks for help.
    InjectKey(VK_ESCAPE, true);
    EXPECT_FALSE(detail::InContextHelp());

    Form.Perform(WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    const POINT P = Box->ClientToScreen(POINT{5, 5});
    InjectMouseButton(WM_RBUTTONDOWN, P);
    InjectMouseButton(WM_RBUTTONUP, P);
    Pump();
    EXPECT_FALSE(detail::InContextHelp());
    EXPECT_TRUE(detail::HelpCalls().empty());
}

TEST_F(ContextHelpTest, WinHelpRecordsAndNeedsAFileName)
{
    // Only the call with a file name is recorded: empty and null names return false and add
    // nothing.
    EXPECT_TRUE(WinHelpA(0, "A.HLP", HELP_CONTEXT, 190));
    EXPECT_FALSE(WinHelpA(0, "", HELP_CONTEXT, 190));
    EXPECT_FALSE(WinHelpA(0, nullptr, HELP_CONTEXT, 190));
    ASSERT_EQ(detail::HelpCalls().size(), 1u);
    EXPECT_EQ(detail::HelpCalls()[0].Data, 190u);
}

TEST_F(ContextHelpTest, DisabledControlsHearTheMouseComeAndGo)
{
    // A disabled control still receives enter and leave as the mouse crosses it to the empty area
    // at (200, 150).
    Mark->SetEnabled(false);
    InjectMouseMove(Mark->ClientToScreen(POINT{5, 5}));
    Pump();
    InjectMouseMove(Form.ClientToScreen(POINT{200, 150}));
    Pump();
    EXPECT_EQ(Mark->Notices, (std::vector<std::string>{"Mark enter", "Mark leave"}));

    // Box, now disabled, spans y 10 to 50 and Inner spans y 60 to 100, so the pointer at Inner's
    // (5, 5) is over Inner alone.
    Box->SetEnabled(false);
    auto* Inner = new TTestBox(&Form);
    Inner->SetBounds(10, 60, 80, 40);
    Inner->SetParent(&Form);
    Inner->SetEnabled(false);
    Pump();
    InjectMouseMove(Inner->ClientToScreen(POINT{5, 5}));
    Pump();
    EXPECT_EQ(detail::MouseControl(), Inner) << "a disabled window hears the mouse enter";
    InjectMouseMove(Form.ClientToScreen(POINT{200, 150}));
    Pump();
    EXPECT_EQ(detail::MouseControl(), &Form);
}

TEST_F(ContextHelpTest, CaptionTakesTheColoursOfEachActivationChange)
{
    TForm Other{nullptr};
    Other.SetBounds(500, 400, 200, 100);
    // Reads a pixel in the form's window DC 4 pixels below the frame thickness, inside the caption
    // bar.
    auto CaptionColour = [&] {
        const HDC DC = GetWindowDC(Form.Handle());
        const COLORREF Colour = GetPixel(DC, 30, GetSystemMetrics(SM_CYFRAME) + 4);
        ReleaseDC(Form.Handle(), DC);
        return Colour;
    };
    SetActiveWindow(Form.Handle());
    Pump();
    EXPECT_EQ(CaptionColour(), GetSysColor(COLOR_ACTIVECAPTION));
    // Showing the other form activates it, so this caption must repaint as inactive.
    Other.Show();
    Pump();
    EXPECT_EQ(CaptionColour(), GetSysColor(COLOR_INACTIVECAPTION));
    SetActiveWindow(Form.Handle());
    EXPECT_EQ(CaptionColour(), GetSysColor(COLOR_ACTIVECAPTION)) << "painted at WM_NCACTIVATE, no paint pending";
}

} // namespace
