// The update timer's interval rules on a fake timer, without a form.
#include "player/UpdateTimerRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A timer that logs every change as "interval N" or "on"/"off".
class FakeTimer : public IUpdateTimer {
public:
    // The fake starts from the given interval and state, which the rules under test read back
    // through Interval and Enabled.
    FakeTimer(uint32_t Interval, bool Enabled) : interval_(Interval), enabled_(Enabled) {}
    uint32_t Interval() const override { return interval_; }
    void SetInterval(uint32_t Value) override
    {
        interval_ = Value;
        // Every call is logged, even one that sets the value already held, so a repeated "interval
        // 1000" in the tables below means the rules set that interval again, not that the timer
        // changed.
        Log.push_back("interval " + std::to_string(Value));
    }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool Value) override
    {
        enabled_ = Value;
        Log.push_back(Value ? "on" : "off");
    }

    std::vector<std::string> Log;

private:
    uint32_t interval_;
    bool enabled_;
};

using Log = std::vector<std::string>;

// One row for each combination of minimized and dubbing, with the calls expected from each window
// event in turn.
struct WindowRow {
    bool Minimized;
    bool Dubbing;
    Log Activated;
    Log Deactivated;
    Log Hidden;
};

TEST(UpdateTimerRulesTest, WindowEventsFollowTheIntervalTable)
{
    // Each row starts from a timer at 500 and on; for example, not minimized and dubbing,
    // activation logs "interval 250" then "on", and hiding logs only "interval 750".
    const WindowRow Rows[] = {
        {false, false, {"interval 1000"}, {"interval 1000"}, {"off"}},
        {false, true, {"interval 250", "on"}, {"interval 1000"}, {"interval 750"}},
        {true, false, {"interval 1000"}, {"off"}, {"interval 1000"}},
        {true, true, {"interval 1000", "on"}, {"interval 750"}, {"interval 1000"}},
    };
    for (const WindowRow& Row : Rows) {
        SCOPED_TRACE(std::string("minimized ") + (Row.Minimized ? "yes" : "no") + ", dubbing " +
                     (Row.Dubbing ? "yes" : "no"));
        FakeTimer Timer(500, true);
        // The mode callback reports playing in every row, so only the window state and dubbing
        // choose the calls.
        TUpdateTimerRules Rules(Timer, [] { return mpPlaying; });
        Rules.Activated(Row.Minimized, Row.Dubbing);
        EXPECT_EQ(Timer.Log, Row.Activated);
        // The log is cleared between events so each expectation holds only that event's calls,
        // while the interval and on/off state carry over to the next event.
        Timer.Log.clear();
        Rules.Deactivated(Row.Minimized, Row.Dubbing);
        EXPECT_EQ(Timer.Log, Row.Deactivated);
        Timer.Log.clear();
        Rules.Hidden(Row.Minimized, Row.Dubbing);
        EXPECT_EQ(Timer.Log, Row.Hidden);
    }
}

// Idle's two inputs, the timer state before, the mode the callback reports, then the expected
// timer state and return value.
struct IdleRow {
    bool Active;
    bool Dubbing;
    bool EnabledBefore;
    TMPModes Mode;
    bool EnabledAfter;
    bool Done;
};

TEST(UpdateTimerRulesTest, IdleRuleSwitchesTheTimerOffWhileStoppedOrInTheBackground)
{
    // Background rows expect true from Idle and active rows false; the interval stays at 1000 in
    // every row, so the rule only switches the timer on or off.
    const IdleRow Rows[] = {
        {true, false, true, mpStopped, false, false}, // stopped: off
        {true, false, true, mpPaused, true, false},   // paused: kept
        {true, false, false, mpPlaying, true, false}, // playing: on again
        {true, true, true, mpStopped, true, false},   // dubbing between tracks: kept
        {false, false, true, mpPlaying, false, true}, // background: off
        {false, true, true, mpPlaying, true, true},   // dubbing in the background: kept
        {false, true, false, mpPlaying, false, true}, // not switched on in the background
    };
    for (const IdleRow& Row : Rows) {
        SCOPED_TRACE(testing::Message() << "active " << Row.Active << ", dubbing " << Row.Dubbing << ", on "
                                        << Row.EnabledBefore << ", mode " << Row.Mode);
        FakeTimer Timer(1000, Row.EnabledBefore);
        TUpdateTimerRules Rules(Timer, [&Row] { return Row.Mode; });
        EXPECT_EQ(Rules.Idle(Row.Active, Row.Dubbing), Row.Done);
        EXPECT_EQ(Timer.Enabled(), Row.EnabledAfter);
        EXPECT_EQ(Timer.Interval(), 1000u);
    }
}

TEST(UpdateTimerRulesTest, IdleRuleAsksForTheModeOnlyWhereItMatters)
{
    FakeTimer Timer(1000, true);
    int Asked = 0;
    // The callback counts its calls, showing when Idle consults the mode.
    TUpdateTimerRules Rules(Timer, [&Asked] {
        ++Asked;
        return mpPlaying;
    });
    Rules.Idle(false, true); // in the background, dubbing, timer on: nothing to ask
    EXPECT_EQ(Asked, 0);
    Rules.Idle(true, false); // on and not dubbing: is it stopped?
    EXPECT_EQ(Asked, 1);
}

// TickInterval's inputs, with Recorded the mode compared against the callback's and Present
// whether a disc is in, then the expected interval and colours.
struct TickRow {
    uint32_t Interval;
    bool Minimized;
    bool Dubbing;
    TMPModes Mode;
    TMPModes Recorded;
    bool Present;
    uint32_t IntervalAfter;
    TReadoutColours Colours;
};

TEST(UpdateTimerRulesTest, TickIntervalSpeedsUpDubbingAndSettlesOtherwise)
{
    // Row four traces the settling case: interval 250, not dubbing, playing against a recorded
    // stopped, disc present, ends at 900 with normal colours; when the mode equals Recorded or no
    // disc is present, the interval stays and the colours are Unchanged.
    const TickRow Rows[] = {
        {1000, false, true, mpPlaying, mpStopped, true, 250, TReadoutColours::Dubbing},
        {1000, true, true, mpPlaying, mpStopped, true, 1000, TReadoutColours::Dubbing}, // minimized: kept
        {250, false, true, mpPlaying, mpStopped, true, 250, TReadoutColours::Dubbing},
        {250, false, false, mpPlaying, mpStopped, true, 900, TReadoutColours::Normal},
        {1000, false, false, mpPlaying, mpStopped, true, 1000, TReadoutColours::Normal},
        {250, false, false, mpStopped, mpStopped, true, 250, TReadoutColours::Unchanged}, // mode as recorded
        {250, false, true, mpPlaying, mpStopped, false, 250, TReadoutColours::Unchanged}, // no disc
    };
    for (const TickRow& Row : Rows) {
        SCOPED_TRACE(testing::Message() << "interval " << Row.Interval << ", minimized " << Row.Minimized
                                        << ", dubbing " << Row.Dubbing << ", mode " << Row.Mode);
        FakeTimer Timer(Row.Interval, true);
        TUpdateTimerRules Rules(Timer, [&Row] { return Row.Mode; });
        EXPECT_EQ(Rules.TickInterval(Row.Minimized, Row.Dubbing, Row.Recorded, Row.Present), Row.Colours);
        EXPECT_EQ(Timer.Interval(), Row.IntervalAfter);
        // The timer stays on in every row, so TickInterval only touches the interval.
        EXPECT_TRUE(Timer.Enabled());
    }
}

TEST(UpdateTimerRulesTest, TickEndAndRetry)
{
    FakeTimer Timer(1000, true);
    TUpdateTimerRules Rules(Timer, [] { return mpPlaying; });
    // Neither of these calls touches the timer; only the third, with true then false, switches it
    // off.
    Rules.TickEnded(false, false);
    Rules.TickEnded(true, true);
    EXPECT_TRUE(Timer.Log.empty());
    Rules.TickEnded(true, false);
    EXPECT_EQ(Timer.Log, (Log{"off"}));
    Timer.Log.clear();
    // Retry sets the interval to 2000 and then switches the timer on, in that order.
    Rules.Retry();
    EXPECT_EQ(Timer.Log, (Log{"interval 2000", "on"}));
}

} // namespace
