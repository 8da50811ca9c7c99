// File descriptors the message loop watches (sockets, process ends, the display
// connection): while the window thread waits for messages it polls them too,
// and a ready descriptor's callback runs on the window thread as if a message
// had arrived. Window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

using FdWatchId = uint32_t;

// `events` are poll() bits (POLLIN, POLLOUT); the callback gets the revents.
// The descriptor stays the caller's. Returns a nonzero id.
FdWatchId WatchFd(int fd, short events, std::function<void(short revents)> onReady);
// Safe from inside a callback, for its own watch or another.
void UnwatchFd(FdWatchId id);

namespace detail {

// Runs the callbacks of descriptors that are ready now, without waiting;
// true when any ran.
bool RunReadyFdCallbacks();
// Waits for a wake-up, a ready descriptor or the clock reaching `deadline`
// (forever when there is none), then runs the ready callbacks. On a manual
// clock the wait does not block when a deadline exists: the clock jumps to it.
// True when a callback ran.
bool WaitForInput(std::optional<uint64_t> deadline);

} // namespace detail
