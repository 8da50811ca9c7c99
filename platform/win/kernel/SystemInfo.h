// The machine's folders, drives, version and language, with the Windows
// return conventions: texts go to the caller's buffer as BufferText.h says,
// failures return 0 (or FALSE) and set the last error.
#pragma once

#include "platform/win/kernel/MachineSettings.h"
#include "platform/win/kernel/WinTypes.h"

#include <string>

UINT GetWindowsDirectoryA(char* buffer, UINT size);
UINT GetSystemDirectoryA(char* buffer, UINT size);
// With a trailing backslash.
DWORD GetTempPathA(DWORD size, char* buffer);

// The drive of a root such as "C:\" (a null root is the current drive's).
// DRIVE_NO_ROOT_DIR (see MachineSettings.h for the codes) for a letter the machine lacks or a path that is no root.
UINT GetDriveTypeA(const char* rootPathName);
// Bit 0 for A:, bit 1 for B: and so on.
DWORD GetLogicalDrives();
// "C:\", NUL, "D:\", NUL, ... and a final NUL; returns the length without the
// final NUL, or the size needed when the buffer is too small.
DWORD GetLogicalDriveStringsA(DWORD size, char* buffer);

constexpr DWORD FS_CASE_SENSITIVE = 0x1;
constexpr DWORD FS_CASE_IS_PRESERVED = 0x2;

// Fails with ERROR_NOT_READY on an empty CD-ROM drive and ERROR_BAD_LENGTH
// when a given buffer is too small. Any pointer may be null.
BOOL GetVolumeInformationA(const char* rootPathName, char* volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                           DWORD* maximumComponentLength, DWORD* fileSystemFlags, char* fileSystemName,
                           DWORD fileSystemNameSize);

// Sizes as the Windows 95 family reported them: never above 2 GB, so that
// callers multiplying them in 32 bits stay correct.
BOOL GetDiskFreeSpaceA(const char* rootPathName, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters);
// Real sizes. The directory may be any folder of the drive.
BOOL GetDiskFreeSpaceExA(const char* directoryName, uint64_t* freeBytesAvailableToCaller, uint64_t* totalBytes,
                         uint64_t* totalFreeBytes);

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
};

// From the machine's platform kind: Windows 95 (4.0.950) or Windows NT 4.0.
// Fails with ERROR_INSUFFICIENT_BUFFER when dwOSVersionInfoSize is not the
// structure's size.
BOOL GetVersionExA(OSVERSIONINFOA* versionInformation);

using LANGID = WORD;
LANGID GetUserDefaultLangID();

// The running program's Windows name: its host executable seen through the
// drives (through Z: unless the program lies in the machine). Module 0 and
// HInstance are the program; a longer name is cut to size - 1 characters and
// the size returned, with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);
