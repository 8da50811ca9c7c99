// A small count-down control: a caller waits, with the user interface alive,
// until something stops the control or a number of timer ticks has run out.
// The caption holds the count; a bar shows what is left of it. While
// WaitForEnd runs, key presses and mouse clicks are swallowed with a beep.
// Window thread only.
#pragma once

#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/Timer.h"

#include <functional>
#include <string>

namespace detail {
// Leading blanks, then decimal digits up to the first other character (no
// digits: 0; capped at the largest Integer).
int32_t LeadingNumber(const std::string& Text);
} // namespace detail

using TWaitEvent = std::function<void(TObject* Sender, int32_t Remaining)>;

class TCustomWait : public TCustomControl {
public:
    explicit TCustomWait(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    uint16_t Interval() const { return uint16_t(timer_.Interval()); }
    void SetInterval(uint16_t Value) { timer_.SetInterval(Value); }
    bool Running() const { return timer_.Enabled(); }

    // Counts down from the caption's number (15 when it holds none).
    virtual void Start();
    // Ends the wait with mrOk.
    virtual void Stop();
    // Starts and handles the application's messages (PumpMessagesUntil)
    // until the count runs out (mrCancel) or Stop is called (mrOk); a quit
    // of the program stops the count and ends the wait at once.
    virtual void WaitForEnd();
    // The caption shows the count of the last start again.
    virtual void RestoreCaption();

    TWaitEvent OnWait;
    TNotifyEvent OnWaiting;
    TNotifyEvent OnWaitStart;
    TNotifyEvent OnWaitStop;
    TNotifyEvent OnTimeout;

protected:
    void Paint() override;

private:
    void Tick();
    static void Fire(const TNotifyEvent& Event, TObject* Sender);

    TTimer timer_;
    int32_t startValue_ = 60;
    TModalResult modalResult_ = mrNone;
};

class TWait : public TCustomWait {
public:
    using TCustomWait::TCustomWait;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
