// TTapeSequencer: dubs the tape plan track by track, apart from the window.
// A run plays side one's tracks and then, after the side-two prompt, side
// two's; the place in each side is kept by the side itself (the side lists'
// Tags). The device, the sides, the prompt and the update timer come through
// narrow interfaces, so a run can be driven without a form.
#pragma once

#include "player/UpdateTimerRules.h"

#include <cstdint>
#include <memory>

// One side of the tape plan.
class ITapeSide {
public:
    virtual ~ITapeSide() = default;
    virtual int32_t Count() const = 0;
    // The track number of item Index.
    virtual uint32_t Track(int32_t Index) const = 0;
    // The index of the item being played (-1 before the first one).
    virtual int32_t Place() const = 0;
    virtual void SetPlace(int32_t Value) = 0;
};

// What the sequencer does with the device and the user.
class ITapeDeck {
public:
    // Puts the device's time format back when it goes.
    class TTimeFormatHold {
    public:
        virtual ~TTimeFormatHold() = default;
    };

    virtual ~ITapeDeck() = default;
    // The device in milliseconds until the hold goes.
    virtual std::unique_ptr<TTimeFormatHold> HoldMilliseconds() = 0;
    virtual void Stop() = 0;
    // The first track of a run: its range set and played (the caller holds
    // the millisecond time format).
    virtual void PlayFirstTrack(uint32_t Track) = 0;
    // A later track: its range set and played as the user's Play does.
    virtual void PlayTrack(uint32_t Track) = 0;
    // The run stops at the user's Abort: paused as the user's Pause does.
    virtual void Pause() = 0;
    // "Ready to record Side 2": true for OK, false for Abort.
    virtual bool ConfirmSideTwo() = 0;
};

// How a run starts from the dialog's choice: side two alone (its prompt
// first), or nothing to record at all.
struct TDubbingStart {
    bool SideTwoOnly = false;
    bool NothingToRecord = false;
};

class TTapeSequencer {
public:
    // RecordState is the window's state (kRecordIdle, kRecordDubbing, ...),
    // which a run sets as it goes.
    TTapeSequencer(ITapeDeck& Deck, IUpdateTimer& Timer, uint8_t& RecordState)
        : deck_(Deck), timer_(Timer), recordState_(RecordState)
    {
    }

    // A run whose side one is empty starts with side two, as a run of side
    // two alone does; with no track on the sides it would play, there is
    // nothing to record.
    static TDubbingStart PlanStart(bool SideTwoChosen, int32_t Side1Count, int32_t Side2Count);

    // Starts a run (the caller holds the millisecond time format): the first
    // track of side one plays, or for side two alone the device stops and
    // the next Step prompts for side two.
    void Start(ITapeSide& Side1, ITapeSide& Side2, bool SideTwoOnly);
    // A dubbed track ended: plays the next planned track, prompting before
    // side two; at the end of the plan the device stops and the run ends.
    // False when the user ended the run at the prompt (the device paused).
    bool Step(ITapeSide& Side1, ITapeSide& Side2);

    bool SideTwoPromptDue() const { return sideTwoPrompt_; }

private:
    // The side to play from; null when the user ended the run at the prompt.
    ITapeSide* CurrentSide(ITapeSide& Side1, ITapeSide& Side2);

    ITapeDeck& deck_;
    IUpdateTimer& timer_;
    uint8_t& recordState_;
    bool sideTwoPrompt_ = false;
};
