/*
 * Each TUpdateTimerOf call passes straight through to the wrapped TTimer, and TUpdateTimerRules
 * sets the interval and enabled state of an IUpdateTimer from the window state given to each call.
 * The rules hold no state of their own beyond the timer and the mode callback, which only
 * TickInterval and Idle call.
 */
#include "player/UpdateTimerRules.h"

#include "platform/classes/controls/Timer.h"

uint32_t TUpdateTimerOf::Interval() const
{
    return timer_.Interval();
}

void TUpdateTimerOf::SetInterval(uint32_t Value)
{
    timer_.SetInterval(Value);
}

bool TUpdateTimerOf::Enabled() const
{
    return timer_.Enabled();
}

void TUpdateTimerOf::SetEnabled(bool Value)
{
    timer_.SetEnabled(Value);
}

void TUpdateTimerRules::Activated(bool Minimized, bool Dubbing)
{
    // A minimized window gets the normal interval even while dubbing; this rule only switches the
    // timer on, never off.
    timer_.SetInterval(Minimized || !Dubbing ? kNormalInterval : kDubbingInterval);
    if (Dubbing)
        timer_.SetEnabled(true);
}

void TUpdateTimerRules::Deactivated(bool Minimized, bool Dubbing)
{
    if (!Minimized)
        timer_.SetInterval(kNormalInterval);
    else if (!Dubbing)
        timer_.SetEnabled(false);
    else
        timer_.SetInterval(kBackgroundDubbingInterval);
}

void TUpdateTimerRules::Hidden(bool Minimized, bool Dubbing)
{
    if (Minimized)
        timer_.SetInterval(kNormalInterval);
    else if (!Dubbing)
        timer_.SetEnabled(false);
    else
        timer_.SetInterval(kBackgroundDubbingInterval);
}

TReadoutColours TUpdateTimerRules::TickInterval(bool Minimized, bool Dubbing, TMPModes RecordedMode, bool Present)
{
    const TMPModes Mode = deviceMode_();
    // Example: with an interval of 1000, dubbing, playing and present in a window that is not
    // minimized, the interval becomes 250 and the readout takes dubbing colours; minimized, the
    // interval stays as it is but the colours still change.
    if (Dubbing && Mode == mpPlaying && Present) {
        if (timer_.Interval() > kDubbingInterval && !Minimized)
            timer_.SetInterval(kDubbingInterval);
        return TReadoutColours::Dubbing;
    }
    if (Mode != RecordedMode && Present) {
        // This only raises the interval: 250 becomes 900, while 1000 or 2000 stays.
        if (timer_.Interval() < kSettleInterval)
            timer_.SetInterval(kSettleInterval);
        return TReadoutColours::Normal;
    }
    return TReadoutColours::Unchanged;
}

void TUpdateTimerRules::TickEnded(bool Minimized, bool Dubbing)
{
    if (Minimized && !Dubbing)
        timer_.SetEnabled(false);
}

bool TUpdateTimerRules::Idle(bool Active, bool Dubbing)
{
    if (!Active && !Dubbing)
        timer_.SetEnabled(false);
    // The mode is read again in each check, so one call may run the callback twice.
    if (Active && !timer_.Enabled() && deviceMode_() == mpPlaying)
        timer_.SetEnabled(true);
    if (!Dubbing && timer_.Enabled() && deviceMode_() == mpStopped)
        timer_.SetEnabled(false);
    return !Active;
}

void TUpdateTimerRules::Retry()
{
    timer_.SetInterval(kRetryInterval);
    timer_.SetEnabled(true);
}
