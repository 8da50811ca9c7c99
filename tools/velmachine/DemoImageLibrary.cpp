/*
 * Copies a built NViewLib.dll into the machine's Windows system folder, at its host path. The
 * folder is created first, and any earlier copy is overwritten.
 */
#include "tools/velmachine/DemoImageLibrary.h"

#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/SystemInfo.h"

std::filesystem::path InstallImageLibrary(const std::filesystem::path& Built)
{
    char System[MAX_PATH] = {};
    // The folder comes from GetSystemDirectoryA, so the copy lands where that call points inside
    // the machine.
    GetSystemDirectoryA(System, sizeof(System));
    const std::filesystem::path Target = Machine()->HostPath(std::string(System) + "\\NViewLib.dll");
    std::filesystem::create_directories(Target.parent_path());
    std::filesystem::copy_file(Built, Target, std::filesystem::copy_options::overwrite_existing);
    return Target;
}
