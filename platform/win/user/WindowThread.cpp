/*
 * Records which thread is the window thread and owns one eventfd through which other threads wake
 * its message wait.
 */
#include "platform/win/user/WindowThread.h"

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<std::thread::id> windowThread{};

int WakeDescriptor()
{
    static const int fd = [] {
        int created = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (created < 0)
            throw std::runtime_error("the window thread's wake-up descriptor can't be made");
        return created;
    }();
    return fd;
}

} // namespace

bool IsWindowThread()
{
    std::thread::id owner = windowThread.load();
    return owner == std::thread::id() || owner == std::this_thread::get_id();
}

namespace detail {

void ClaimWindowThread()
{
    std::thread::id none{};
    // Only the first claim takes effect; later calls from any thread leave the recorded thread
    // unchanged.
    windowThread.compare_exchange_strong(none, std::this_thread::get_id());
}

void WakeWindowThread()
{
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(WakeDescriptor(), &one, sizeof one);
}

int WakeFd()
{
    return WakeDescriptor();
}

void ConsumeWakeUps()
{
    uint64_t count = 0;
    // Reading returns and resets the eventfd's counter, so many wake-ups are emptied by one read;
    // with nothing pending the non-blocking read simply fails.
    [[maybe_unused]] ssize_t read_ = read(WakeDescriptor(), &count, sizeof count);
}

} // namespace detail
