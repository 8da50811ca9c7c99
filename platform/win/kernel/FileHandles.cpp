/*
 * Gives Windows-style file handles backed by host POSIX descriptors. CreateFileA checks the
 * requested disposition against a stat of the host path, then opens the file with open(2). It
 * claims share access for the descriptor, truncates the file when asked, and registers a TFile in
 * the handle table. The other functions look the TFile up again through FileFor, which checks the
 * access bits recorded at open, and then call read, write, lseek, fstat or futimens on its
 * descriptor. Failures turn errno into a Windows code through SetLastError. The descriptor belongs
 * to the TFile and is closed when the last shared_ptr to it is released.
 */
#include "platform/win/kernel/FileHandles.h"

#include "platform/rtl/ShareAccess.h"
#include "platform/win/kernel/HostFiles.h"
#include "platform/win/kernel/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace detail;

namespace {

// A kernel object holding one host descriptor and the access mask granted when it was opened;
// copying is deleted so that the destructor closes each descriptor exactly once.
class TFile : public TKernelObject {
public:
    TFile(int fd, DWORD access) : fd_(fd), access_(access) {}
    ~TFile() override { close(fd_); }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    int Fd() const { return fd_; }
    // Every requested bit must be present. For example, a mask of GENERIC_READ|GENERIC_WRITE
    // allows GENERIC_WRITE, and a request of 0 always passes. SetFilePointer, GetFileSize and
    // GetFileTime rely on that to skip the data-access check.
    bool Allows(DWORD access) const { return (access_ & access) == access; }

private:
    int fd_;
    DWORD access_;
};

// The file of a handle that was opened for the given access.
std::shared_ptr<TFile> FileFor(HANDLE handle, DWORD access)
{
    // A null lookup result is returned as it is, and no error is set here.
    std::shared_ptr<TFile> file = HandleObjectOf<TFile>(handle);
    if (file && !file->Allows(access)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

int OpenFlags(DWORD access, DWORD disposition)
{
    // Any GENERIC_WRITE gives O_RDWR, so only the TFile mask stops ReadFile on a write-only
    // handle. O_CLOEXEC keeps the descriptor out of programs this process starts, and O_NOCTTY
    // stops a terminal device from becoming the controlling terminal.
    int flags = O_CLOEXEC | O_NOCTTY | ((access & GENERIC_WRITE) ? O_RDWR : O_RDONLY);
    // CREATE_NEW relies on O_EXCL, so a file that appears after CreateFileA's stat check still
    // fails in open. OPEN_EXISTING and TRUNCATE_EXISTING add no O_CREAT, and emptying the file is
    // left to ftruncate.
    if (disposition == CREATE_NEW)
        flags |= O_CREAT | O_EXCL;
    else if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
        flags |= O_CREAT;
    return flags;
}

// Why an existing file can't be opened this way, or 0.
DWORD RefusalOf(const struct stat& status, DWORD access, DWORD disposition)
{
    // This is only reached for a file that exists, so CREATE_NEW refuses at once; a folder then
    // refuses every other disposition.
    if (disposition == CREATE_NEW)
        return ERROR_FILE_EXISTS;
    if (S_ISDIR(status.st_mode))
        return ERROR_ACCESS_DENIED;
    // CREATE_ALWAYS and TRUNCATE_EXISTING count as writing even without GENERIC_WRITE, because
    // they empty the file. For example, GENERIC_READ with CREATE_ALWAYS on a read-only file gives
    // ERROR_ACCESS_DENIED.
    const bool writes = (access & GENERIC_WRITE) || disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    return writes && IsReadOnly(status) ? ERROR_ACCESS_DENIED : 0;
}

// Closes the descriptor when one is given, so a failure after open leaves no descriptor behind.
HANDLE Fail(DWORD error, int fd = -1)
{
    if (fd >= 0)
        close(fd);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

} // namespace

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, SECURITY_ATTRIBUTES*,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE)
{
    // The dispositions are the consecutive values 1 to 5, so this rejects 0 and anything above 5.
    // TRUNCATE_EXISTING also needs GENERIC_WRITE.
    if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING ||
        (creationDisposition == TRUNCATE_EXISTING && !(desiredAccess & GENERIC_WRITE)))
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string host = HostFileName(fileName);
    if (host.empty())
        return INVALID_HANDLE_VALUE;
    struct stat status {};
    // A file that exists goes through RefusalOf. A missing file can only continue under a
    // disposition that creates it.
    const bool existed = stat(host.c_str(), &status) == 0;
    if (existed) {
        if (const DWORD refusal = RefusalOf(status, desiredAccess, creationDisposition))
            return Fail(refusal);
    } else if (creationDisposition == OPEN_EXISTING || creationDisposition == TRUNCATE_EXISTING) {
        return Fail(MissingFileError(host));
    }
    // The read-only attribute matters only for a file this call creates: it gives mode 0444
    // instead of 0666, before the umask. For an existing file, open ignores the mode.
    const bool readOnly = !existed && (flagsAndAttributes & FILE_ATTRIBUTE_READONLY);
    const int fd = open(host.c_str(), OpenFlags(desiredAccess, creationDisposition), readOnly ? 0444 : 0666);
    // ENOENT here, such as a missing parent folder or a file removed since the stat, is reported
    // through MissingFileError, as in the earlier check.
    if (fd < 0)
        return Fail(errno == ENOENT ? MissingFileError(host) : ErrnoToWindowsError(errno));
    const THostFileAccess sharing{(desiredAccess & GENERIC_READ) != 0, (desiredAccess & GENERIC_WRITE) != 0,
                                  (shareMode & FILE_SHARE_READ) != 0, (shareMode & FILE_SHARE_WRITE) != 0};
    // An open without data access (attributes only) takes no part in sharing.
    if ((sharing.Read || sharing.Write) && !ClaimShareAccess(fd, sharing))
        return Fail(ERROR_SHARING_VIOLATION, fd);
    // Truncation comes after the share claim. Otherwise a file that another open holds without
    // write sharing would be emptied before the open is refused.
    if (existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING) &&
        ftruncate(fd, 0) != 0)
        return Fail(ErrnoToWindowsError(errno), fd);
    // From here on, the TFile owns the descriptor and closes it; Fail is no longer used.
    const HANDLE handle = AddHandle(std::make_shared<TFile>(fd, desiredAccess));
    // On success the last error is still set: ERROR_ALREADY_EXISTS when CREATE_ALWAYS or
    // OPEN_ALWAYS found the file, otherwise ERROR_SUCCESS.
    const bool announceExisting = existed &&
        (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    SetLastError(announceExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped)
{
    // The count is zeroed first, so every failure path reports 0 bytes.
    if (bytesRead)
        *bytesRead = 0;
    const std::shared_ptr<TFile> file = FileFor(handle, GENERIC_READ);
    if (!file)
        return FALSE;
    // A null buffer is accepted only for a zero-byte read.
    if (overlapped || (!buffer && bytesToRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    // Short reads are retried until the request is filled, and EINTR restarts the read. A read of
    // 0 ends the loop early and still succeeds: with 100 bytes left and 4096 requested, the result
    // is TRUE and *bytesRead is 100; at the end of the file it is 0.
    while (done < bytesToRead) {
        const ssize_t got = read(file->Fd(), static_cast<char*>(buffer) + done, bytesToRead - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetLastError(ErrnoToWindowsError(errno));
            return FALSE;
        }
        if (got == 0)
            break;
        done += static_cast<DWORD>(got);
    }
    if (bytesRead)
        *bytesRead = done;
    return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped)
{
    if (bytesWritten)
        *bytesWritten = 0;
    const std::shared_ptr<TFile> file = FileFor(handle, GENERIC_WRITE);
    if (!file)
        return FALSE;
    if (overlapped || (!buffer && bytesToWrite)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    // Partial writes go on from offset done until every byte has been written.
    while (done < bytesToWrite) {
        const ssize_t put = write(file->Fd(), static_cast<const char*>(buffer) + done, bytesToWrite - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A failure still reports the bytes already written before the error.
        if (put < 0) {
            SetLastError(ErrnoToWindowsError(errno));
            if (bytesWritten)
                *bytesWritten = done;
            return FALSE;
        }
        done += static_cast<DWORD>(put);
    }
    if (bytesWritten)
        *bytesWritten = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distanceToMove, LONG* distanceToMoveHigh, DWORD moveMethod)
{
    // Access 0 lets any file handle seek, whatever it was opened for.
    const std::shared_ptr<TFile> file = FileFor(handle, 0);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // With a high part, the two halves form one 64-bit distance: high 1 and low 0 give
    // 0x100000000. Without one, the LONG is sign-extended, so -10 moves back 10 bytes.
    const int64_t distance = distanceToMoveHigh
        ? static_cast<int64_t>((uint64_t(uint32_t(*distanceToMoveHigh)) << 32) | uint32_t(distanceToMove))
        : distanceToMove;
    // This table is indexed by FILE_BEGIN, FILE_CURRENT and FILE_END (0, 1 and 2). The check below
    // keeps the index in range.
    constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // FILE_BEGIN needs no system call. The other methods seek by 0 from SEEK_CUR or SEEK_END to
    // read the current position or the file size.
    const off_t base = moveMethod == FILE_BEGIN ? 0 : lseek(file->Fd(), 0, kWhence[moveMethod]);
    // A negative result is refused before any move: base 100 with distance -150 gives
    // ERROR_NEGATIVE_SEEK, and the position stays unchanged.
    if (base < 0 || (distance < 0 && base < -distance)) {
        SetLastError(base < 0 ? ErrnoToWindowsError(errno) : ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t position = lseek(file->Fd(), base + distance, SEEK_SET);
    if (position < 0) {
        SetLastError(ErrnoToWindowsError(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceToMoveHigh)
        *distanceToMoveHigh = static_cast<LONG>(uint64_t(position) >> 32);
    // A position whose low half is 0xFFFFFFFF returns the same value as INVALID_SET_FILE_POINTER,
    // so ERROR_SUCCESS is what tells the two apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE handle, DWORD* fileSizeHigh)
{
    const std::shared_ptr<TFile> file = FileFor(handle, 0);
    struct stat status {};
    // When FileFor found nothing, its outcome stands; only an fstat failure sets an error here.
    if (!file || fstat(file->Fd(), &status) != 0) {
        if (file)
            SetLastError(ErrnoToWindowsError(errno));
        return INVALID_FILE_SIZE;
    }
    // The size is split into halves: 5 GiB (0x140000000) gives a high half of 1 and returns
    // 0x40000000. ERROR_SUCCESS separates a real low half of all ones from INVALID_FILE_SIZE.
    if (fileSizeHigh)
        *fileSizeHigh = static_cast<DWORD>(uint64_t(status.st_size) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(status.st_size);
}

BOOL GetFileTime(HANDLE handle, FILETIME* creationTime, FILETIME* lastAccessTime, FILETIME* lastWriteTime)
{
    const std::shared_ptr<TFile> file = FileFor(handle, 0);
    struct stat status {};
    if (!file || fstat(file->Fd(), &status) != 0) {
        if (file)
            SetLastError(ErrnoToWindowsError(errno));
        return FALSE;
    }
    if (creationTime)
        *creationTime = FileTimeOf(status.st_ctim);
    if (lastAccessTime)
        *lastAccessTime = FileTimeOf(status.st_atim);
    if (lastWriteTime)
        *lastWriteTime = FileTimeOf(status.st_mtim);
    return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccessTime, const FILETIME* lastWriteTime)
{
    // Changing the times needs a handle opened for writing. The creation time argument is never
    // read.
    const std::shared_ptr<TFile> file = FileFor(handle, GENERIC_WRITE);
    if (!file)
        return FALSE;
    // With UTIME_OMIT, futimens leaves that time unchanged. times[0] is the access time and
    // times[1] the modification time.
    const timespec keep{0, UTIME_OMIT};
    const timespec times[2] = {lastAccessTime ? TimespecOf(*lastAccessTime) : keep,
                               lastWriteTime ? TimespecOf(*lastWriteTime) : keep};
    if (futimens(file->Fd(), times) != 0) {
        SetLastError(ErrnoToWindowsError(errno));
        return FALSE;
    }
    return TRUE;
}
