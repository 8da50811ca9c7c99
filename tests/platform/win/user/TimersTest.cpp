/*
 * Tests SetTimer and KillTimer on the manual clock, which starts at 1000 ms. Each wait in
 * GetMessageA jumps the clock to the next due timer, so the tick count after a WM_TIMER is exact.
 * Timers arrive as messages through GetMessageA or PeekMessageA, and DispatchMessageA is what
 * calls a timer function.
 */
#include "tests/support/WindowTestSupport.h"

#include "platform/win/user/Timers.h"
#include "platform/win/user/UpdateRegion.h"

namespace {

using TimersTest = WindowTest;

// Waits for the next message as a loop would, dispatching it.
MSG NextDispatched()
{
    MSG msg;
    EXPECT_TRUE(GetMessageA(&msg, 0, 0, 0));
    DispatchMessageA(&msg);
    return msg;
}

TEST_F(TimersTest, ATimerFiresWhenItsPeriodHasPassed)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    ASSERT_NE(SetTimer(hwnd, 5, 250, nullptr), 0u);
    // A 250 ms period from 1000 gives messages at 1250, 1500 and 1750, each carrying the timer's
    // window and id.
    for (DWORD expected : {1250u, 1500u, 1750u}) {
        MSG msg = NextDispatched();
        EXPECT_EQ(msg.message, WM_TIMER);
        EXPECT_EQ(msg.hwnd, hwnd);
        EXPECT_EQ(msg.wParam, 5u);
        EXPECT_EQ(GetTickCount(), expected);
    }
    EXPECT_TRUE(KillTimer(hwnd, 5));
    // A second kill fails because the timer is already gone.
    EXPECT_FALSE(KillTimer(hwnd, 5));
}

TEST_F(TimersTest, MissedPeriodsFallTogetherIntoOneMessage)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    SetTimer(hwnd, 1, 100, nullptr);
    clock.Advance(350); // periods due at 1100, 1200 and 1300 have passed
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    // The three missed periods yield a single WM_TIMER.
    EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
    ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
    // The next one comes at 1400, on the original 100 ms grid, not 100 ms after the clock stood at
    // 1350.
    EXPECT_EQ(GetTickCount(), 1400u) << "the timer keeps its phase";
}

// With a timer due, a post and a pending paint all ready, the queue yields the post first, then
// WM_PAINT, then WM_TIMER.
TEST_F(TimersTest, TimerMessagesWaitForEverythingElse)
{
    HWND hwnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    PumpQueued();
    SetTimer(hwnd, 1, 100, nullptr);
    clock.Advance(100);
    PostMessageA(hwnd, WM_USER, 0, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    std::vector<UINT> order;
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(TimersTest, SettingATimerAgainRestartsItsCount)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    SetTimer(hwnd, 1, 100, nullptr);
    clock.Advance(60);
    // Setting again at 1060 restarts the count, so the message comes at 1160 rather than 1100;
    // changing the period to 500 at 1160 gives 1660.
    SetTimer(hwnd, 1, 100, nullptr);
    NextDispatched();
    EXPECT_EQ(GetTickCount(), 1160u);
    SetTimer(hwnd, 1, 500, nullptr);
    NextDispatched();
    EXPECT_EQ(GetTickCount(), 1660u);
}

// Timer 2 (every 30 ms) fires at 1030, 1060 and 1090 at depth 0, and timer 1 fires at 1100. Timer
// 1's handler runs a nested loop that sees the post first, then timer 2 at 1120 and 1150 at depth
// 1. After those two ticks it kills both timers.
TEST_F(TimersTest, NestedLoopsKeepFiringTimersAndPostedMessages)
{
    HWND hwnd = CreateTopLevel();
    PumpQueued();
    std::vector<std::string> events;
    int depth = 0;
    react = [&](HWND target, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            events.push_back("posted");
            return 0;
        }
        if (message != WM_TIMER)
            return std::nullopt;
        events.push_back("timer " + std::to_string(wParam) + " depth " + std::to_string(depth));
        if (wParam == 1 && depth == 0) {
            // A modal loop inside the handler, as a modal form runs one.
            ++depth;
            PostMessageA(target, WM_USER, 0, 0);
            int ticks = 0;
            MSG msg;
            while (ticks < 2 && GetMessageA(&msg, 0, 0, 0)) {
                // Counts only timer 2's messages, so the post does not help end the nested loop.
                ticks += msg.message == WM_TIMER && msg.wParam == 2;
                DispatchMessageA(&msg);
            }
            --depth;
            KillTimer(target, 1);
            KillTimer(target, 2);
        }
        return 0;
    };
    SetTimer(hwnd, 1, 100, nullptr);
    SetTimer(hwnd, 2, 30, nullptr);
    MSG msg;
    // Stops at seven events; by then both timers are killed.
    while (events.size() < 7 && GetMessageA(&msg, 0, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ(events,
              (std::vector<std::string>{"timer 2 depth 0", "timer 2 depth 0", "timer 2 depth 0", "timer 1 depth 0",
                                        "posted", "timer 2 depth 1", "timer 2 depth 1"}));
}

TEST_F(TimersTest, ATimerFunctionIsCalledByDispatch)
{
    // Static because a TIMERPROC is a plain function pointer, so the lambda cannot capture.
    static std::vector<std::pair<UINT, DWORD>> calls;
    calls.clear();
    TIMERPROC function = [](HWND hwnd, UINT message, UINT id, DWORD time) {
        EXPECT_EQ(hwnd, 0u);
        EXPECT_EQ(message, WM_TIMER);
        calls.emplace_back(id, time);
    };
    // With no window and id 0 each call gets a new nonzero id, so the two differ.
    UINT first = SetTimer(0, 0, 40, function);
    UINT second = SetTimer(0, 0, 40, function);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    // Resetting first to 70 ms at 1000 puts it due at 1070, after second at 1040, so second is
    // called first with time 1040.
    EXPECT_EQ(SetTimer(0, first, 70, function), first) << "a thread timer is set again by its id";
    MSG msg = NextDispatched();
    // The message still has no window; dispatching it is what calls the function.
    EXPECT_EQ(msg.hwnd, 0u);
    msg = NextDispatched();
    EXPECT_EQ(calls, (std::vector<std::pair<UINT, DWORD>>{{second, 1040}, {first, 1070}}));
    KillTimer(0, first);
    KillTimer(0, second);
}

// A 0 ms interval is raised to USER_TIMER_MINIMUM, so the first message comes at 1000 +
// USER_TIMER_MINIMUM. Destroying the window ends its timer, so next comes the other window's at
// 1050. Setting a timer on the dead window fails with 0.
TEST_F(TimersTest, AShortIntervalIsRaisedAndADestroyedWindowsTimersEnd)
{
    HWND hwnd = CreateTopLevel();
    HWND other = CreateTopLevel();
    PumpQueued();
    SetTimer(hwnd, 1, 0, nullptr);
    SetTimer(other, 1, 50, nullptr);
    MSG msg = NextDispatched();
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(GetTickCount(), 1000u + USER_TIMER_MINIMUM);
    DestroyWindow(hwnd);
    msg = NextDispatched();
    EXPECT_EQ(msg.hwnd, other);
    EXPECT_EQ(GetTickCount(), 1050u);
    EXPECT_EQ(SetTimer(hwnd, 1, 50, nullptr), 0u);
    KillTimer(other, 1);
}

} // namespace
