#include "platform/win/kernel/Clock.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <thread>

namespace {

RealClock realClock;
std::atomic<Clock*> installedClock{&realClock};

} // namespace

uint64_t RealClock::Now() const
{
    // Time since boot, as GetTickCount counts it.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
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
    return int(std::min<uint64_t>(*deadline - now, INT_MAX));
}

int ManualClock::WaitTimeout(std::optional<uint64_t> deadline) const
{
    return deadline ? 0 : -1;
}

void ManualClock::WaitTimedOut(uint64_t deadline)
{
    uint64_t now = now_.load();
    while (now < deadline && !now_.compare_exchange_weak(now, deadline)) {
    }
}

Clock& CurrentClock()
{
    return *installedClock.load();
}

void InstallClock(Clock* clock)
{
    installedClock.store(clock ? clock : &realClock);
}

ScopedManualClock::ScopedManualClock(uint64_t start) : ManualClock(start)
{
    InstallClock(this);
}

ScopedManualClock::~ScopedManualClock()
{
    InstallClock(nullptr);
}

DWORD GetTickCount()
{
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
