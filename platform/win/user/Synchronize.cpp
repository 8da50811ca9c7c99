/*
 * Hands work from other threads to the window thread. Synchronize queues a packaged task under a
 * mutex, wakes the window thread and blocks on the task's future. RunSynchronizedWork, called on
 * the window thread, drains that queue, and the future carries completion and any exception back
 * to the waiting thread.
 */
#include "platform/win/user/Synchronize.h"

#include "platform/win/user/WindowThread.h"

#include <deque>
#include <future>
#include <mutex>

namespace {

struct HandedWork {
    std::mutex mutex;
    std::deque<std::packaged_task<void()>> tasks;
};

HandedWork& Work()
{
    static HandedWork work;
    return work;
}

} // namespace

void Synchronize(const std::function<void()>& work)
{
    if (IsWindowThread()) {
        work();
        return;
    }
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    {
        std::lock_guard lock(Work().mutex);
        Work().tasks.push_back(std::move(task));
    }
    detail::WakeWindowThread();
    // Blocks until the window thread has run the task; get() rethrows anything the work threw.
    done.get();
}

namespace detail {

bool RunSynchronizedWork()
{
    HandedWork& work = Work();
    for (bool ran = false;; ran = true) {
        std::packaged_task<void()> task;
        {
            std::lock_guard lock(work.mutex);
            if (work.tasks.empty())
                return ran;
            task = std::move(work.tasks.front());
            work.tasks.pop_front();
        }
        task();
    }
}

} // namespace detail
