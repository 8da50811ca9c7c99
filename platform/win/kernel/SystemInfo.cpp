/*
 * Answers questions about folders, drives, volumes, free space, version, language and the
 * program's own path, using the machine's settings and the host. Drive queries turn a root such as
 * "C:\" into a letter and look that letter up in the settings. ReadyDrive refuses drives that are
 * absent or hold no medium, and sets the last error when it does. A volume's serial comes from an
 * audio disc's table of contents, or else from a hash of the drive's target. Free space comes from
 * statvfs on the host folder that a path maps to.
 */
#include "platform/win/kernel/SystemInfo.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/BufferText.h"
#include "platform/win/kernel/CdMedia.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/Resources.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/statvfs.h>

namespace {

std::optional<char> DriveOfRoot(const char* root)
{
    // A null root means the current drive, taken from the first character of the current
    // directory.
    if (!root)
        return GetCurrentDir()[0];
    const size_t length = std::strlen(root);
    // Only "X:", "X:\" and "X:/" count as roots, so a path such as "C:\Windows" gives nothing.
    const bool isRoot = length >= 2 && root[1] == ':' &&
        (length == 2 || (length == 3 && (root[2] == '\\' || root[2] == '/')));
    // Clearing bit 0x20 turns 'c' into 'C'. Any character that does not land in 'A' to 'Z' after
    // this, such as '1', is rejected.
    const char letter = static_cast<char>(root[0] & ~0x20);
    if (!isRoot || letter < 'A' || letter > 'Z')
        return std::nullopt;
    return letter;
}

// The drive of a root that holds a medium; nothing, with the last error set,
// otherwise.
std::optional<TDriveEntry> ReadyDrive(const TMachineSettings& settings, const char* root)
{
    const std::optional<char> letter = DriveOfRoot(root);
    const TDriveEntry* drive = letter ? &settings.Drive(*letter) : nullptr;
    if (!drive || !drive->Present()) {
        // A letter the machine lacks is an invalid drive, while a text that is no root at all is
        // an invalid name.
        SetLastError(letter ? ERROR_INVALID_DRIVE : ERROR_INVALID_NAME);
        return std::nullopt;
    }
    // A present drive whose target is empty has no medium in it.
    if (drive->target.empty()) {
        SetLastError(ERROR_NOT_READY);
        return std::nullopt;
    }
    return *drive;
}

DWORD SerialNumberOf(const TDriveEntry& drive)
{
    // Computes a 32-bit FNV-1a hash over the target's bytes, so the same target always gives the
    // same serial.
    uint32_t hash = 2166136261u;
    for (unsigned char c : drive.target)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// The serial of the audio disc in a drive holding an image or a real drive.
std::optional<DWORD> AudioDiscSerial(const TDriveEntry& drive)
{
    if (drive.type != DRIVE_CDROM || (!IsDiscImage(drive.medium) && !IsCdDevice(drive.medium)))
        return std::nullopt;
    const std::optional<TDiscToc> toc = MediumToc(drive.medium);
    return toc ? std::optional<DWORD>(toc->Serial()) : std::nullopt;
}

// A CD-ROM drive whose medium is a folder.
bool IsDataDisc(const TDriveEntry& drive)
{
    return drive.medium == drive.target;
}

const char* FileSystemOf(const TDriveEntry& drive, TMachineKind kind)
{
    if (drive.type == DRIVE_CDROM)
        return "CDFS";
    return kind == TMachineKind::WindowsNT ? "NTFS" : "FAT";
}

bool TextToSizedBuffer(const std::string& text, char* buffer, DWORD size)
{
    // A null buffer asks for nothing and succeeds. Otherwise, a count from TextToBuffer above the
    // text's length is treated as failure.
    return !buffer || TextToBuffer(text, buffer, size) <= text.size();
}

void Store(DWORD* to, DWORD value)
{
    if (to)
        *to = value;
}

void Store(uint64_t* to, uint64_t value)
{
    if (to)
        *to = value;
}

} // namespace

UINT GetWindowsDirectoryA(char* buffer, UINT size)
{
    return TextToBuffer(kWindowsFolder, buffer, size);
}

UINT GetSystemDirectoryA(char* buffer, UINT size)
{
    return TextToBuffer(kSystemFolder, buffer, size);
}

DWORD GetTempPathA(DWORD size, char* buffer)
{
    return TextToBuffer(std::string(kTempFolder) + "\\", buffer, size);
}

UINT GetDriveTypeA(const char* rootPathName)
{
    const std::optional<char> letter = DriveOfRoot(rootPathName);
    return letter ? Machine()->Settings().Drive(*letter).type : DRIVE_NO_ROOT_DIR;
}

DWORD GetLogicalDrives()
{
    const auto machine = Machine();
    DWORD drives = 0;
    // Bit i stands for drive 'A' + i. A machine with A: and C: gives binary 101, which is 5.
    for (int i = 0; i < 26; ++i)
        if (machine->Settings().drives[i].Present())
            drives |= 1u << i;
    return drives;
}

DWORD GetLogicalDriveStringsA(DWORD size, char* buffer)
{
    const DWORD drives = GetLogicalDrives();
    std::string strings;
    for (int i = 0; i < 26; ++i)
        if (drives & (1u << i))
            strings += std::string{static_cast<char>('A' + i), ':', '\\', '\0'};
    // The buffer needs room for the final NUL as well. So 8 characters need a size of at least 9,
    // and 9 is what a null or smaller buffer gets back.
    if (!buffer || size <= strings.size())
        return static_cast<DWORD>(strings.size() + 1);
    std::memcpy(buffer, strings.data(), strings.size());
    buffer[strings.size()] = '\0';
    return static_cast<DWORD>(strings.size());
}

BOOL GetVolumeInformationA(const char* rootPathName, char* volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                           DWORD* maximumComponentLength, DWORD* fileSystemFlags, char* fileSystemName,
                           DWORD fileSystemNameSize)
{
    const auto machine = Machine();
    const std::optional<TDriveEntry> drive = ReadyDrive(machine->Settings(), rootPathName);
    if (!drive)
        return FALSE;
    const std::optional<DWORD> audio = AudioDiscSerial(*drive);
    // A CD-ROM drive that holds neither an audio disc nor a folder medium is treated as empty.
    if (drive->type == DRIVE_CDROM && !audio && !IsDataDisc(*drive)) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    // Audio discs get the volume name "Audio CD" and every other volume gets an empty name. The
    // file system name is CDFS for CD-ROM drives, otherwise NTFS or FAT depending on the machine
    // kind.
    if (!TextToSizedBuffer(audio ? "Audio CD" : "", volumeName, volumeNameSize) ||
        !TextToSizedBuffer(FileSystemOf(*drive, machine->Settings().kind), fileSystemName, fileSystemNameSize)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    // The serial comes from the disc's table of contents for audio discs, and from the target hash
    // for all other drives.
    Store(serialNumber, audio ? *audio : SerialNumberOf(*drive));
    Store(maximumComponentLength, 255);
    Store(fileSystemFlags, FS_CASE_IS_PRESERVED);
    return TRUE;
}

BOOL GetDiskFreeSpaceExA(const char* directoryName, uint64_t* freeBytesAvailableToCaller, uint64_t* totalBytes,
                         uint64_t* totalFreeBytes)
{
    // A null directory means the current folder. A name that maps to no host folder gives an empty
    // string and fails with ERROR_PATH_NOT_FOUND.
    const std::string folder = directoryName ? HostPathOf(directoryName) : HostPathOf(".");
    struct statvfs sizes {};
    if (folder.empty() || statvfs(folder.c_str(), &sizes) != 0) {
        // A failing statvfs has its errno translated into a Windows error.
        SetLastError(folder.empty() ? ERROR_PATH_NOT_FOUND : ErrnoToWindowsError(errno));
        return FALSE;
    }
    // Block counts are multiplied by the fragment size in 64 bits. f_bavail leaves out blocks
    // reserved for the host's superuser, while f_bfree counts them.
    Store(freeBytesAvailableToCaller, uint64_t(sizes.f_bavail) * sizes.f_frsize);
    Store(totalBytes, uint64_t(sizes.f_blocks) * sizes.f_frsize);
    Store(totalFreeBytes, uint64_t(sizes.f_bfree) * sizes.f_frsize);
    return TRUE;
}

BOOL GetDiskFreeSpaceA(const char* rootPathName, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters)
{
    constexpr DWORD kSectorSize = 512;
    constexpr DWORD kSectorsPerCluster = 64;
    constexpr uint64_t kClusterSize = kSectorSize * kSectorsPerCluster;
    // Both sizes are clamped to 0x7FFFFFFF bytes before dividing by the 32768-byte cluster. For
    // example, 10 GB free gives 0x7FFFFFFF / 32768 = 65535 clusters.
    constexpr uint64_t kLargestSize = 0x7FFFFFFFu;
    // ReadyDrive runs first, so a missing or empty drive fails with its own error before the host
    // folder is asked.
    if (!ReadyDrive(Machine()->Settings(), rootPathName))
        return FALSE;
    uint64_t available = 0;
    uint64_t total = 0;
    // A null root is passed on as a lone backslash.
    if (!GetDiskFreeSpaceExA(rootPathName ? rootPathName : "\\", &available, &total, nullptr))
        return FALSE;
    Store(sectorsPerCluster, kSectorsPerCluster);
    Store(bytesPerSector, kSectorSize);
    Store(freeClusters, static_cast<DWORD>(std::min(available, kLargestSize) / kClusterSize));
    Store(totalClusters, static_cast<DWORD>(std::min(total, kLargestSize) / kClusterSize));
    return TRUE;
}

BOOL GetVersionExA(OSVERSIONINFOA* versionInformation)
{
    // The caller must set dwOSVersionInfoSize to the structure's size, which the structure's
    // default initializer already does.
    if (!versionInformation || versionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    OSVERSIONINFOA& info = *versionInformation;
    info.dwMajorVersion = 4;
    info.dwMinorVersion = 0;
    // The service-pack text is cleared first, so the Windows 95 branch leaves it empty.
    std::memset(info.szCSDVersion, 0, sizeof info.szCSDVersion);
    if (Machine()->Settings().kind == TMachineKind::WindowsNT) {
        // NT 4.0 reports build 1381 and "Service Pack 6".
        info.dwBuildNumber = 1381;
        info.dwPlatformId = VER_PLATFORM_WIN32_NT;
        std::strcpy(info.szCSDVersion, "Service Pack 6");
    } else {
        // The Windows 95 family keeps the version in the build number's high word.
        info.dwBuildNumber = 0x04000000u | 950;
        info.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    }
    return TRUE;
}

LANGID GetUserDefaultLangID()
{
    return Machine()->Settings().language;
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size)
{
    // Only module 0 and HInstance name the program; any other handle fails.
    if (module != 0 && module != HInstance) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::error_code error;
    // The host path of the running executable is read from the /proc/self/exe link. The error code
    // from that read is not checked.
    const std::string name = WindowsPathOf(std::filesystem::read_symlink("/proc/self/exe", error));
    if (size == 0 || !buffer) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One byte is kept for the NUL. With size 10 and a 15-character name, 9 characters are copied
    // and 10 is returned.
    const DWORD copied = std::min<DWORD>(static_cast<DWORD>(name.size()), size - 1);
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    if (copied < name.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return copied;
}
