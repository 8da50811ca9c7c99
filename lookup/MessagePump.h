// Waiting on the window thread while its messages keep being handled.
#pragma once

#include <functional>

// Dispatches the thread's messages, sleeping while none is queued, until
// Done holds. A quit message met meanwhile is posted again afterwards.
void PumpMessagesUntil(const std::function<bool()>& Done);
