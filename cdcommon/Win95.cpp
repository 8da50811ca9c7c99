/*
 * Asks the system for its platform family, and for the type of a drive's root folder.
 */
#include "cdcommon/Win95.h"

#include "platform/win/kernel/SystemInfo.h"

#include <string>

bool IsWin95()
{
    OSVERSIONINFOA info;
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

uint32_t DriveTypeOf(char Letter)
{
    const std::string root = std::string(1, Letter) + ":\\";
    return GetDriveTypeA(root.c_str());
}
