/*
 * Picks the machine's host folder from the environment, makes sure it exists and lays out the run
 * folder in it. MachineFolder remembers the last folder made under a mutex, so repeated calls with
 * an unchanged $VELMORIN_MACHINE skip the file system.
 */
#include "platform/win/kernel/MachineFolder.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

namespace {

std::filesystem::path DefaultMachineFolder()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "velmorin-machine";
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives /tmp/.local/share/velmorin-machine.
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local/share/velmorin-machine";
}

} // namespace

std::filesystem::path MachineFolder()
{
    // The folder is made when it is first named, not on every call: the
    // registry asks for it on each read.
    static std::mutex guard;
    static std::string named; // the VELMORIN_MACHINE the folder was made for
    static std::filesystem::path made;
    const char* configured = std::getenv("VELMORIN_MACHINE");
    const std::lock_guard<std::mutex> lock(guard);
    // The early return applies only while VELMORIN_MACHINE is set; for the default folder the path
    // is worked out on every call, but it is made only when it differs from made.
    if (configured && *configured && !made.empty() && named == configured)
        return made;
    std::filesystem::path folder = configured && *configured ? std::filesystem::path(configured)
                                                             : DefaultMachineFolder();
    if (folder != made) {
        std::filesystem::create_directories(folder);
        made = folder;
    }
    named = configured ? configured : "";
    return folder;
}

std::filesystem::path RunPath(const std::filesystem::path& machine, const char* part)
{
    return machine / "run" / part;
}

void MakeRunFolder(const std::filesystem::path& machine)
{
    for (const char* folder : {kRunWindows, kRunMutexes, kRunCdClaims})
        std::filesystem::create_directories(RunPath(machine, folder));
    for (const char* file : {kRunHandles, kRunMessages})
        std::ofstream(RunPath(machine, file), std::ios::app);
}
