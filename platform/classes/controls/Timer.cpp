/*
 * Runs a TTimer's OnTimer from a hidden window of its own. Each timer creates a window and records
 * it in a process-wide table from window handle to timer, and the shared window procedure uses
 * that table to route WM_TIMER back to the right timer. UpdateTimer restarts the Windows timer
 * whenever Enabled or Interval changes. Exceptions from the handler go to the Application when
 * there is one.
 */
#include "platform/classes/controls/Timer.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/WindowClasses.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/user/Timers.h"
#include "platform/win/user/Window.h"

#include <unordered_map>

namespace {

constexpr const char* kTimerWindowClass = "TTimerWindow";
// Each window carries only one timer, so a fixed id is enough.
constexpr UINT kTimerId = 1;

std::unordered_map<HWND, TTimer*>& TimerWindows()
{
    static std::unordered_map<HWND, TTimer*> Map;
    return Map;
}

} // namespace

const TMetaClass& TTimer::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TTimer>("TTimer", &TComponent::StaticClass())
                                        .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled)
                                        .Default(true)
                                        .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval)
                                        .Default(1000)
                                        .Event("OnTimer", &TTimer::OnTimer)
                                        .Build();
    return Class;
}

namespace {
const bool Registered = (RegisterClass(TTimer::StaticClass()), true);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    window_ = detail::CreateHiddenWindow(kTimerWindowClass, &TTimer::WindowProcedure, "");
    if (!window_)
        throw EInvalidOperation("Not enough timers available");
    // The window must be in the table before the timer can fire.
    TimerWindows()[window_] = this;
    UpdateTimer();
}

TTimer::~TTimer()
{
    // Erasing the entry first means a WM_TIMER that is still queued finds no timer.
    TimerWindows().erase(window_);
    if (IsWindow(window_))
        DestroyWindow(window_);
}

void TTimer::SetInterval(uint32_t Value)
{
    if (Value == interval_)
        return;
    interval_ = Value;
    UpdateTimer();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == enabled_)
        return;
    enabled_ = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Killing first means a new interval starts counting afresh. When the timer is disabled or the
    // interval is zero, it stays stopped.
    KillTimer(window_, kTimerId);
    if (enabled_ && interval_ != 0 && !SetTimer(window_, kTimerId, interval_, nullptr))
        throw EInvalidOperation("Not enough timers available");
}

void TTimer::Fire()
{
    if (!OnTimer)
        return;
    try {
        OnTimer(this);
    } catch (...) {
        // Without an Application, the exception goes back out through the window procedure.
        if (!Application)
            throw;
        Application->HandleException(this);
    }
}

LRESULT TTimer::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        auto Found = TimerWindows().find(hwnd);
        if (Found != TimerWindows().end())
            Found->second->Fire();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
