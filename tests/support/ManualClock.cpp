/*
 * Time moves only through Advance, SleepFor or WaitTimedOut, and each move wakes the sleepers.
 * WaitUntil counts the threads inside it, so the destructor's EndWaits can return only once all of
 * them have left.
 */
#include "tests/support/ManualClock.h"

ManualClock::~ManualClock()
{
    EndWaits();
}

void ManualClock::Advance(uint64_t milliseconds)
{
    now_ += milliseconds;
    Wake();
}

int ManualClock::WaitTimeout(std::optional<uint64_t> deadline) const
{
    // A wait with a deadline gets a timeout of 0, so it ends at once and WaitTimedOut jumps the
    // clock; without a deadline it gets -1.
    return deadline ? 0 : -1;
}

void ManualClock::WaitTimedOut(uint64_t deadline)
{
    uint64_t now = now_.load();
    // The clock only moves forward: if another thread has already passed the deadline, the loop
    // stops; on failure, compare_exchange_weak reloads now.
    while (now < deadline && !now_.compare_exchange_weak(now, deadline)) {}
    Wake();
}

bool ManualClock::WaitUntil(uint64_t time, const std::function<bool()>& done)
{
    std::unique_lock lock(sleepers_.lock);
    ++waiters_;
    bool held = false;
    // The predicate is checked under the lock on each wake. done is asked first, so its answer is
    // returned even when the time has also come.
    sleepers_.woken.wait(lock, [&] {
        held = done && done();
        return held || ended_ || now_.load() >= time;
    });
    // The last thread to leave wakes EndWaits.
    if (--waiters_ == 0)
        left_.notify_all();
    return held;
}

void ManualClock::EndWaits()
{
    std::unique_lock lock(sleepers_.lock);
    ended_ = true;
    sleepers_.woken.notify_all();
    left_.wait(lock, [this] { return waiters_ == 0; });
}

ScopedManualClock::ScopedManualClock(uint64_t start) : ManualClock(start)
{
    InstallClock(this);
}

ScopedManualClock::~ScopedManualClock()
{
    InstallClock(nullptr);
}
