// Runs the machine's own command, velmachine, as another process of the
// machine (its broadcasts cross processes as a user's would).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>

// Runs velmachine with the arguments (Windows command-line rules) and waits
// for it; its exit code, or 0xFFFFFFFF when it could not be started.
DWORD RunVelmachine(const std::string& arguments);
