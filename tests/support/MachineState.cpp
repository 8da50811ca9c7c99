#include "tests/support/MachineState.h"

#include <algorithm>
#include <fstream>

std::set<std::string> MachineState(const std::filesystem::path& Machine)
{
    std::set<std::string> State;
    for (auto It = std::filesystem::recursive_directory_iterator(Machine);
         It != std::filesystem::recursive_directory_iterator(); ++It) {
        const std::string Name = std::filesystem::relative(It->path(), Machine).generic_string();
        if (Name == "run") {
            It.disable_recursion_pending();
            continue;
        }
        if (!It->path().filename().string().ends_with(".lock"))
            State.insert(Name);
    }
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

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
