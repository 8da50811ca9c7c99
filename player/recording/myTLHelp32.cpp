/*
 * Checks at start-up that the process folder can be listed and shows the running program's
 * executable entry. If not, it ends the program after a message box. The result is worked out once
 * and kept.
 */
#include "player/recording/myTLHelp32.h"

#include "platform/classes/controls/MessageBox.h"
#include "platform/win/kernel/SystemInfo.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

const char* const kProcFolder = "/proc";

bool Readable(const std::string& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // Both the listing and the self/exe lookup must succeed; any filesystem error counts as
    // unreadable.
    return !error && std::filesystem::exists(std::filesystem::path(folder) / "self" / "exe", error);
}

std::string ProgramPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(0, path, MAX_PATH);
    return path;
}

} // namespace

std::string ProcessSnapshotProblem(const std::string& procFolder, const std::string& programPath)
{
    if (Readable(procFolder))
        return {};
    return "Could not load the dynamic link library " + procFolder + ".\r\n" + programPath + " will be terminated!";
}

void CheckProcessSnapshot()
{
    // Static, so the folder is examined only on the first call.
    static const std::string problem = ProcessSnapshotProblem(kProcFolder, ProgramPath());
    if (problem.empty())
        return;
    MessageBoxA(0, problem.c_str(), "Velmorin", MB_OK | MB_ICONSTOP);
    std::exit(kSnapshotMissingExitCode);
}
