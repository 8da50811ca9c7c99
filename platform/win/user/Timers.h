// Window timers. A timer makes a WM_TIMER only when nothing else is queued,
// has at most one pending, and lets missed periods fall together into one.
// Setting a timer that exists restarts its count with the new interval.
// Window thread only.
#pragma once

#include "platform/win/user/Messages.h"

#include <cstdint>
#include <optional>

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT idEvent, DWORD time);

// Intervals below this are raised to it.
constexpr UINT USER_TIMER_MINIMUM = 10;

// For a window, returns nonzero (the id, or 1 for id 0) on success; with no
// window, the id of the timer (a new one unless idEvent names one of the
// thread's timers). 0 when `hwnd` is no window of this process.
UINT SetTimer(HWND hwnd, UINT idEvent, UINT elapse, TIMERPROC timerFunc);
BOOL KillTimer(HWND hwnd, UINT idEvent);

namespace detail {

// The earliest moment after `now` at which a timer becomes due; without
// `cosmetic`, leaving out the timers that only refresh a look.
std::optional<uint64_t> NextTimerDue(uint64_t now, bool cosmetic = true);
// Marks a timer as one that only refreshes a look (a caret's blink): it runs
// as any other, but a wait for work to do does not count it.
void MarkTimerCosmetic(HWND hwnd, UINT idEvent);
// The WM_TIMER of the timer due longest, within the filter; `remove` starts
// its next period.
bool TakeTimerMessage(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove, uint64_t now);
// Calls the timer function of a WM_TIMER made for one; false when it has none.
bool CallTimerFunction(const MSG& msg);
void KillWindowTimers(HWND hwnd);

} // namespace detail
