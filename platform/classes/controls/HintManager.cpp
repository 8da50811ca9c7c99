/*
 * Decides when the hint window shows. A move over a control that wants a hint starts the timer for
 * HintPause. When the timer fires, the short hint is shown just below the last pointer position.
 * shown_ and cancelled_ stop further moves from starting the timer again until the hover control
 * changes.
 */
#include "platform/classes/controls/HintManager.h"

#include "platform/classes/controls/Application.h"
#include "platform/win/gdi/Rects.h"

namespace {

// A hint's top lies this far below the pointer, under the arrow.
constexpr int32_t kBelowPointer = 20;
// Longer hints break into lines of at most this width.
constexpr int32_t kMaxHintWidth = 300;

// Returns npos when there is no bar, so substr(0, npos) keeps the whole text.
std::size_t BarIn(const std::string& Hint)
{
    return Hint.find('|');
}

} // namespace

std::string GetShortHint(const std::string& Hint)
{
    return Hint.substr(0, BarIn(Hint));
}

std::string GetLongHint(const std::string& Hint)
{
    const std::size_t Bar = BarIn(Hint);
    return Bar == std::string::npos ? Hint : Hint.substr(Bar + 1);
}

THintManager::THintManager()
    : timer_(std::make_unique<TTimer>(nullptr)), window_(std::make_unique<THintWindow>(nullptr))
{
    timer_->SetEnabled(false);
    timer_->OnTimer = [this](TObject* Sender) { PauseEnded(Sender); };
}

THintManager::~THintManager() = default;

void THintManager::MouseControlChanged(TControl* Control)
{
    Hide();
    cancelled_ = false;
    if (Application)
        Application->SetHint(Control ? GetLongHint(Control->Hint()) : std::string());
}

void THintManager::MouseMoved(POINT Point)
{
    point_ = Point;
    // A running timer is not restarted, so the pause counts from the first move. point_ still
    // takes every later move, so the hint is placed at the latest position.
    if (shown_ || cancelled_ || timer_->Enabled() || !WantsHint(detail::MouseControl()))
        return;
    timer_->SetInterval(pause_);
    timer_->SetEnabled(true);
}

void THintManager::Cancel()
{
    Hide();
    cancelled_ = true;
}

bool THintManager::WantsHint(const TControl* Control) const
{
    return Control && Application && Application->ShowHint() && Control->ShowHint() &&
        !GetShortHint(Control->Hint()).empty();
}

void THintManager::PauseEnded(TObject*)
{
    // Stops the timer so it fires once per pause. The control is checked again because the hover
    // control or the hint settings may have changed while waiting.
    timer_->SetEnabled(false);
    const TControl* Control = detail::MouseControl();
    if (!WantsHint(Control))
        return;
    const std::string Text = GetShortHint(Control->Hint());
    RECT Bounds = window_->CalcHintRect(kMaxHintWidth, Text);
    OffsetRect(&Bounds, point_.x, point_.y + kBelowPointer);
    window_->ActivateHint(Bounds, Text);
    shown_ = true;
}

void THintManager::Hide()
{
    timer_->SetEnabled(false);
    if (shown_)
        window_->ReleaseHandle();
    shown_ = false;
}
