// Device events on the one clock: device code (a virtual CD drive, an
// animation) schedules an action for a moment of the clock; the message loop
// runs it on the window thread once the clock reaches it, and a wait with
// nothing queued sleeps (or, on a manual clock, jumps) only until the next one.
// Window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

using ClockEventId = uint32_t;

// `due` is a moment of CurrentClock().Now(). Returns a nonzero id.
ClockEventId ScheduleClockEvent(uint64_t due, std::function<void()> action);
// Nothing happens when the event ran already or was cancelled.
void CancelClockEvent(ClockEventId id);

namespace detail {

std::optional<uint64_t> NextClockEventDue();
// Runs, in order of their moments, the events due at `now`; true when any ran.
bool RunDueClockEvents(uint64_t now);

} // namespace detail
