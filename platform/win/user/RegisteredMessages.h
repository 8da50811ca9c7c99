// RegisterWindowMessageA: a message number for a name, the same for every
// process of the machine (kept in run/messages, one name a line, under a
// lock). Names match without regard to case.
#pragma once

#include "platform/win/kernel/WinTypes.h"

// 0xC000 to 0xFFFF; 0 for an empty name, a name with a line break, or when
// the range is used up.
UINT RegisterWindowMessageA(const char* name);
