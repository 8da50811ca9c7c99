// Handles unique on the machine and never reused. Each process reserves blocks
// of numbers from a counter in the machine's run/ folder, under a file lock,
// so numbers from two processes never meet and a stale handle stays unknown.
#pragma once

#include "platform/win/kernel/WinTypes.h"

// A handle no process of the machine has had. Never 0 and never negative as
// a signed number. Throws std::runtime_error when the counter can't be used.
HANDLE NewMachineHandle();
