// What a machine folder holds, for tests that compare a machine before and
// after a program's run: every file and folder and every registry value.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// Each file and folder below Machine by its relative path, and each value of
// the registry as "[key] value line".
std::set<std::string> MachineState(const std::filesystem::path& Machine);

// What After has that Before had not, and what it lost, one a line.
std::string MachineStateChanges(const std::set<std::string>& Before, const std::set<std::string>& After);

// The names of the entries of folder, in order (none for a missing folder).
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
