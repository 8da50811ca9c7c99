/*
 * Implements the lock files with flock on descriptors opened close-on-exec, retrying any call cut
 * short by a signal (EINTR). THeldLockFile keeps reopening until the file it has locked is still
 * the one under its name. TLockFileGuard sweeps unheld files out of a folder while it holds the
 * folder's .lock. TLockFileShare takes its lock on opening, and on the way out it takes the guard
 * again, so the last holder's unlink can't race another holder's open-and-lock. ENOENT and
 * EWOULDBLOCK get Windows codes of their own; every other errno goes through ErrnoToWindowsError.
 */
#include "platform/win/kernel/LockFile.h"

#include "platform/win/kernel/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int OpenLockFile(const fs::path& path)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

DWORD OpenError()
{
    return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToWindowsError(errno);
}

// 0 or the error of the lock that could not be had.
DWORD LockRetrying(int fd, int operation)
{
    int locked;
    do
        locked = ::flock(fd, operation);
    while (locked != 0 && errno == EINTR);
    if (locked == 0)
        return ERROR_SUCCESS;
    return errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : ErrnoToWindowsError(errno);
}

// The lock that guards the shared lock files of folder.
fs::path GuardOf(const fs::path& folder)
{
    return folder / ".lock";
}

// Whether path still names the open file fd: not when its holder removed it
// meanwhile (and perhaps another made a new one under the name).
bool StillNamed(const fs::path& path, int fd)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino;
}

} // namespace

THeldLockFile::THeldLockFile(const fs::path& path) : path_(path)
{
    // Example: A holds the file and B opens the same inode and waits. A unlinks and closes, B gets
    // the lock, and StillNamed finds no file or a new inode, so B closes and opens again.
    for (;;) {
        fd_ = OpenLockFile(path_);
        if (fd_ < 0) {
            error_ = OpenError();
            return;
        }
        error_ = LockRetrying(fd_, LOCK_EX);
        if (error_ != ERROR_SUCCESS || StillNamed(path_, fd_))
            break;
        ::close(fd_);
    }
    // A failed flock leaves the descriptor open, so it is closed here; fd_ of -1 also tells the
    // destructor to remove nothing.
    if (error_ != ERROR_SUCCESS) {
        ::close(fd_);
        fd_ = -1;
    }
}

THeldLockFile::THeldLockFile(const fs::path& path, TLeftLockFile) : path_(path)
{
    // Without O_CREAT the file is never made, and O_NOFOLLOW refuses a symbolic link under the
    // name.
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrnoToWindowsError(errno);
        return;
    }
    error_ = LockRetrying(fd_, LOCK_EX | LOCK_NB);
    if (error_ == ERROR_SUCCESS && !StillNamed(path_, fd_))
        error_ = ERROR_FILE_NOT_FOUND;
    if (error_ != ERROR_SUCCESS) {
        ::close(fd_);
        fd_ = -1;
    }
}

THeldLockFile::~THeldLockFile()
{
    if (fd_ < 0)
        return;
    ::unlink(path_.c_str());
    ::close(fd_);
}

TLockFileGuard::TLockFileGuard(const fs::path& folder) : held_(GuardOf(folder))
{
    if (held_.Error() != ERROR_SUCCESS)
        return;
    std::error_code error;
    // The error_code form makes an unreadable folder an empty loop instead of a throw.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // O_NONBLOCK keeps the open of a FIFO from hanging.
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // flock locks belong to an open file, so the guard's own .lock, held through held_,
        // refuses this new descriptor and stays; so does every file someone holds.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

TLockFileShare::TLockFileShare(const fs::path& path, int operation)
    : path_(path), fd_(OpenLockFile(path)), taker_(::getpid())
{
    if (fd_ < 0)
        error_ = OpenError();
    else
        Lock(operation);
}

TLockFileShare::~TLockFileShare()
{
    // Only the process that took the share lets go, and only under the guard. Without the guard
    // the close below still drops the lock, and the file is left for the next guard holder to
    // sweep.
    if (IsHeld() && taker_ == ::getpid()) {
        const THeldLockFile guard(GuardOf(path_.parent_path()));
        if (guard.Error() == ERROR_SUCCESS)
            LetGo();
    }
    if (fd_ >= 0)
        ::close(fd_);
}

bool TLockFileShare::Lock(int operation)
{
    error_ = LockRetrying(fd_, operation);
    return IsHeld();
}

bool TLockFileShare::Relock(int operation)
{
    return fd_ >= 0 && Lock(operation);
}

void TLockFileShare::LetGo()
{
    if (fd_ < 0)
        return;
    // The change to LOCK_EX | LOCK_NB succeeds only when no other open file holds a share, which
    // is what makes this holder the last one.
    if (IsHeld() && taker_ == ::getpid() && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    // From here on IsHeld is false and Relock refuses, since fd_ is -1.
    error_ = ERROR_INVALID_HANDLE;
}
