// What a restart of the machine does, as Windows did at start-up: the moves
// MoveFileExA delayed, the renames of WININIT.INI (Windows 95 family; the file
// then becomes WININIT.BAK), then each RunOnce command, removed from the
// registry before it runs and waited for. Each step's outcome is logged; a
// failed step is reported and the others go on.
#pragma once

#include <ostream>

// True when every step succeeded.
bool RebootMachine(std::ostream& log);
