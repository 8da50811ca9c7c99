// Starting a program of the machine as its user would: by its Windows path,
// or by a shortcut (".lnk") from the Start menu or the desktop, which gives
// the program, its arguments and its working folder.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>
#include <vector>

// Runs a command line in Folder (the current one when empty) and waits for
// it; false when it could not start.
bool RunAndWait(const std::string& CommandLine, const std::string& Folder, DWORD& ExitCode);

// The command line and working folder that starting Path with Arguments
// means: a shortcut's target with its own arguments first, in its working
// folder; a program in its own folder. Throws EMachineError for a shortcut
// that can't be read.
struct TProgramStart {
    std::string CommandLine;
    std::string Folder;
};
TProgramStart ProgramStartOf(const std::string& Path, const std::vector<std::string>& Arguments);

// Starts Path and waits for it; its exit code, or 1 when it can't start.
DWORD StartProgram(const std::string& Path, const std::vector<std::string>& Arguments);
