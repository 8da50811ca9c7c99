// The one clock of the process. GetTickCount, timeGetTime, Sleep, window timers
// and device events all read it. It is a real clock by default; tests install a
// manual clock, on which a message wait with nothing to do jumps straight to
// the next due timer or device event.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <atomic>
#include <cstdint>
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
};

class RealClock final : public Clock {
public:
    uint64_t Now() const override;
    void SleepFor(uint32_t milliseconds) override;
    int WaitTimeout(std::optional<uint64_t> deadline) const override;
    void WaitTimedOut(uint64_t) override {}
};

// Time moves only when told to: by Advance, by Sleep, or by a message wait
// that has nothing to do but wait for the next due event.
class ManualClock : public Clock {
public:
    explicit ManualClock(uint64_t start = 0) : now_(start) {}
    uint64_t Now() const override { return now_.load(); }
    void SleepFor(uint32_t milliseconds) override { Advance(milliseconds); }
    int WaitTimeout(std::optional<uint64_t> deadline) const override;
    void WaitTimedOut(uint64_t deadline) override;
    void Advance(uint64_t milliseconds) { now_ += milliseconds; }

private:
    std::atomic<uint64_t> now_;
};

// The clock in use; the real one unless another was installed.
Clock& CurrentClock();
// Installs `clock` (nullptr puts the real clock back). The caller keeps it
// alive while installed.
void InstallClock(Clock* clock);

// A manual clock that is the process's clock for as long as it lives.
class ScopedManualClock final : public ManualClock {
public:
    explicit ScopedManualClock(uint64_t start = 0);
    ~ScopedManualClock() override;
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
};

DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD milliseconds);
