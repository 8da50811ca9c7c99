/*
 * Keeps every timer of the process in one list, in creation order. SetTimer and KillTimer edit
 * that list. The message loop asks NextTimerDue when to wake, TakeTimerMessage for a due WM_TIMER,
 * and CallTimerFunction to run the timer's callback. Timers with no window are keyed by window 0
 * and take their ids from a counter that skips ids already in use. Due times are absolute clock
 * values.
 */
#include "platform/win/user/Timers.h"

#include "platform/win/kernel/Clock.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/user/WindowTable.h"

#include <algorithm>
#include <vector>

namespace {

// due is the clock time of the next WM_TIMER; interval has already been raised to
// USER_TIMER_MINIMUM.
struct Timer {
    HWND hwnd;
    UINT id;
    uint64_t interval;
    uint64_t due;
    TIMERPROC function;
    bool cosmetic = false;
};

struct TimerList {
    std::vector<Timer> timers; // in order of creation
    UINT lastThreadTimerId = 0;
};

TimerList& List()
{
    static TimerList list;
    return list;
}

std::vector<Timer>::iterator FindTimer(HWND hwnd, UINT id)
{
    auto& timers = List().timers;
    return std::find_if(timers.begin(), timers.end(),
                        [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
}

UINT NewThreadTimerId()
{
    TimerList& list = List();
    // Skips 0, which callers read as failure, and any id a thread timer already holds, so wrapping
    // past the top still gives a free id.
    do
        ++list.lastThreadTimerId;
    while (list.lastThreadTimerId == 0 || FindTimer(0, list.lastThreadTimerId) != list.timers.end());
    return list.lastThreadTimerId;
}

bool InFilter(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

} // namespace

UINT SetTimer(HWND hwnd, UINT idEvent, UINT elapse, TIMERPROC timerFunc)
{
    if (hwnd != 0 && !detail::FindWindowRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    uint64_t interval = std::max(elapse, USER_TIMER_MINIMUM);
    uint64_t due = CurrentClock().Now() + interval;
    UINT id = idEvent;
    // A thread timer keeps its id only when that id names an existing one; id 0 or an unknown id
    // gets a fresh one.
    if (hwnd == 0 && (id == 0 || FindTimer(0, id) == List().timers.end()))
        id = NewThreadTimerId();
    auto existing = FindTimer(hwnd, id);
    if (existing != List().timers.end())
        *existing = Timer{hwnd, id, interval, due, timerFunc};
    else
        List().timers.push_back(Timer{hwnd, id, interval, due, timerFunc});
    // A window timer with id 0 returns 1, since 0 would mean failure.
    return hwnd == 0 || id != 0 ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT idEvent)
{
    auto found = FindTimer(hwnd, idEvent);
    if (found == List().timers.end())
        return FALSE;
    List().timers.erase(found);
    return TRUE;
}

namespace detail {

std::optional<uint64_t> NextTimerDue(uint64_t now, bool cosmetic)
{
    std::optional<uint64_t> next;
    for (const Timer& timer : List().timers)
        if (timer.due > now && (cosmetic || !timer.cosmetic) && (!next || timer.due < *next))
            next = timer.due;
    return next;
}

void MarkTimerCosmetic(HWND hwnd, UINT idEvent)
{
    auto found = FindTimer(hwnd, idEvent);
    if (found != List().timers.end())
        found->cosmetic = true;
}

bool TakeTimerMessage(MSG& msg, HWND hwnd, UINT first, UINT last, bool remove, uint64_t now)
{
    if (!InFilter(WM_TIMER, first, last))
        return false;
    Timer* chosen = nullptr;
    for (Timer& timer : List().timers)
        if (timer.due <= now && (hwnd == 0 || timer.hwnd == hwnd) && (!chosen || timer.due < chosen->due))
            chosen = &timer;
    if (!chosen)
        return false;
    // lParam 1 marks a message made for a timer with a function, and CallTimerFunction checks it.
    msg = MSG{chosen->hwnd, WM_TIMER, chosen->id, chosen->function ? 1 : 0, DWORD(now), {}};
    if (remove) {
        // The next period keeps the timer's phase; the missed ones are dropped.
        uint64_t missed = (now - chosen->due) / chosen->interval;
        chosen->due += (missed + 1) * chosen->interval;
    }
    return true;
}

bool CallTimerFunction(const MSG& msg)
{
    if (msg.message != WM_TIMER || msg.lParam == 0)
        return false;
    auto found = FindTimer(msg.hwnd, msg.wParam);
    if (found == List().timers.end() || !found->function)
        return false;
    found->function(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
    return true;
}

void KillWindowTimers(HWND hwnd)
{
    std::erase_if(List().timers, [&](const Timer& timer) { return timer.hwnd == hwnd; });
}

} // namespace detail
