// What a machine folder holds, for tests that compare a machine before and
// after a program's run: every file and folder and every registry value.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// Each file and folder below Machine by its relative path, and each value of
// the registry as "[key] value line". The running programs' own folder
// (run/) and the lock files beside stored files are left out: they come and
// go with the programs.
std::set<std::string> MachineState(const std::filesystem::path& Machine);

// The names of the entries of folder, in order (none for a missing folder).
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);
