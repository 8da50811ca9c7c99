/*
 * Carries out name-based file and folder operations on host paths. Each one maps the Windows name
 * through HostFileName and stats it. It then applies the Windows rules (folders and read-only
 * files refused, files held open counted as in use) before calling the POSIX operation and turning
 * errno into a Windows error. A move is a rename, which across devices falls back, when allowed,
 * to CopyFileA followed by DeleteFileA; a delayed move is queued as pending reboot work instead.
 * CopyFileA runs on this module's own handles, so share modes apply to copies. Temporary names
 * come from a process-wide counter and are reserved by creating the file.
 */
#include "platform/win/kernel/FileOperations.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/ShareAccess.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/BufferText.h"
#include "platform/win/kernel/HostFiles.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/PathMapping.h"
#include "platform/win/kernel/Reboot.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace detail;

namespace {

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

BOOL FailFromErrno()
{
    // ENOENT becomes ERROR_PATH_NOT_FOUND without further checks; for example, mkdir under a
    // missing parent folder.
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWindowsError(errno));
}

// The status of an existing host file; nothing, with the last error set,
// when it does not exist.
std::optional<struct stat> ExistingStatus(const std::string& host)
{
    struct stat status {};
    // An empty host name gives nothing, and no error is set here.
    if (host.empty())
        return std::nullopt;
    if (stat(host.c_str(), &status) != 0) {
        SetLastError(errno == ENOENT ? MissingFileError(host) : ErrnoToWindowsError(errno));
        return std::nullopt;
    }
    return status;
}

// Why a file may not be replaced or deleted now, or 0.
DWORD RemovalRefusal(const std::string& host, const struct stat& status)
{
    // A folder or a read-only file is refused first. HostFileInUse, the in-use check that spans
    // processes, runs only for a file that could otherwise be removed.
    if (S_ISDIR(status.st_mode) || IsReadOnly(status))
        return ERROR_ACCESS_DENIED;
    return HostFileInUse(host.c_str()) ? ERROR_SHARING_VIOLATION : 0;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    // Device and inode identify the file itself, so the same file reached by another name, such as
    // another case, compares equal.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

BOOL DelayMove(const char* existingFileName, const char* newFileName, DWORD flags)
{
    // A delayed move cannot copy, so MOVEFILE_COPY_ALLOWED is refused. MoveFileA never reaches
    // this, because it does not pass the delay flag.
    if (flags & MOVEFILE_COPY_ALLOWED)
        return Fail(ERROR_INVALID_PARAMETER);
    // Both names are expanded now, so a relative name keeps the folder it has at call time. A null
    // new name becomes an empty target.
    const TPendingMove move{ExpandFileName(existingFileName), newFileName ? ExpandFileName(newFileName) : "",
                            (flags & MOVEFILE_REPLACE_EXISTING) != 0};
    return AddPendingMove(move) ? TRUE : Fail(ERROR_ACCESS_DENIED);
}

// The host name a move gives: a target that is the source itself under
// another case takes the case the caller gave.
std::string MoveTarget(const std::string& hostTo, const char* newFileName, bool sameFile)
{
    // When the target is the source itself, the name is rebuilt from the host folder and the
    // caller's own last name, converted to UTF-8. For example, Report.txt moved to REPORT.TXT
    // renames to folder/REPORT.TXT instead of onto the existing entry.
    if (!sameFile)
        return hostTo;
    const std::filesystem::path folder = std::filesystem::path(hostTo).parent_path();
    return (folder / Win1252ToUtf8(ExtractFileName(ExpandFileName(newFileName)))).string();
}

bool CopyContents(HANDLE from, HANDLE to)
{
    // The copy goes in 64 KiB blocks. A read of 0 bytes ends it with success; any read or write
    // failure ends it with false, leaving the last error those calls set.
    char block[65536];
    DWORD got = 0;
    while (ReadFile(from, block, sizeof block, &got, nullptr)) {
        if (got == 0)
            return true;
        if (!WriteFile(to, block, got, nullptr, nullptr))
            return false;
    }
    return false;
}

bool CopyLastWriteTime(HANDLE from, HANDLE to)
{
    FILETIME written;
    return GetFileTime(from, nullptr, nullptr, &written) && SetFileTime(to, nullptr, nullptr, &written);
}

std::string TempFileName(const std::string& folder, const char* prefix, UINT number)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", number);
    // Folder C:\TMP, prefix ABCD and number 0x1F give C:\TMP\ABC1F.TMP. A null prefix adds
    // nothing.
    return IncludeTrailingBackslash(folder) + std::string(prefix ? prefix : "").substr(0, 3) + hex + ".TMP";
}

// 1 to 0xFFFF, going round from a start that differs between processes.
UINT NextTempNumber()
{
    // Seeded once from the time XOR the process id, so processes started in the same second
    // usually begin apart. The atomic increment gives concurrent callers distinct values, and %
    // 0xFFFF + 1 keeps results in 1 to 0xFFFF, never 0.
    static std::atomic<UINT> next = static_cast<UINT>(time(nullptr) ^ getpid());
    return next++ % 0xFFFF + 1;
}

// Finds a free number and creates its empty file.
std::optional<UINT> CreateUniqueTempFile(const std::string& folder, const char* prefix)
{
    // There is one try per possible number. CREATE_NEW checks and creates in one step through
    // O_EXCL, so two callers cannot both claim a number. An existing file, or access denied (such
    // as a folder with that name), moves on to the next number; any other error stops.
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        const UINT number = NextTempNumber();
        const HANDLE file = CreateFileA(TempFileName(folder, prefix, number).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, 0);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return number;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ACCESS_DENIED)
            return std::nullopt;
    }
    // Every number was tried and none was free.
    SetLastError(ERROR_FILE_EXISTS);
    return std::nullopt;
}

} // namespace

BOOL DeleteFileA(const char* fileName)
{
    const std::string host = HostFileName(fileName);
    const std::optional<struct stat> status = ExistingStatus(host);
    if (!status)
        return FALSE;
    // The checks order the errors: access denied for a folder or read-only file, then sharing
    // violation for a file in use.
    if (const DWORD refusal = RemovalRefusal(host, *status))
        return Fail(refusal);
    // RemoveFileUnderLock returns an errno value rather than setting errno, so it is copied into
    // errno for FailFromErrno.
    if (const int error = RemoveFileUnderLock(host)) {
        errno = error;
        return FailFromErrno();
    }
    return TRUE;
}

BOOL MoveFileA(const char* existingFileName, const char* newFileName)
{
    // Copying across devices is allowed but replacing is not, so an existing different target
    // fails with ERROR_ALREADY_EXISTS.
    return MoveFileExA(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExA(const char* existingFileName, const char* newFileName, DWORD flags)
{
    // A null or empty source fails before the delay flag is looked at, so delayed moves are
    // checked too.
    if (!existingFileName || !*existingFileName)
        return Fail(ERROR_PATH_NOT_FOUND);
    if (flags & MOVEFILE_DELAY_UNTIL_REBOOT)
        return DelayMove(existingFileName, newFileName, flags);
    if (!newFileName)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string hostFrom = HostFileName(existingFileName);
    const std::optional<struct stat> source = ExistingStatus(hostFrom);
    if (!source)
        return FALSE;
    // A folder skips the in-use check; a file held open cannot be moved.
    if (!S_ISDIR(source->st_mode) && HostFileInUse(hostFrom.c_str()))
        return Fail(ERROR_SHARING_VIOLATION);
    const std::string hostTo = HostFileName(newFileName);
    if (hostTo.empty())
        return FALSE;
    struct stat target {};
    const bool targetExists = stat(hostTo.c_str(), &target) == 0;
    const bool sameFile = targetExists && SameFile(*source, target);
    // The same file under another name, such as a case change, does not count as an existing
    // target, so no MOVEFILE_REPLACE_EXISTING is needed.
    if (targetExists && !sameFile) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING))
            return Fail(ERROR_ALREADY_EXISTS);
        if (const DWORD refusal = RemovalRefusal(hostTo, target))
            return Fail(refusal);
    }
    // rename replaces an existing target by itself; the checks above have already decided whether
    // that is allowed.
    if (rename(hostFrom.c_str(), MoveTarget(hostTo, newFileName, sameFile).c_str()) == 0)
        return TRUE;
    // Only EXDEV, source and target on different file systems, can fall back to copying. A folder
    // is never copied.
    if (errno != EXDEV)
        return FailFromErrno();
    if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(source->st_mode))
        return Fail(ERROR_NOT_SAME_DEVICE);
    return CopyFileA(existingFileName, newFileName, !(flags & MOVEFILE_REPLACE_EXISTING)) &&
        DeleteFileA(existingFileName);
}

BOOL CopyFileA(const char* existingFileName, const char* newFileName, BOOL failIfExists)
{
    // The source shares reading only, so a handle writing to it makes the copy fail. The target is
    // opened with no sharing.
    const HANDLE from = CreateFileA(existingFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, 0);
    if (from == INVALID_HANDLE_VALUE)
        return FALSE;
    const HANDLE to = CreateFileA(newFileName, GENERIC_WRITE, 0, nullptr, failIfExists ? CREATE_NEW : CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, 0);
    if (to == INVALID_HANDLE_VALUE) {
        // The error is saved before CloseHandle, which could change the last error.
        const DWORD error = GetLastError();
        CloseHandle(from);
        return Fail(error);
    }
    // The error is taken before the handles are closed, for the same reason.
    const bool copied = CopyContents(from, to) && CopyLastWriteTime(from, to);
    const DWORD error = GetLastError();
    CloseHandle(to);
    CloseHandle(from);
    if (!copied) {
        // No half-copied file stays behind.
        DeleteFileA(newFileName);
        return Fail(error);
    }
    // Attributes are copied last: a read-only source would otherwise make the target read-only
    // before the copy is done. If GetFileAttributesA fails, SetFileAttributesA gets
    // INVALID_FILE_ATTRIBUTES and returns TRUE with nothing changed.
    return SetFileAttributesA(newFileName, GetFileAttributesA(existingFileName));
}

BOOL CreateDirectoryA(const char* pathName, SECURITY_ATTRIBUTES*)
{
    const std::string host = HostFileName(pathName);
    if (host.empty())
        return FALSE;
    // The mode 0777 is reduced by the process umask.
    return mkdir(host.c_str(), 0777) == 0 ? TRUE : FailFromErrno();
}

BOOL RemoveDirectoryA(const char* pathName)
{
    const std::string host = HostFileName(pathName);
    const std::optional<struct stat> status = ExistingStatus(host);
    if (!status)
        return FALSE;
    // A file is refused with ERROR_DIRECTORY; rmdir decides whether a folder is empty.
    if (!S_ISDIR(status->st_mode))
        return Fail(ERROR_DIRECTORY);
    return rmdir(host.c_str()) == 0 ? TRUE : FailFromErrno();
}

DWORD GetFileAttributesA(const char* fileName)
{
    const std::optional<struct stat> status = ExistingStatus(HostFileName(fileName));
    if (!status)
        return INVALID_FILE_ATTRIBUTES;
    if (S_ISDIR(status->st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    // Only the archive and read-only bits are reported for files; hidden and system are never set.
    return FILE_ATTRIBUTE_ARCHIVE | (IsReadOnly(*status) ? FILE_ATTRIBUTE_READONLY : 0);
}

BOOL SetFileAttributesA(const char* fileName, DWORD fileAttributes)
{
    const std::string host = HostFileName(fileName);
    const std::optional<struct stat> status = ExistingStatus(host);
    if (!status)
        return FALSE;
    // A folder accepts any attributes without change, and INVALID_FILE_ATTRIBUTES is accepted as
    // no change.
    if (S_ISDIR(status->st_mode) || fileAttributes == INVALID_FILE_ATTRIBUTES)
        return TRUE;
    // FILE_ATTRIBUTE_READONLY clears all write bits (0664 becomes 0444). Leaving it off a
    // read-only file restores only the owner's write bit (0444 becomes 0644). & 07777 drops the
    // file-type bits before chmod.
    const mode_t mode = (fileAttributes & FILE_ATTRIBUTE_READONLY) ? status->st_mode & ~0222
        : IsReadOnly(*status)                                      ? status->st_mode | S_IWUSR
                                                                   : status->st_mode;
    return chmod(host.c_str(), mode & 07777) == 0 ? TRUE : FailFromErrno();
}

BOOL MakeProgramRunnable(const char* fileName)
{
    const std::string host = HostFileName(fileName);
    const std::optional<struct stat> status = ExistingStatus(host);
    if (!status)
        return FALSE;
    const mode_t readable = status->st_mode & 0444;
    // Shifting the read bits right by two turns each read bit into that class's execute bit: 0640
    // reads as 0440, which gives 0110 and a final mode of 0750.
    return chmod(host.c_str(), (status->st_mode | (readable >> 2)) & 07777) == 0 ? TRUE : FailFromErrno();
}

UINT GetTempFileNameA(const char* pathName, const char* prefixString, UINT unique, char* tempFileName)
{
    if (!pathName || !tempFileName)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string folder = HostFileName(pathName);
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return Fail(ERROR_DIRECTORY);
    // A nonzero unique uses only its low 16 bits and creates no file. The name is built from
    // pathName in Windows form; the host name is used only for the folder check.
    const std::optional<UINT> number = unique ? std::optional<UINT>(unique & 0xFFFF)
                                              : CreateUniqueTempFile(pathName, prefixString);
    if (!number)
        return 0;
    // A text length of MAX_PATH or more counts as not fitting. The caller's unique is returned
    // unmasked: 0x12345 builds 2345 into the name but returns 0x12345.
    if (TextToBuffer(TempFileName(pathName, prefixString, *number), tempFileName, MAX_PATH) >= MAX_PATH)
        return Fail(ERROR_BUFFER_OVERFLOW);
    return unique ? unique : *number;
}

DWORD GetShortPathNameA(const char* longPath, char* shortPath, DWORD size)
{
    const std::string host = HostFileName(longPath);
    if (host.empty())
        return 0;
    // Any failure to form the full path or its short form is reported as a missing file.
    const std::optional<TWindowsPath> full = TMachine::FullPath(longPath);
    const std::optional<TWindowsPath> shortForm = full ? ShortPathFor(Machine()->Settings(), *full) : std::nullopt;
    if (!shortForm)
        return Fail(MissingFileError(host));
    return TextToBuffer(shortForm->Text(), shortPath, size);
}

DWORD GetFullPathNameA(const char* fileName, DWORD size, char* buffer, char** filePart)
{
    if (!fileName || !*fileName)
        return Fail(ERROR_INVALID_NAME);
    const std::string full = ExpandFileName(fileName);
    const DWORD result = TextToBuffer(full, buffer, size);
    if (filePart && result < size) {
        const size_t lastSeparator = full.find_last_of('\\');
        *filePart = lastSeparator + 1 < full.size() ? buffer + lastSeparator + 1 : nullptr;
    }
    return result;
}
