/*
 * Keeps the scheduled device events in two maps that change together. byDue orders actions by due
 * moment and then id, so the earliest comes first and, among events due together, the first
 * scheduled. dueOf maps an id back to its moment, so cancelling needs no search. No lock guards
 * them, so all calls have to come from one thread.
 */
#include "platform/win/kernel/ClockEvents.h"

#include <map>
#include <utility>

namespace {

struct ScheduledEvents {
    // Ordered by moment, then by scheduling order.
    std::map<std::pair<uint64_t, ClockEventId>, std::function<void()>> byDue;
    // Gives the moment that, together with the id, forms an event's key in byDue.
    std::map<ClockEventId, uint64_t> dueOf;
    ClockEventId lastId = 0;
};

ScheduledEvents& Events()
{
    static ScheduledEvents events;
    return events;
}

} // namespace

ClockEventId ScheduleClockEvent(uint64_t due, std::function<void()> action)
{
    ScheduledEvents& events = Events();
    // Ids count up from 1, so a fresh id is nonzero until the counter wraps.
    ClockEventId id = ++events.lastId;
    events.byDue.emplace(std::make_pair(due, id), std::move(action));
    events.dueOf.emplace(id, due);
    return id;
}

void CancelClockEvent(ClockEventId id)
{
    ScheduledEvents& events = Events();
    auto found = events.dueOf.find(id);
    if (found == events.dueOf.end())
        return;
    // The key is rebuilt from the recorded moment; an unknown id returned above with nothing
    // changed.
    events.byDue.erase({found->second, id});
    events.dueOf.erase(found);
}

namespace detail {

std::optional<uint64_t> NextClockEventDue()
{
    const ScheduledEvents& events = Events();
    if (events.byDue.empty())
        return std::nullopt;
    return events.byDue.begin()->first.first;
}

bool RunDueClockEvents(uint64_t now)
{
    ScheduledEvents& events = Events();
    bool ran = false;
    // Events due at 100 with ids 3 and 5 run 3 then 5, and an event that an action schedules for
    // now or earlier runs in the same call.
    for (; !events.byDue.empty() && events.byDue.begin()->first.first <= now; ran = true) {
        auto first = events.byDue.begin();
        // The event leaves both maps before it runs, so its action may schedule or cancel events,
        // itself included, without breaking this loop.
        std::function<void()> action = std::move(first->second);
        events.dueOf.erase(first->first.second);
        events.byDue.erase(first);
        action();
    }
    return ran;
}

} // namespace detail
