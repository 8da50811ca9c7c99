/*
 * Resolves the shell and program folders by reading a registry value, with a fallback default. The
 * default is built from the Windows folder, the Start menu folder or the current folder's drive.
 * Every answer passes through RemoveBackslash.
 */
#include "installer/engine/routines_ExpandPaths.h"

#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/HostPath.h"

#include <cstdint>

namespace {

// Root numbers as RegReadString takes them: 2 is HKEY_CURRENT_USER and 4 is HKEY_LOCAL_MACHINE.
constexpr int32_t kCurrentUser = 2;
constexpr int32_t kLocalMachine = 4;
constexpr const char* kShellFolders = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kCurrentVersion = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// The folder a registry value names, or Default when it is missing or empty.
std::string FolderFromRegistry(int32_t Root, const char* Key, const char* Name, const std::string& Default)
{
    const std::string value = RegReadString(Root, Key, Name, "");
    // An empty value counts as missing. A single trailing backslash is dropped, so "C:\Apps\"
    // becomes "C:\Apps".
    return RemoveBackslash(value.empty() ? Default : value);
}

std::string CurrentDrive()
{
    return ExtractFileDrive(GetCurrentDir());
}

} // namespace

std::string GetStartMenuFolder()
{
    return FolderFromRegistry(kCurrentUser, kShellFolders, "Start Menu", GetWindowsDir() + "\\Startmen");
}

std::string GetProgramsFolder()
{
    // The default is built before the read, so GetStartMenuFolder and its own registry read run on
    // every call, even when "Programs" is set.
    return FolderFromRegistry(kCurrentUser, kShellFolders, "Programs", GetStartMenuFolder() + "\\Programs");
}

std::string GetDesktopFolder()
{
    return FolderFromRegistry(kCurrentUser, kShellFolders, "Desktop", GetWindowsDir() + "\\Desktop");
}

std::string GetStartupFolder()
{
    return FolderFromRegistry(kCurrentUser, kShellFolders, "Startup", GetWindowsDir() + "\\Startup");
}

std::string GetProgramFilesDir()
{
    return FolderFromRegistry(kLocalMachine, kCurrentVersion, "ProgramFilesDir", CurrentDrive() + "\\Program Files");
}

std::string GetCommonFilesDir()
{
    return FolderFromRegistry(kLocalMachine, kCurrentVersion, "CommonFilesDir",
                              CurrentDrive() + "\\Program Files\\Common Files");
}
