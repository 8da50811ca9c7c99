/*
 * Snapshots a machine folder as a set of strings: every path below it, relative, plus every value
 * line of its registry.reg prefixed with its key. Comparing two snapshots with MachineStateChanges
 * gives what was added and removed. FolderEntries lists one folder's names sorted.
 */
#include "tests/support/MachineState.h"

#include <algorithm>
#include <fstream>

std::set<std::string> MachineState(const std::filesystem::path& Machine)
{
    std::set<std::string> State;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Machine))
        State.insert(std::filesystem::relative(Entry.path(), Machine).generic_string());
    // A line starting with "[" opens a key, and a quoted line is a value of the latest key; any
    // other line is skipped. A missing file adds no values.
    std::ifstream Registry(Machine / "registry.reg");
    std::string Key;
    for (std::string Line; std::getline(Registry, Line);) {
        if (Line.starts_with("["))
            Key = Line;
        else if (Line.starts_with("\""))
            State.insert(Key + " " + Line);
    }
    return State;
}

std::string MachineStateChanges(const std::set<std::string>& Before, const std::set<std::string>& After)
{
    std::string Changes;
    for (const std::string& Name : After)
        if (!Before.contains(Name))
            Changes += "left: " + Name + "\n";
    for (const std::string& Name : Before)
        if (!After.contains(Name))
            Changes += "gone: " + Name + "\n";
    return Changes;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code missing;
    // With the error_code overload a missing folder gives no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
