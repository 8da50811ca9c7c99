#include "platform/win/kernel/MachineFolder.h"

#include <cstdlib>
#include <fstream>

namespace {

std::filesystem::path DefaultMachineFolder()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "velmorin-machine";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local/share/velmorin-machine";
}

} // namespace

std::filesystem::path MachineFolder()
{
    const char* configured = std::getenv("VELMORIN_MACHINE");
    std::filesystem::path folder = configured && *configured ? std::filesystem::path(configured)
                                                             : DefaultMachineFolder();
    std::filesystem::create_directories(folder);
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
