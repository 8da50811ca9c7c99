// The one clock of the process. GetTickCount, timeGetTime, Sleep, window timers
// and device events all read it. It is a real clock by default; tests install a
// manual clock of their own (tests/support/ManualClock.h), on which a message
// wait with nothing to do jumps straight to the next due timer or device
// event. Threads wait on the clock itself, so a wait ends when the clock
// reaches its time, real or manual.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, never decreasing.
    virtual uint64_t Now() const = 0;
    virtual void SleepFor(uint32_t milliseconds) = 0;
    // How long a message wait for `deadline` may block in poll(): -1 forever.
    virtual int WaitTimeout(std::optional<uint64_t> deadline) const = 0;
    // A message wait for `deadline` ended without anything to do.
    virtual void WaitTimedOut(uint64_t deadline) = 0;
    // Blocks until the clock reaches `time` or `done` (when set) holds;
    // returns whether `done` held. `done` runs under the clock's lock, so it
    // only looks; whoever makes it true calls Wake.
    virtual bool WaitUntil(uint64_t time, const std::function<bool()>& done) = 0;
    // Has the waits look at their predicates again.
    virtual void Wake() = 0;
};

namespace detail {

// Where the threads waiting on a clock sleep.
struct ClockSleepers {
    std::mutex lock;
    std::condition_variable woken;
    void WakeAll();
};

} // namespace detail

class RealClock final : public Clock {
public:
    uint64_t Now() const override;
    void SleepFor(uint32_t milliseconds) override;
    int WaitTimeout(std::optional<uint64_t> deadline) const override;
    void WaitTimedOut(uint64_t) override {}
    bool WaitUntil(uint64_t time, const std::function<bool()>& done) override;
    void Wake() override;
};

// The clock in use; the real one unless another was installed.
Clock& CurrentClock();
// Installs `clock` (nullptr puts the real clock back). The caller keeps it
// alive while installed.
void InstallClock(Clock* clock);

DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD milliseconds);
