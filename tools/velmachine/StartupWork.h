// What the machine does when it starts: the renames of WININIT.INI's
// [Rename] section (Windows 95 family) and the RunOnce commands of the
// registry, besides the pending moves of Reboot.h.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>
#include <vector>

// One line of [Rename]: the file to replace ("NUL": delete the source) and
// the file that takes its place, in file order.
struct TWininitRename {
    std::string target;
    std::string source;
};

// Throws EMachineError when the file exists but can't be read.
std::vector<TWininitRename> WininitRenames();
// "C:\WINDOWS\WININIT.INI".
std::string WininitPath();

// A string value of a RunOnce key, HKEY_LOCAL_MACHINE's before
// HKEY_CURRENT_USER's, each in the order the values were made.
struct TRunOnceCommand {
    HKEY root = 0;
    std::string name;
    std::string command;
};

// Throws EMachineError when the registry can't be read.
std::vector<TRunOnceCommand> RunOnceCommands();
bool DeleteRunOnceCommand(const TRunOnceCommand& command);
