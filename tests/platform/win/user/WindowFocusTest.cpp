/*
 * Tests activation, keyboard focus, enabling and mouse capture across windows built by the
 * WindowTest fixture, checking both what the queries return and the messages logged to the windows
 * that lose or gain them.
 */
#include "tests/support/WindowTestSupport.h"

#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

using WindowFocusTest = WindowTest;

// The newest visible window is active and focused. SetActiveWindow returns the previous one, sends
// it WM_ACTIVATE with WA_INACTIVE and the new window in lParam, and raises the new one. Hiding
// first moves activation back to second. Destroying second then leaves nothing active, as first is
// hidden.
TEST_F(WindowFocusTest, ActivationMovesBetweenWindowsAndFallsBackWhenOneHides)
{
    HWND first = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND second = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    TakeLog();
    EXPECT_EQ(SetActiveWindow(first), second);
    std::vector<LoggedMessage> messages = TakeMessages();
    // At least four messages are logged, and index 1 must be the deactivation of second, so these
    // checks depend on that order.
    ASSERT_GE(messages.size(), 4u);
    EXPECT_EQ(messages[1].hwnd, second);
    EXPECT_EQ(messages[1].message, WM_ACTIVATE);
    EXPECT_EQ(LOWORD(messages[1].wParam), WA_INACTIVE);
    EXPECT_EQ(HWND(messages[1].lParam), first);
    EXPECT_EQ(GetTopWindow(0), first) << "activation raises the window";
    ShowWindow(first, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetForegroundWindow(), second);
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), 0u) << "a hidden window does not take the activation";
    EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(WindowFocusTest, FocusOnAChildActivatesItsWindowAndLeavesWhenItIsDisabled)
{
    HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND other = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND edit = CreateChild(top);
    HWND button = CreateChild(top);
    TakeLog();
    // Focusing a child of an inactive window activates that window; SetFocus returns the window
    // that had the focus, other.
    EXPECT_EQ(SetFocus(edit), other);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetFocus(), edit);
    TakeLog();
    EXPECT_EQ(SetFocus(button), edit);
    std::vector<LoggedMessage> messages = TakeMessages();
    // Moving focus within one window sends exactly two messages: WM_KILLFOCUS to the old child
    // with the new one in wParam, then WM_SETFOCUS to the new child with the old one in wParam.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].hwnd, edit);
    EXPECT_EQ(messages[0].message, WM_KILLFOCUS);
    EXPECT_EQ(HWND(messages[0].wParam), button);
    EXPECT_EQ(messages[1].hwnd, button);
    EXPECT_EQ(messages[1].message, WM_SETFOCUS);
    EXPECT_EQ(HWND(messages[1].wParam), edit);

    // EnableWindow returns whether the window was disabled before. Disabling the window that holds
    // the focused child clears the focus. The two calls each send it WM_ENABLE.
    EXPECT_FALSE(EnableWindow(top, FALSE)) << "it was enabled";
    EXPECT_FALSE(IsWindowEnabled(top));
    EXPECT_EQ(GetFocus(), 0u);
    EXPECT_TRUE(EnableWindow(top, TRUE)) << "it was disabled";
    EXPECT_EQ(TakeLog(top), (std::vector<std::string>{"WM_ENABLE", "WM_ENABLE"}));
}

TEST_F(WindowFocusTest, CaptureChangesAreAnnouncedToTheLoser)
{
    HWND first = CreateTopLevel();
    HWND second = CreateTopLevel();
    // SetCapture returns the previous capture window, 0 at first. A change sends the loser
    // WM_CAPTURECHANGED with the new window in lParam. Destroying the capturing window or calling
    // ReleaseCapture clears the capture.
    EXPECT_EQ(SetCapture(first), 0u);
    TakeLog();
    EXPECT_EQ(SetCapture(second), first);
    std::vector<LoggedMessage> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].hwnd, first);
    EXPECT_EQ(messages[0].message, WM_CAPTURECHANGED);
    EXPECT_EQ(HWND(messages[0].lParam), second);
    EXPECT_EQ(GetCapture(), second);
    DestroyWindow(second);
    EXPECT_EQ(GetCapture(), 0u);
    SetCapture(first);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0u);
}

} // namespace
