/*
 * Keeps the watched descriptors in a map keyed by ids that count up, and polls them together with
 * the window thread's wake-up descriptor. Each poll rebuilds the pollfd list from the map and
 * collects the ready ids. Only then do the callbacks run, each id looked up again so that watches
 * removed in the meantime are skipped. The map and the id counter are shared by every call on the
 * window thread.
 */
#include "platform/win/user/FdWatch.h"

#include "platform/win/kernel/Clock.h"
#include "platform/win/user/WindowThread.h"

#include <cerrno>
#include <map>
#include <poll.h>
#include <vector>

namespace {

struct Watch {
    int fd;
    short events;
    std::function<void(short)> onReady;
};

struct Watches {
    std::map<FdWatchId, Watch> byId;
    FdWatchId lastId = 0;
};

Watches& AllWatches()
{
    static Watches watches;
    return watches;
}

// Polls the wake-up descriptor and every watched one; returns poll()'s count
// and fills `ready` with the watches that have events.
int PollAll(int timeout, std::vector<std::pair<FdWatchId, short>>& ready)
{
    // The wake-up descriptor always sits at index 0, so watched descriptor i is fds[i] and its id
    // is ids[i - 1].
    std::vector<pollfd> fds{{detail::WakeFd(), POLLIN, 0}};
    std::vector<FdWatchId> ids;
    for (const auto& [id, watch] : AllWatches().byId) {
        fds.push_back({watch.fd, watch.events, 0});
        ids.push_back(id);
    }
    int count = poll(fds.data(), fds.size(), timeout);
    // An interrupted poll (EINTR) reports 1 instead of -1, so WaitForInput does not take it for a
    // timeout and move the clock; other errors give -1 and no callbacks.
    if (count <= 0)
        return count < 0 && errno == EINTR ? 1 : count;
    // Draining the wake-ups keeps the next poll from returning at once for the same wake-up.
    if (fds[0].revents)
        detail::ConsumeWakeUps();
    for (size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents)
            ready.emplace_back(ids[i - 1], fds[i].revents);
    return count;
}

void RunCallbacks(const std::vector<std::pair<FdWatchId, short>>& ready)
{
    for (const auto& [id, revents] : ready) {
        auto found = AllWatches().byId.find(id);
        if (found == AllWatches().byId.end())
            continue; // unwatched by an earlier callback
        // The callback is copied before it runs, so it survives when it unwatches its own id and
        // its map entry is erased.
        std::function<void(short)> onReady = found->second.onReady;
        onReady(revents);
    }
}

} // namespace

FdWatchId WatchFd(int fd, short events, std::function<void(short revents)> onReady)
{
    Watches& watches = AllWatches();
    // Pre-increment makes the first id 1, so 0 is not handed out.
    FdWatchId id = ++watches.lastId;
    watches.byId.emplace(id, Watch{fd, events, std::move(onReady)});
    return id;
}

void UnwatchFd(FdWatchId id)
{
    AllWatches().byId.erase(id);
}

namespace detail {

bool RunReadyFdCallbacks()
{
    // With no watches nothing is polled, not even the wake-up descriptor, and the call never
    // blocks.
    if (AllWatches().byId.empty())
        return false;
    std::vector<std::pair<FdWatchId, short>> ready;
    PollAll(0, ready);
    RunCallbacks(ready);
    return !ready.empty();
}

bool WaitForInput(std::optional<uint64_t> deadline)
{
    Clock& clock = CurrentClock();
    std::vector<std::pair<FdWatchId, short>> ready;
    // A count of 0 with a deadline means poll timed out, so the clock is told the deadline was
    // reached; without a deadline, or after EINTR, the clock is left alone.
    if (PollAll(clock.WaitTimeout(deadline), ready) == 0 && deadline)
        clock.WaitTimedOut(*deadline);
    RunCallbacks(ready);
    return !ready.empty();
}

} // namespace detail
