/*
 * Wraps POSIX calls for the runtime's file routines. Each name passes through HostPathOf, results
 * come back as booleans, -1 or Windows error codes, and file times are converted to and from DOS
 * dates with the DateTime routines.
 */
#include "platform/rtl/FileRoutines.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// These are the Windows error codes that FileSetDate answers with.
constexpr int32_t kErrorAccessDenied = 5;
constexpr int32_t kErrorInvalidHandle = 6;
constexpr int32_t kErrorInvalidParameter = 87;

bool StatOf(const std::string& name, struct stat& status)
{
    return stat(HostPathOf(name).c_str(), &status) == 0;
}

int32_t FileDateOf(const struct stat& status)
{
    // Only the whole seconds of the modification time are used.
    return UnixTimeToFileDate(status.st_mtim.tv_sec);
}

} // namespace

bool FileExists(const std::string& FileName)
{
    struct stat status;
    return StatOf(FileName, status) && !S_ISDIR(status.st_mode);
}

bool DirectoryExists(const std::string& Name)
{
    struct stat status;
    return StatOf(Name, status) && S_ISDIR(status.st_mode);
}

bool CreateDir(const std::string& Dir)
{
    return mkdir(HostPathOf(Dir).c_str(), 0777) == 0;
}

bool ForceDirectories(const std::string& Dir)
{
    if (Dir.empty())
        throw Exception("Unable to create directory");
    std::string full = ExpandFileName(Dir);
    // A root keeps its backslash because "C:\" without it would be "C:", a drive-relative name;
    // other names lose it so that ExtractFileDir yields the parent.
    if (!IsPathRoot(full))
        full = ExcludeTrailingBackslash(full);
    if (IsPathRoot(full) || DirectoryExists(full))
        return true;
    // Parents are made first, working down from the nearest existing folder or root; a failure
    // anywhere answers false.
    return ForceDirectories(ExtractFileDir(full)) && CreateDir(full);
}

bool RemoveDir(const std::string& Dir)
{
    return rmdir(HostPathOf(Dir).c_str()) == 0;
}

bool DeleteFile(const std::string& FileName)
{
    return unlink(HostPathOf(FileName).c_str()) == 0;
}

bool RenameFile(const std::string& OldName, const std::string& NewName)
{
    const std::string from = HostPathOf(OldName);
    const std::string to = HostPathOf(NewName);
    if (from == to) // the same file under another case: nothing to move
        return access(from.c_str(), F_OK) == 0;
    // RENAME_NOREPLACE makes Linux's renameat2 fail when the target exists.
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

int32_t FileAge(const std::string& FileName)
{
    struct stat status;
    return StatOf(FileName, status) && !S_ISDIR(status.st_mode) ? FileDateOf(status) : -1;
}

int32_t FileGetDate(int32_t Handle)
{
    struct stat status;
    return fstat(Handle, &status) == 0 ? FileDateOf(status) : -1;
}

int32_t FileSetDate(int32_t Handle, int32_t Age)
{
    TDateTime when;
    try {
        when = FileDateToDateTime(Age);
    } catch (const EConvertError&) {
        return kErrorInvalidParameter;
    }
    // UTIME_OMIT leaves the access time alone; the write time is the DOS date read in local time,
    // in whole seconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(DateTimeToUnixTime(when)), 0}};
    if (futimens(Handle, times) == 0)
        return 0;
    return errno == EBADF ? kErrorInvalidHandle : kErrorAccessDenied;
}

std::string FileSearch(const std::string& Name, const std::string& DirList)
{
    if (FileExists(Name))
        return Name;
    size_t start = 0;
    while (start < DirList.size()) {
        size_t end = DirList.find(';', start);
        if (end == std::string::npos)
            end = DirList.size();
        std::string dir = DirList.substr(start, end - start);
        start = end + 1;
        // Empty entries from ";;" or a ";" at either end are skipped.
        if (dir.empty())
            continue;
        // A folder ending in ":" takes no backslash, so "C:" gives "C:name".
        if (dir.back() != '\\' && dir.back() != ':')
            dir += '\\';
        if (FileExists(dir + Name))
            return dir + Name;
    }
    return {};
}
