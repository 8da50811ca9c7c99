// The machine's default sound.
#pragma once

#include "platform/win/kernel/WinTypes.h"

// Sounds the default beep (every type sounds the same).
BOOL MessageBeep(UINT uType);

namespace detail {
// Beeps sounded in this process so far.
uint32_t BeepCount();
} // namespace detail
