/*
 * Tests how hint text is split at its bar and how the application's hint manager shows a
 * THintWindow. The window appears once the pointer has rested on a hinted control for HintPause
 * milliseconds of a manual clock. The fixture places a borderless form at 100,100, so client
 * coordinates add straight onto screen ones. Tests move the pointer with WM_MOUSEMOVE and run the
 * clock, then check the window's caption, position, visibility and paint. They also cover the
 * ShowHint inheritance chain and the Application Hint text.
 */
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/HintManager.h"
#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

#include <optional>

namespace {

TEST(HintText, ShortAndLongPartsSplitAtTheBar)
{
    struct Case {
        const char* Hint;
        const char* Short;
        const char* Long;
    };
    // Without a bar both parts are the whole text; a leading bar leaves the short part empty.
    for (const Case& C : {Case{"Eject", "Eject", "Eject"}, Case{"Eject|Opens the drawer", "Eject", "Opens the drawer"},
                          Case{"|Status only", "", "Status only"}, Case{"", "", ""}}) {
        EXPECT_EQ(GetShortHint(C.Hint), C.Short) << C.Hint;
        EXPECT_EQ(GetLongHint(C.Hint), C.Long) << C.Hint;
    }
}

// A shown form with two boxes, the first hinted; the pointer is moved with
// mouse messages and the manual clock runs the pause.
class HintTest : public FormTest {
protected:
    HintTest()
    {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(100, 100, 300, 200);
        Form.SetShowHint(true);
        Hinted->SetBounds(10, 10, 80, 30);
        Hinted->SetHint("Play|Plays the disc from the current track");
        Hinted->SetParent(&Form);
        Other->SetBounds(150, 10, 80, 30);
        Other->SetHint("Stop");
        Other->SetParent(&Form);
        Form.Show();
        Pump();
    }
    void MoveTo(TControl* Control, int32_t X = 5, int32_t Y = 5)
    {
        Control->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(X, Y));
    }
    // Runs the clock by Ms milliseconds.
    void Wait(uint32_t Ms)
    {
        clock.Advance(Ms);
        Pump();
    }
    THintWindow* Shown() { return Application->Hints().ShownHint(); }

    TForm Form{nullptr};
    TTestBox* Hinted = new TTestBox(&Form);
    TTestBox* Other = new TTestBox(&Form);
};

TEST_F(HintTest, ShowsAfterThePauseBelowThePointer)
{
    MoveTo(Hinted, 20, 12);
    // One millisecond short of the pause shows nothing; the next millisecond shows the short part.
    Wait(Application->HintPause() - 1);
    EXPECT_EQ(Shown(), nullptr);
    Wait(1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Caption(), "Play");
    EXPECT_TRUE(IsWindowVisible(Shown()->Handle()));
    RECT R;
    GetWindowRect(Shown()->Handle(), &R);
    // Left is form 100 + box 10 + pointer 20 = 130, and top sits 20 below the pointer: 100 + 10 +
    // 12 + 20 = 142.
    EXPECT_EQ(R.left, 100 + 10 + 20);
    EXPECT_EQ(R.top, 100 + 10 + 12 + 20);
}

TEST_F(HintTest, LeavingOrClickingHidesIt)
{
    MoveTo(Hinted);
    Wait(Application->HintPause());
    ASSERT_NE(Shown(), nullptr);
    const HWND Window = Shown()->Handle();
    MoveTo(&Form, 120, 150);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(IsWindowVisible(Window));

    MoveTo(Hinted);
    Wait(Application->HintPause());
    ASSERT_NE(Shown(), nullptr);
    Hinted->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Hinted->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Shown(), nullptr);
    MoveTo(Hinted, 6, 6);
    // After a click, moves on the same control do not restart the hint even after twice the pause;
    // only moving to another control brings one back.
    Wait(Application->HintPause() * 2);
    EXPECT_EQ(Shown(), nullptr) << "not again on the clicked control";
    MoveTo(Other);
    Wait(Application->HintPause());
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Caption(), "Stop");
}

TEST_F(HintTest, DisabledControlsShowTheirHintsToo)
{
    // The mouse falls through a disabled control to its parent.
    auto* Shape = new TShape(&Form);
    Shape->SetBounds(10, 100, 40, 40);
    Shape->SetHint("Eject");
    Shape->SetParent(&Form);
    const struct {
        TControl* Control;
        const char* Hint;
    } Cases[] = {{Hinted, "Play"}, {Shape, "Eject"}};
    for (const auto& C : Cases) {
        C.Control->SetEnabled(false);
        // Moving to bare form first ends any hint from the previous case, so each case starts its
        // pause afresh.
        MoveTo(&Form, 120, 150);
        MoveTo(&Form, C.Control->Left() + 5, C.Control->Top() + 6);
        Wait(Application->HintPause());
        ASSERT_NE(Shown(), nullptr) << C.Hint;
        EXPECT_EQ(Shown()->Caption(), C.Hint);
        RECT R;
        GetWindowRect(Shown()->Handle(), &R);
        // Messages go to the form, so the pointer is in form coordinates: 100 plus the control's
        // left plus 5.
        EXPECT_EQ(R.left, 100 + C.Control->Left() + 5) << C.Hint;
        EXPECT_EQ(R.top, 100 + C.Control->Top() + 6 + 20) << C.Hint;
    }
}

TEST_F(HintTest, ShowHintComesFromTheParentUnlessSet)
{
    struct Case {
        bool ApplicationShowHint;
        bool FormShowHint;
        std::optional<bool> ControlShowHint; // none: ParentShowHint
        bool Shows;
    };
    for (const Case& C :
         {Case{true, true, std::nullopt, true}, Case{true, false, std::nullopt, false}, Case{true, false, true, true},
          Case{true, true, false, false}, Case{false, true, true, false}}) {
        Application->SetShowHint(C.ApplicationShowHint);
        Form.SetShowHint(C.FormShowHint);
        // Resetting ParentShowHint each pass keeps an earlier case's explicit ShowHint from
        // carrying over. The application switch overrides all, an explicit control value beats the
        // form, and otherwise the form's value is inherited.
        Hinted->SetParentShowHint(true);
        if (C.ControlShowHint)
            Hinted->SetShowHint(*C.ControlShowHint);
        MoveTo(&Form, 120, 150);
        MoveTo(Hinted);
        Wait(Application->HintPause());
        EXPECT_EQ(Shown() != nullptr, C.Shows)
            << C.ApplicationShowHint << C.FormShowHint << (C.ControlShowHint ? int(*C.ControlShowHint) : -1);
    }
}

TEST_F(HintTest, ApplicationHintFollowsTheLongHintUnderThePointer)
{
    std::vector<std::string> Seen;
    Application->OnHint = [&](TObject*) { Seen.push_back(Application->Hint()); };
    // With the form's ShowHint off no window appears, yet Application->Hint follows the long part.
    // The second move in the same box adds nothing, so OnHint fires only on a change, and bare
    // form gives an empty hint.
    Form.SetShowHint(false);
    MoveTo(Hinted);
    MoveTo(Hinted, 7, 7);
    MoveTo(Other);
    MoveTo(&Form, 120, 150);
    EXPECT_EQ(Seen, (std::vector<std::string>{"Plays the disc from the current track", "Stop", ""}));
}

TEST_F(HintTest, DrawnAsTheTooltip)
{
    MoveTo(Hinted);
    Wait(Application->HintPause());
    ASSERT_NE(Shown(), nullptr);
    Pump();
    detail::TSurface Pixels = detail::CaptureWindow(Shown()->Handle());
    const auto At = [&](int32_t X, int32_t Y) { return Pixels.ColorOf(Pixels.Value(X, Y)); };
    EXPECT_EQ(At(0, 0), RGB(0, 0, 0)) << "black frame";
    EXPECT_EQ(At(Pixels.Width() - 1, Pixels.Height() - 1), RGB(0, 0, 0));
    EXPECT_EQ(At(1, 1), RGB(255, 255, 225)) << "pale yellow";
    int32_t Text = 0;
    // Counts black pixels inside the one-pixel frame; more than 10 shows text was drawn.
    for (int32_t Y = 1; Y + 1 < Pixels.Height(); ++Y)
        for (int32_t X = 1; X + 1 < Pixels.Width(); ++X)
            Text += At(X, Y) == RGB(0, 0, 0);
    EXPECT_GT(Text, 10) << "the text in black " << Pixels.Width() << "x" << Pixels.Height();
    EXPECT_EQ(Shown()->Font()->Name(), "MS Sans Serif");
}

} // namespace
