// Threads wait on the clock itself: a manual clock's moves and its end wake
// them, as the real clock's time does.
#include "platform/win/kernel/Clock.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

// A bound for a wait that should end, so a wait that never ends fails the
// test instead of hanging it.
constexpr std::chrono::seconds Patience(30);

struct TWaitEnd {
    const char* Name;
    // Ends the wait for time 1050 of a clock at 1000 whose predicate is `done`.
    std::function<void(std::unique_ptr<ManualClock>&, std::atomic<bool>& done)> End;
    bool DoneHeld;
};

class ManualClockWaitTest : public ::testing::TestWithParam<TWaitEnd> {};

TEST_P(ManualClockWaitTest, AWaitEndsWhenTheClockReachesItsTimeOrItsPredicateHolds)
{
    // The clock goes before the wait is joined, so no wait outlives the test.
    std::atomic<bool> done{false};
    std::atomic<bool> waiting{false};
    std::future<bool> wait;
    auto clock = std::make_unique<ManualClock>(1000);
    ManualClock& waitedOn = *clock;
    wait = std::async(std::launch::async, [&] {
        return waitedOn.WaitUntil(1050, [&] {
            waiting = true;
            return done.load();
        });
    });
    // The predicate is first asked inside the wait.
    while (!waiting)
        std::this_thread::yield();
    waitedOn.Advance(49);
    EXPECT_NE(wait.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "ended before its time";
    GetParam().End(clock, done);
    ASSERT_EQ(wait.wait_for(Patience), std::future_status::ready);
    EXPECT_EQ(wait.get(), GetParam().DoneHeld);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ManualClockWaitTest,
    ::testing::Values(TWaitEnd{"Advance", [](auto& clock, auto&) { clock->Advance(1); }, false},
                      TWaitEnd{"MessageWaitJump", [](auto& clock, auto&) { clock->WaitTimedOut(2000); }, false},
                      TWaitEnd{"SleepOnTheClock", [](auto& clock, auto&) { clock->SleepFor(5); }, false},
                      TWaitEnd{"PredicateAndWake",
                               [](auto& clock, auto& done) {
                                   done = true;
                                   clock->Wake();
                               },
                               true},
                      TWaitEnd{"ClockGoes", [](auto& clock, auto&) { clock.reset(); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ManualClockWait, AWaitForAPassedTimeOrAHeldPredicateReturnsAtOnce)
{
    ManualClock clock(1000);
    EXPECT_FALSE(clock.WaitUntil(1000, nullptr));
    EXPECT_TRUE(clock.WaitUntil(5000, [] { return true; }));
    EXPECT_EQ(clock.Now(), 1000u) << "waiting does not move the clock";
}

TEST(RealClockWait, APredicateMadeTrueEndsALongWait)
{
    RealClock clock;
    EXPECT_FALSE(clock.WaitUntil(clock.Now(), nullptr));
    std::atomic<bool> done{false};
    auto wait = std::async(std::launch::async,
                           [&] { return clock.WaitUntil(clock.Now() + 120'000, [&] { return done.load(); }); });
    done = true;
    clock.Wake();
    ASSERT_EQ(wait.wait_for(Patience), std::future_status::ready);
    EXPECT_TRUE(wait.get());
}

} // namespace
