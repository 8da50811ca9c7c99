// The tape sequencer on fake sides and a fake deck, without a form: runs of
// both sides and of side two alone, the side-two prompt and the time format
// put back on every way out.
#include "player/TapeSequencer.h"
#include "player/RecordState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class FakeSide : public ITapeSide {
public:
    explicit FakeSide(std::vector<uint32_t> Tracks) : tracks_(std::move(Tracks)) {}
    int32_t Count() const override { return int32_t(tracks_.size()); }
    uint32_t Track(int32_t Index) const override { return tracks_.at(size_t(Index)); }
    int32_t Place() const override { return place_; }
    void SetPlace(int32_t Value) override { place_ = Value; }

private:
    std::vector<uint32_t> tracks_;
    int32_t place_ = 99;
};

class FakeTimer : public IUpdateTimer {
public:
    uint32_t Interval() const override { return 250; }
    void SetInterval(uint32_t) override {}
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool Value) override { enabled_ = Value; }

private:
    bool enabled_ = true;
};

// Logs what the sequencer does; the prompt answers from a list.
class FakeDeck : public ITapeDeck {
public:
    FakeDeck(Log& Log, FakeTimer& Timer, uint8_t& RecordState) : log_(Log), timer_(Timer), recordState_(RecordState) {}

    class Hold : public TTimeFormatHold {
    public:
        explicit Hold(Log& Log) : log_(Log) { log_.push_back("ms"); }
        ~Hold() override { log_.push_back("format back"); }

    private:
        Log& log_;
    };
    std::unique_ptr<TTimeFormatHold> HoldMilliseconds() override { return std::make_unique<Hold>(log_); }
    void Stop() override { log_.push_back("stop"); }
    void PlayFirstTrack(uint32_t Track) override { log_.push_back("first " + std::to_string(Track)); }
    void PlayTrack(uint32_t Track) override
    {
        log_.push_back("play " + std::to_string(Track));
        // The user's Play leaves the state idle; the sequencer sets it again.
        recordState_ = kRecordIdle;
    }
    void Pause() override { log_.push_back("pause"); }
    bool ConfirmSideTwo() override
    {
        log_.push_back(std::string("prompt, timer ") + (timer_.Enabled() ? "on" : "off"));
        const bool Answer = Answers.at(0);
        Answers.erase(Answers.begin());
        return Answer;
    }

    std::vector<bool> Answers;

private:
    Log& log_;
    FakeTimer& timer_;
    uint8_t& recordState_;
};

class TapeSequencerTest : public testing::Test {
protected:
    // Steps until the run ends (or 20 steps), each step a "|" in the log.
    void RunToEnd(FakeSide& Side1, FakeSide& Side2)
    {
        for (int I = 0; I < 20 && RecordState == kRecordDubbing; ++I) {
            Events.push_back("|");
            if (!Sequencer.Step(Side1, Side2))
                return;
        }
    }

    // The window's recording state, which the run sets as it goes.
    uint8_t RecordState = kRecordIdle;
    Log Events;
    FakeTimer Timer;
    FakeDeck Deck{Events, Timer, RecordState};
    TTapeSequencer Sequencer{Deck, Timer, RecordState};
};

TEST_F(TapeSequencerTest, BothSidesPlayTrackByTrackWithThePromptBetween)
{
    FakeSide Side1({3, 1});
    FakeSide Side2({5});
    Deck.Answers = {true};
    Sequencer.Start(Side1, Side2, false);
    EXPECT_EQ(RecordState, kRecordDubbing);
    RunToEnd(Side1, Side2);
    EXPECT_EQ(Events,
              (Log{"first 3", "|", "ms", "play 1", "format back", "|", "ms", "prompt, timer off", "play 5",
                   "format back", "|", "ms", "stop", "format back"}));
    EXPECT_EQ(RecordState, kRecordIdle);
    EXPECT_TRUE(Timer.Enabled());
    EXPECT_EQ(Side1.Place(), 2);
    EXPECT_EQ(Side2.Place(), 1);
}

TEST_F(TapeSequencerTest, SideTwoAloneStopsFirstAndPromptsOnce)
{
    FakeSide Side1({1, 2});
    FakeSide Side2({4, 6});
    Deck.Answers = {true};
    Sequencer.Start(Side1, Side2, true);
    EXPECT_EQ(Side1.Place(), 2);
    EXPECT_EQ(Side2.Place(), -1);
    RunToEnd(Side1, Side2);
    EXPECT_EQ(Events,
              (Log{"stop", "|", "prompt, timer off", "ms", "play 4", "format back", "|", "ms", "play 6", "format back",
                   "|", "ms", "stop", "format back"}));
    EXPECT_EQ(RecordState, kRecordIdle);
}

// With nothing planned for side two the run ends after side one: no prompt
// asks the user to turn the tape for nothing.
TEST_F(TapeSequencerTest, AnEmptySideTwoEndsTheRunWithoutItsPrompt)
{
    FakeSide Side1({3});
    FakeSide Side2({});
    Sequencer.Start(Side1, Side2, false);
    RunToEnd(Side1, Side2);
    EXPECT_EQ(Events, (Log{"first 3", "|", "ms", "stop", "format back"}));
    EXPECT_EQ(RecordState, kRecordIdle);
}

TEST_F(TapeSequencerTest, AbortAtThePromptPausesAndPutsTheTimeFormatBack)
{
    FakeSide Side1({2});
    FakeSide Side2({7});
    Deck.Answers = {false};
    Sequencer.Start(Side1, Side2, false);
    RunToEnd(Side1, Side2);
    EXPECT_EQ(Events, (Log{"first 2", "|", "ms", "prompt, timer off", "pause", "format back"}));
    EXPECT_TRUE(Timer.Enabled());
    EXPECT_TRUE(Sequencer.SideTwoPromptDue());
    // The run is still there: the next step asks again.
    Deck.Answers = {true};
    Events.clear();
    EXPECT_TRUE(Sequencer.Step(Side1, Side2));
    EXPECT_EQ(Events, (Log{"prompt, timer off", "ms", "play 7", "format back"}));
}

TEST(TapeSequencerPlanTest, RunStartFromTheDialogsChoice)
{
    struct Row {
        bool SideTwoChosen;
        int32_t Side1;
        int32_t Side2;
        bool SideTwoOnly;
        bool Nothing;
    };
    const Row Rows[] = {
        {false, 3, 2, false, false}, {false, 3, 0, false, false}, {false, 0, 2, true, false},
        {false, 0, 0, true, true},   {true, 3, 2, true, false},   {true, 3, 0, true, true},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(testing::Message() << "side two " << R.SideTwoChosen << ", " << R.Side1 << " + " << R.Side2);
        const TDubbingStart Run = TTapeSequencer::PlanStart(R.SideTwoChosen, R.Side1, R.Side2);
        EXPECT_EQ(Run.SideTwoOnly, R.SideTwoOnly);
        EXPECT_EQ(Run.NothingToRecord, R.Nothing);
    }
}

} // namespace
