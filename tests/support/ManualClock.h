// The manual clock of tests: an implementation of the platform's Clock that
// moves only when told to, installed as the process's clock while a test runs.
#pragma once

#include "platform/win/kernel/Clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <optional>

// Time moves only when told to: by Advance, by Sleep, or by a message wait
// that has nothing to do but wait for the next due event. Each move wakes the
// threads waiting on the clock; when the clock goes, their waits end.
class ManualClock : public Clock {
public:
    explicit ManualClock(uint64_t start = 0) : now_(start) {}
    ~ManualClock() override;
    uint64_t Now() const override { return now_.load(); }
    void SleepFor(uint32_t milliseconds) override { Advance(milliseconds); }
    int WaitTimeout(std::optional<uint64_t> deadline) const override;
    void WaitTimedOut(uint64_t deadline) override;
    bool WaitUntil(uint64_t time, const std::function<bool()>& done) override;
    void Wake() override { sleepers_.WakeAll(); }
    void Advance(uint64_t milliseconds);

private:
    // Ends every wait and returns once no thread is inside one.
    void EndWaits();

    std::atomic<uint64_t> now_;
    detail::ClockSleepers sleepers_;
    bool ended_ = false;
    int waiters_ = 0;
    std::condition_variable left_;
};

// A manual clock that is the process's clock for as long as it lives.
class ScopedManualClock final : public ManualClock {
public:
    explicit ScopedManualClock(uint64_t start = 0);
    ~ScopedManualClock() override;
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
};
