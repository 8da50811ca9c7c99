// The one window thread: every window of the process lives on it and every
// message is dispatched on it. It is the first thread that creates a window
// or asks for a message. Other threads post to it, wake it and hand it work.
#pragma once

// True on the window thread, and on any thread while no window thread exists.
bool IsWindowThread();

namespace detail {

void ClaimWindowThread();
// Wakes the window thread's message wait (any thread).
void WakeWindowThread();
// The descriptor the message wait polls for wake-ups, and emptying it.
int WakeFd();
void ConsumeWakeUps();

} // namespace detail
