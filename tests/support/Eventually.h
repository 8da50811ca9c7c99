// Waiting on the real clock in tests whose programs, processes or display
// run on their own.
#pragma once

#include "platform/win/user/MessageQueue.h"

#include <chrono>
#include <functional>
#include <thread>

// Does Step (when given) and looks at Condition until it holds, pausing Pause
// between looks; false once Limit has passed.
inline bool Eventually(const std::function<bool()>& Condition, std::chrono::milliseconds Limit = std::chrono::minutes(1),
                       std::chrono::milliseconds Pause = std::chrono::milliseconds(50),
                       const std::function<void()>& Step = {})
{
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    for (;;) {
        if (Step)
            Step();
        if (Condition())
            return true;
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(Pause);
    }
}

// Dispatches the messages waiting in the thread's queue.
inline void DispatchWaitingMessages()
{
    MSG Msg;
    while (PeekMessageA(&Msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&Msg);
}
