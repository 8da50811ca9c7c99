// DOS batch files (".bat") as the machine runs them. Its command interpreter
// is the host's shell, given the batch's commands translated into its own
// language when the batch starts; a batch file needs no execute permission.
// The commands known are those batch files of this system use: ERASE and DEL
// (files), DELTREE (folders with all they hold; "/Y" is taken), MOVE (a file
// onto a new name or into a folder; "/Y" taken); REM, ECHO and blank lines do
// nothing, a leading "@" is dropped. Any other command, or a known one with
// other switches or missing names, fails as "Bad command or file name" did,
// and the batch goes on. Names are the machine's Windows paths, quoted when
// they hold blanks; a relative one is taken from the batch's folder. The
// batch ends with 0 when every command did its work, else with 1.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

constexpr std::size_t kLargestBatchFile = 64 * 1024;
constexpr std::size_t kLongestBatchLine = 1024;

// Whether the file name names a batch file (extension ".bat", any case).
bool IsBatchFile(const std::string& FileName);

// The shell commands that do what the batch text says, run in the folder
// WorkingFolder (a full Windows path); nothing for a text that can be no
// batch file: longer than kLargestBatchFile, a line longer than
// kLongestBatchLine, or a NUL byte. Text after a Ctrl+Z is not read.
std::optional<std::string> BatchScript(const std::string& Text, const std::string& WorkingFolder);
