/*
 * Runs a count-down held in the control's caption. Start reads the caption's leading number and
 * enables the timer. Each Tick lowers the number by one and fires OnWait. Stop, or the count
 * running out, disables the timer, puts the starting number back and sets ModalResult (mrOk or
 * mrCancel). WaitForEnd pumps messages while the timer runs, and Paint draws what is left as a
 * bar.
 */
#include "lookup/Wait.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessagePump.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/mm/Sound.h"
#include "platform/win/user/Messages.h"

#include <algorithm>
#include <cctype>

namespace {

// Start value when the caption's number is 0 or missing.
constexpr int32_t kEmptyStart = 15;

// Keys and mouse presses that the wait swallows.
bool IsUserInput(UINT Message)
{
    switch (Message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return true;
    default: return false;
    }
}

// Registers TWait during static initialisation; the comma operator yields a bool to initialise the
// constant.
const bool Registered = (RegisterClasses({&TWait::StaticClass()}), true);

} // namespace

int32_t detail::LeadingNumber(const std::string& Text)
{
    // All-blank or empty text gives npos, so the loop never runs and 0 results. Digits stop being
    // read once Value passes 0x7FFFFFFF, which keeps it within int64; "99999999999" is capped to
    // 2147483647.
    size_t I = Text.find_first_not_of(' ');
    int64_t Value = 0;
    for (; I < Text.size() && std::isdigit(static_cast<unsigned char>(Text[I])) && Value <= 0x7FFFFFFF; ++I)
        Value = Value * 10 + (Text[I] - '0');
    return int32_t(std::min<int64_t>(Value, 0x7FFFFFFF));
}

const TMetaClass& TCustomWait::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCustomWait>("TCustomWait", &TCustomControl::StaticClass()).Build();
    return Class;
}

const TMetaClass& TWait::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TWait>("TWait", &TCustomWait::StaticClass())
                                        .String("Caption", &TWait::Caption, &TWait::SetCaption)
                                        .Integer("Interval", &TWait::Interval, &TWait::SetInterval)
                                        .Default(1000)
                                        .Event<void(TObject*, int32_t)>("OnWait", &TWait::OnWait)
                                        .Event<void(TObject*)>("OnWaiting", &TWait::OnWaiting)
                                        .Event<void(TObject*)>("OnWaitStart", &TWait::OnWaitStart)
                                        .Event<void(TObject*)>("OnWaitStop", &TWait::OnWaitStop)
                                        .Event<void(TObject*)>("OnTimeout", &TWait::OnTimeout)
                                        .Build();
    return Class;
}

TCustomWait::TCustomWait(TComponent* AOwner) : TCustomControl(AOwner), timer_(this)
{
    timer_.SetEnabled(false);
    timer_.OnTimer = [this](TObject*) { Tick(); };
    SetBounds(0, 0, 192, 32);
    SetCaption("60");
    Font()->SetName("Courier");
    Font()->SetSize(8);
    Font()->SetPitch(fpFixed);
}

void TCustomWait::Fire(const TNotifyEvent& Event, TObject* Sender)
{
    if (Event)
        Event(Sender);
}

void TCustomWait::Start()
{
    // Captions "0" and "abc" both give 0 here, so the count starts from 15.
    startValue_ = detail::LeadingNumber(Caption());
    if (startValue_ == 0) {
        startValue_ = kEmptyStart;
        SetCaption(std::to_string(kEmptyStart));
    }
    timer_.SetEnabled(true);
    Fire(OnWaitStart, this);
}

void TCustomWait::Tick()
{
    // With caption "3", OnWait gets 2 and the caption becomes "2"; at "1", OnWait gets 0 and the
    // wait times out, three ticks after Start.
    int32_t Count = detail::LeadingNumber(Caption());
    if (OnWait)
        OnWait(this, Count - 1);
    if (Count >= 2) {
        SetCaption(std::to_string(Count - 1));
    } else {
        timer_.SetEnabled(false);
        modalResult_ = mrCancel;
        RestoreCaption();
        Fire(OnTimeout, this);
    }
    Invalidate();
}

void TCustomWait::Stop()
{
    // Set before the timer is disabled, so a pump that sees Running false already reads mrOk.
    modalResult_ = mrOk;
    timer_.SetEnabled(false);
    RestoreCaption();
    Fire(OnWaitStop, this);
}

void TCustomWait::RestoreCaption()
{
    SetCaption(std::to_string(startValue_));
}

void TCustomWait::WaitForEnd()
{
    TMessageEvent Previous = Application->OnMessage;
    Application->OnMessage = [](MSG& Msg, bool& Handled) {
        if (IsUserInput(Msg.message)) {
            MessageBeep(0);
            Handled = true;
        }
    };
    // Puts the previous message filter back on every exit, exceptions included.
    ScopeGuard restore([&Previous] { Application->OnMessage = Previous; });
    modalResult_ = mrNone;
    Start();
    // Ends once Stop or the last Tick has disabled the timer; OnWaiting fires each time the check
    // finds the timer still running.
    const bool Ended = PumpMessagesUntil([this] {
        if (!Running())
            return true;
        Fire(OnWaiting, this);
        return false;
    });
    // The program is ending: the count stops with it.
    if (!Ended)
        timer_.SetEnabled(false);
}

void TCustomWait::Paint()
{
    TCanvas& C = *Canvas();
    int32_t W = Width();
    int32_t H = Height();
    C.Pen()->SetColor(clWhite);
    C.Brush()->SetColor(clWhite);
    C.Rectangle(0, 0, W, H);
    int32_t Count = detail::LeadingNumber(Caption());
    // The bar shrinks with the count: width 192, start 60 and count 30 give 30*185/60 = 92 pixels,
    // drawn from x 3.
    int32_t BarWidth = startValue_ > 0 ? Count * (W - 7) / startValue_ : 0;
    if (BarWidth > 0) {
        C.Brush()->SetColor(clHighlight);
        C.Pen()->SetColor(clHighlight);
        C.Rectangle(3, 3, 3 + BarWidth, H - 4);
    }
    C.Brush()->SetStyle(bsClear);
    C.SetFont(Font());
    C.TextOut(4, H / 2 - 8, Caption());
}
