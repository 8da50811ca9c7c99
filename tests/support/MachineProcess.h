// Runs a command line as a process of the machine and waits for its end.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>

// Starts the command line (Windows rules; Folder, a Windows path, as its
// folder when given) and waits for it; its exit code, or 0xFFFFFFFF when it
// could not be started (the error in GetLastError).
DWORD RunMachineCommand(std::string CommandLine, const char* Folder = nullptr);
