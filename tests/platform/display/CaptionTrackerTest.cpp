/*
 * Tests TCaptionTracker, which is given a press, moves and a release in screen coordinates and
 * acts on the window the press lands on. A press on the caption drags the window. A press on a
 * caption button sends that button's WM_SYSCOMMAND only when the release is over the same button.
 * Move and Release return true only while the tracker is handling the press. The commands reach
 * Procedure only after Pump dispatches the queue, and Procedure records them in the shared
 * commands vector.
 */
#include "platform/display/CaptionTracker.h"

#include "platform/win/user/Input.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shared between Procedure and the tests; the fixture and each button case clear it, so only the
// commands of the current case are compared.
std::vector<WPARAM> commands;

LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND)
        commands.push_back(wParam & 0xFFF0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The tests call this before checking commands, because the tracker's commands are only seen once
// the queue is dispatched.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// A 300 x 200 window at (100, 100): caption from y 104 to 122, buttons 18
// wide from the frame's inner edge (x 396): close at 378-395, maximize at
// 358-375, minimize at 340-357.
class CaptionTrackerTest : public ::testing::Test {
protected:
    CaptionTrackerTest()
    {
        WNDCLASSA windowClass;
        windowClass.lpfnWndProc = &Procedure;
        windowClass.lpszClassName = "TCaptioned";
        RegisterClassA(&windowClass);
        // Clears commands left by an earlier test, since the vector outlives each fixture.
        commands.clear();
    }
    // Unregistered so that the next fixture's RegisterClassA of the same name succeeds.
    ~CaptionTrackerTest() override { UnregisterClassA("TCaptioned", 0); }

    HWND Create(DWORD style)
    {
        // Every window is visible and has the same place and size, and the caption and button
        // coordinates above depend on both.
        return CreateWindowExA(0, "TCaptioned", "Captioned", style | WS_VISIBLE, 100, 100, 300, 200, 0, 0, 0, nullptr);
    }
    RECT RectOf(HWND hwnd)
    {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        return rect;
    }

    TTemporaryMachine machine;
    TCaptionTracker tracker;
};

TEST_F(CaptionTrackerTest, DraggingTheCaptionMovesTheWindowButNotAMaximizedOne)
{
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW);
    tracker.Press(POINT{150, 110});
    EXPECT_TRUE(tracker.Move(POINT{180, 90}));
    EXPECT_TRUE(tracker.Move(POINT{200, 130}));
    EXPECT_TRUE(tracker.Release(POINT{200, 130}));
    // The window moves by the offset from press to release, (200 - 150, 130 - 110) = (50, 20),
    // from (100, 100); the intermediate move to (180, 90) leaves no trace.
    EXPECT_EQ(RectOf(hwnd).left, 150);
    EXPECT_EQ(RectOf(hwnd).top, 120);
    EXPECT_FALSE(tracker.Move(POINT{300, 300})) << "the drag ended";

    // y 200 is below the caption (104 to 122), so the tracker takes no part and each call returns
    // false.
    tracker.Press(POINT{200, 200}); // the client area is the window's own
    EXPECT_FALSE(tracker.Move(POINT{220, 220}));
    EXPECT_FALSE(tracker.Release(POINT{220, 220}));
    EXPECT_EQ(RectOf(hwnd).left, 150);

    ShowWindow(hwnd, SW_MAXIMIZE);
    RECT maximized = RectOf(hwnd);
    // The caption of a maximized window is pressed and dragged, yet the window must stay where
    // maximizing put it.
    tracker.Press(POINT{maximized.left + 50, maximized.top + 10});
    EXPECT_FALSE(tracker.Move(POINT{maximized.left + 90, maximized.top + 40}));
    EXPECT_EQ(RectOf(hwnd).left, maximized.left);
    DestroyWindow(hwnd);
}

TEST_F(CaptionTrackerTest, ACaptionButtonSendsItsCommandWhenReleasedOverIt)
{
    struct ButtonCase {
        DWORD style;
        int x;
        int releaseX;
        std::vector<WPARAM> expected;
    };
    // Presses at y 110 fall inside the caption. x picks close, maximize or minimize by the
    // coordinates above, and releaseX decides whether the release stays on that button.
    const ButtonCase cases[] = {
        {WS_OVERLAPPEDWINDOW, 387, 390, {SC_CLOSE}},
        {WS_OVERLAPPEDWINDOW, 370, 370, {SC_MAXIMIZE}},
        {WS_OVERLAPPEDWINDOW, 352, 352, {SC_MINIMIZE}},
        {WS_OVERLAPPEDWINDOW, 387, 300, {}},                   // let go elsewhere
        {WS_OVERLAPPEDWINDOW, 387, 370, {}},                   // on another button
        {WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX, 352, 352, {}}, // greyed
        {WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, 370, 370, {}}, // greyed
    };
    for (const ButtonCase& test : cases) {
        commands.clear();
        HWND hwnd = Create(test.style);
        tracker.Press(POINT{test.x, 110});
        // Where a command is expected, the tracker must claim the move; in the other cases either
        // answer passes.
        EXPECT_TRUE(tracker.Move(POINT{test.releaseX, 110}) || test.expected.empty());
        tracker.Release(POINT{test.releaseX, 110});
        // A press that starts on a button is never a drag, even when released elsewhere, so the
        // window stays at x 100.
        EXPECT_EQ(RectOf(hwnd).left, 100) << "pressing a button drags nothing";
        Pump();
        EXPECT_EQ(commands, test.expected) << std::hex << test.style << " at " << std::dec << test.x;
        DestroyWindow(hwnd);
        // Drains the destroy messages so they are handled before the next case's window is made.
        Pump();
    }
}

TEST_F(CaptionTrackerTest, TheMaximizeButtonOfAMaximizedWindowRestoresIt)
{
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW);
    // Pressing and releasing at x 370 hits maximize, and the window is zoomed once Pump delivers
    // SC_MAXIMIZE.
    tracker.Press(POINT{370, 110});
    tracker.Release(POINT{370, 110});
    Pump();
    ASSERT_TRUE(IsZoomed(hwnd));
    RECT maximized = RectOf(hwnd);
    // The point where the test expects the maximize button of the maximized window, which now
    // sends SC_RESTORE.
    POINT restore{maximized.right - 4 - 2 - 16 - 2 - 8, maximized.top + 12};
    tracker.Press(restore);
    tracker.Release(restore);
    Pump();
    EXPECT_FALSE(IsZoomed(hwnd));
    // Both commands in this order show that the same button first maximized the window and then
    // restored it.
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE}));
    DestroyWindow(hwnd);
}

} // namespace
