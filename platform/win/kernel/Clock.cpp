/*
 * Holds the process clock: a pointer that starts at a real clock built during constant
 * initialisation and that InstallClock can swap. GetTickCount, timeGetTime and Sleep all read and
 * sleep through it. The real clock counts milliseconds of CLOCK_BOOTTIME. Its waits sleep on one
 * shared condition variable under a mutex, and Wake notifies that variable so every waiter checks
 * its predicate again.
 */
#include "platform/win/kernel/Clock.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <thread>

namespace {

// The real clock is ready before any dynamic initialisation (a program may
// read it that early), so its sleepers are made on first use.
constinit RealClock realClock;
// InstallClock passes a null pointer as the real clock, so this pointer is never null.
constinit std::atomic<Clock*> installedClock{&realClock};

detail::ClockSleepers& RealClockSleepers()
{
    // Made on the first wait or wake, after dynamic initialisation can have run.
    static detail::ClockSleepers sleepers;
    return sleepers;
}

} // namespace

void detail::ClockSleepers::WakeAll()
{
    // Taking the lock before notifying means a waiter that has just checked its predicate under
    // the lock is already waiting when the notify comes, so it can't miss it.
    std::lock_guard guard(lock);
    woken.notify_all();
}

uint64_t RealClock::Now() const
{
    // Time since boot, as GetTickCount counts it.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // 2 s and 500,000,000 ns give 2500 ms.
    return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

void RealClock::SleepFor(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int RealClock::WaitTimeout(std::optional<uint64_t> deadline) const
{
    if (!deadline)
        return -1;
    uint64_t now = Now();
    if (*deadline <= now)
        return 0;
    // Clamped to INT_MAX because poll takes an int timeout.
    return int(std::min<uint64_t>(*deadline - now, INT_MAX));
}

bool RealClock::WaitUntil(uint64_t time, const std::function<bool()>& done)
{
    detail::ClockSleepers& sleepers = RealClockSleepers();
    std::unique_lock lock(sleepers.lock);
    for (;;) {
        // The predicate is checked before the time, so a wait whose predicate already holds
        // returns true even when time has passed.
        if (done && done())
            return true;
        const uint64_t now = Now();
        if (now >= time)
            return false;
        // An early or spurious wake just loops, and both the predicate and the clock are checked
        // again.
        sleepers.woken.wait_for(lock, std::chrono::milliseconds(time - now));
    }
}

void RealClock::Wake()
{
    RealClockSleepers().WakeAll();
}

Clock& CurrentClock()
{
    return *installedClock.load();
}

void InstallClock(Clock* clock)
{
    installedClock.store(clock ? clock : &realClock);
}

DWORD GetTickCount()
{
    // Truncated to 32 bits, so the count wraps about every 49.7 days, as GetTickCount does.
    return DWORD(CurrentClock().Now());
}

DWORD timeGetTime()
{
    return GetTickCount();
}

void Sleep(DWORD milliseconds)
{
    CurrentClock().SleepFor(milliseconds);
}
