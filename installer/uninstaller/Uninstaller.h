// The uninstaller program's run. It is started by the product's
// "UninstallString": its own path and the product name, unquoted, so the path
// may hold blanks and the name too. The product name is whatever follows the
// last appearance of the program's own file name on the command line, without
// surrounding blanks and quotes. The user is asked before anything goes.
#pragma once

#include <cstdint>
#include <string>

// The product named by CommandLine for the program file ProgramName
// ("uninstall.exe"); empty when the line names none.
std::string ProductOfCommandLine(const std::string& CommandLine, const std::string& ProgramName);

// Exit codes of the uninstaller.
constexpr int32_t kUninstallDone = 0;
constexpr int32_t kUninstallRefused = 1;
constexpr int32_t kUninstallFailed = 2;

// Asks, removes the product and tells what waits for the next start.
int32_t RunUninstaller(const std::string& CommandLine, const std::string& ProgramName);
