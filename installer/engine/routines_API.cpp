/*
 * Thin wrappers over Windows calls for folders, short paths, a temporary file name and the Windows
 * kind. Each copies the answer out of a fixed stack buffer and treats a zero length, or a length
 * that fills the buffer, as failure. On failure each throws EAPIRoutines, except GetShortPath,
 * which falls back to its input.
 */
#include "installer/engine/routines_API.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/SystemInfo.h"

#include <array>

namespace {

constexpr std::size_t kShortPathBuffer = 401;
constexpr std::size_t kFolderBuffer = 261;

// A folder through a buffer of 261 characters; Failure when the call fails or
// the folder does not fit.
template <class Call>
std::string FolderFrom(Call call, const char* Failure)
{
    std::array<char, kFolderBuffer> buffer{};
    const UINT length = call(buffer.data(), static_cast<UINT>(buffer.size()));
    // These calls return the needed size when the buffer is too small, so a length of 261 or more
    // means the folder was cut off, not read.
    if (length == 0 || length >= buffer.size())
        throw EAPIRoutines(Failure);
    return std::string(buffer.data(), length);
}

} // namespace

std::string GetShortPath(const std::string& Path)
{
    std::array<char, kShortPathBuffer> buffer{};
    const DWORD length = GetShortPathNameA(Path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size())
        return Path;
    return std::string(buffer.data(), length);
}

int32_t WindowsKindOf(const OSVERSIONINFOA& Version)
{
    switch (Version.dwPlatformId) {
    case VER_PLATFORM_WIN32s: return wkWin32s;
    case VER_PLATFORM_WIN32_WINDOWS: return wkWindows95;
    case VER_PLATFORM_WIN32_NT: {
        const std::string text = std::to_string(Version.dwMajorVersion) + "." + std::to_string(Version.dwMinorVersion);
        // NT 3.51 reports major 3 and minor 51, giving "3.51", which contains "3.5". NT 4.0 gives
        // "4.0".
        return Pos("3.5", text) > 0 ? wkWindowsNT35 : wkWindowsNT;
    }
    default: return wkOther;
    }
}

int32_t GetWindowsKind()
{
    OSVERSIONINFOA version;
    if (!GetVersionExA(&version))
        throw EAPIRoutines("Could not get information about the current version of Windows");
    return WindowsKindOf(version);
}

std::string GetTempFile(bool Keep)
{
    std::array<char, kFolderBuffer> folder{};
    const DWORD length = GetTempPathA(static_cast<DWORD>(folder.size()), folder.data());
    std::array<char, kFolderBuffer> name{};
    // With a unique number of 0, GetTempFileNameA creates the file itself, which is why the file
    // must be deleted again when Keep is false.
    if (length == 0 || length >= folder.size() || GetTempFileNameA(folder.data(), "bat", 0, name.data()) == 0 ||
        name[0] == '\0')
        throw EAPIRoutines("Cannot create a temporary file");
    if (!Keep)
        DeleteFileA(name.data());
    return name.data();
}

std::string GetSystemDir()
{
    return FolderFrom(GetSystemDirectoryA, "Could not retrieve the system directroy from windows");
}

std::string GetWindowsDir()
{
    return FolderFrom(GetWindowsDirectoryA, "Could not retrieve the windows directory from windows");
}
