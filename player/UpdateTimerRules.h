// TUpdateTimerRules: the intervals of the main window's update timer and when
// it is switched on or off, apart from the window. The window passes its state
// (minimized, a tape side being dubbed, the application active) to each rule;
// the timer and the device's mode come through narrow interfaces, so the rules
// can be driven without a form.
#pragma once

#include "cdcommon/Mplayer_TQ_Win32.h"

#include <cstdint>
#include <functional>

class TTimer;

// The update timer as the rules see it.
class IUpdateTimer {
public:
    virtual ~IUpdateTimer() = default;
    virtual uint32_t Interval() const = 0;
    virtual void SetInterval(uint32_t Value) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool Value) = 0;
};

// A TTimer as an IUpdateTimer.
class TUpdateTimerOf : public IUpdateTimer {
public:
    explicit TUpdateTimerOf(TTimer& Timer) : timer_(Timer) {}
    uint32_t Interval() const override;
    void SetInterval(uint32_t Value) override;
    bool Enabled() const override;
    void SetEnabled(bool Value) override;

private:
    TTimer& timer_;
};

// The interval table, in milliseconds.
constexpr uint32_t kNormalInterval = 1000;           // playing, stopped, in the background
constexpr uint32_t kDubbingInterval = 250;           // a side being dubbed in the active window
constexpr uint32_t kBackgroundDubbingInterval = 750; // dubbing, the window hidden or minimized
constexpr uint32_t kSettleInterval = 900;            // at least, once the device left the recorded mode
constexpr uint32_t kRetryInterval = 2000;            // the first tick retrying a device that failed

// The readout's colours that a tick's interval rule asks for.
enum class TReadoutColours { Unchanged, Dubbing, Normal };

class TUpdateTimerRules {
public:
    // DeviceMode is asked for the device's mode only where a rule needs it.
    TUpdateTimerRules(IUpdateTimer& Timer, std::function<TMPModes()> DeviceMode)
        : timer_(Timer), deviceMode_(std::move(DeviceMode))
    {
    }

    // The window became active: the normal interval, or the dubbing one
    // (and the timer on) while a side is dubbed in a window not minimized.
    void Activated(bool Minimized, bool Dubbing);
    // The window lost the activation (or the application was restored): the
    // normal interval unless minimized; minimized, the timer goes off unless
    // a side is dubbed, which goes on at the background interval.
    void Deactivated(bool Minimized, bool Dubbing);
    // The window was hidden: as Deactivated, with the normal interval kept
    // for a minimized window and the rest for one that is not.
    void Hidden(bool Minimized, bool Dubbing);
    // A tick's rule for a disc that may be present: the dubbing interval at
    // most while a dubbed side plays (unless minimized), the settle interval
    // at least once the device left RecordedMode. RecordedMode is the mode
    // the window last recorded (RecordState).
    TReadoutColours TickInterval(bool Minimized, bool Dubbing, TMPModes RecordedMode, bool Present);
    // The end of a tick: a minimized window not dubbing needs no timer.
    void TickEnded(bool Minimized, bool Dubbing);
    // The idle rule: the timer goes off in the background unless dubbing,
    // comes on again for a device playing in the foreground and goes off for
    // a stopped device unless dubbing. True when the application should wait
    // for messages (Done), which it should in the background.
    bool Idle(bool Active, bool Dubbing);
    // The first tick's device failed: retry at the retry interval.
    void Retry();

private:
    IUpdateTimer& timer_;
    std::function<TMPModes()> deviceMode_;
};
