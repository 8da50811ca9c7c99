#include "player/TapeSequencer.h"

#include "player/RecordState.h"

TDubbingStart TTapeSequencer::PlanStart(bool SideTwoChosen, int32_t Side1Count, int32_t Side2Count)
{
    TDubbingStart Run;
    Run.SideTwoOnly = SideTwoChosen || Side1Count == 0;
    Run.NothingToRecord = Run.SideTwoOnly && Side2Count == 0;
    return Run;
}

void TTapeSequencer::Start(ITapeSide& Side1, ITapeSide& Side2, bool SideTwoOnly)
{
    Side1.SetPlace(SideTwoOnly ? Side1.Count() : 0);
    Side2.SetPlace(-1);
    sideTwoPrompt_ = true;
    recordState_ = kRecordDubbing;
    // Side two starts at the next step, after its prompt. Only a track that
    // plays at once is given its range: a range left set would end the
    // user's next Play after one track.
    if (SideTwoOnly)
        deck_.Stop();
    else
        deck_.PlayFirstTrack(Side1.Track(0));
}

ITapeSide* TTapeSequencer::CurrentSide(ITapeSide& Side1, ITapeSide& Side2)
{
    if (Side1.Place() < Side1.Count()) {
        sideTwoPrompt_ = true;
        return &Side1;
    }
    // An empty side two is no reason to turn the tape.
    if (sideTwoPrompt_ && Side2.Count() > 0) {
        const bool TimerWasOn = timer_.Enabled();
        timer_.SetEnabled(false);
        if (!deck_.ConfirmSideTwo()) {
            deck_.Pause();
            timer_.SetEnabled(TimerWasOn);
            return nullptr;
        }
        sideTwoPrompt_ = false;
        timer_.SetEnabled(TimerWasOn);
    }
    return &Side2;
}

bool TTapeSequencer::Step(ITapeSide& Side1, ITapeSide& Side2)
{
    // The time format goes back on every way out.
    std::unique_ptr<ITapeDeck::TTimeFormatHold> Milliseconds;
    for (;;) {
        ITapeSide* Side = CurrentSide(Side1, Side2);
        if (!Side)
            return false;
        if (Side->Place() > Side->Count() - 1) {
            recordState_ = kRecordIdle;
            deck_.Stop();
            return true;
        }
        if (!Milliseconds)
            Milliseconds = deck_.HoldMilliseconds();
        recordState_ = kRecordDubbing;
        Side->SetPlace(Side->Place() + 1);
        if (Side->Place() >= Side->Count())
            continue;
        deck_.PlayTrack(Side->Track(Side->Place()));
        recordState_ = kRecordDubbing;
        return true;
    }
}
