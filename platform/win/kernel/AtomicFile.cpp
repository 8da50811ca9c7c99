#include "platform/win/kernel/AtomicFile.h"

#include "platform/win/kernel/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

std::filesystem::path Companion(const std::filesystem::path& file, const char* suffix)
{
    return file.parent_path() / ("." + file.filename().string() + suffix);
}

DWORD LastErrno()
{
    return ErrnoToWindowsError(errno);
}

int OpenRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

DWORD ReadAll(int fd, std::size_t maxSize, std::string& text)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return LastErrno();
    if (static_cast<std::size_t>(status.st_size) > maxSize)
        return ERROR_NOT_ENOUGH_MEMORY;
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return LastErrno();
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    text.resize(done);
    return ERROR_SUCCESS;
}

DWORD WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return LastErrno();
        done += static_cast<std::size_t>(put);
    }
    return ::fsync(fd) == 0 ? ERROR_SUCCESS : LastErrno();
}

// Writes text to the temporary file with the permissions of the file it will
// replace (a new file gets the process's default ones).
DWORD WriteTemporary(const std::filesystem::path& temporary, const std::filesystem::path& file, const std::string& text)
{
    ::unlink(temporary.c_str());
    const FileDescriptor out(OpenRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL, 0666));
    if (!out.IsOpen())
        return LastErrno();
    struct stat original {};
    if (::stat(file.c_str(), &original) == 0 && ::fchmod(out.Get(), original.st_mode & 07777) != 0)
        return LastErrno();
    return WriteAll(out.Get(), text);
}

void SyncFolder(const std::filesystem::path& folder)
{
    const FileDescriptor dir(OpenRetrying(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY));
    if (dir.IsOpen())
        ::fsync(dir.Get());
}

DWORD Replace(const std::filesystem::path& file, const std::string& text)
{
    const std::filesystem::path temporary = Companion(file, ".tmp");
    if (const DWORD error = WriteTemporary(temporary, file, text); error != ERROR_SUCCESS) {
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const DWORD error = LastErrno();
        ::unlink(temporary.c_str());
        return error;
    }
    SyncFolder(file.parent_path());
    return ERROR_SUCCESS;
}

} // namespace

DWORD ReadWholeFile(const std::filesystem::path& file, std::size_t maxSize, std::string& text)
{
    text.clear();
    const FileDescriptor in(OpenRetrying(file, O_RDONLY));
    if (!in.IsOpen())
        return LastErrno();
    return ReadAll(in.Get(), maxSize, text);
}

DWORD UpdateFileAtomically(const std::filesystem::path& file, std::size_t maxSize, const TFileChange& change)
{
    if (!file.has_filename())
        return ERROR_PATH_NOT_FOUND;
    const FileDescriptor lock(OpenRetrying(Companion(file, ".lock"), O_RDWR | O_CREAT, 0666));
    if (!lock.IsOpen())
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : LastErrno();
    int locked;
    do
        locked = ::flock(lock.Get(), LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return LastErrno();

    std::string current;
    const DWORD readError = ReadWholeFile(file, maxSize, current);
    if (readError != ERROR_SUCCESS && readError != ERROR_FILE_NOT_FOUND)
        return readError;
    const std::optional<std::string> next = change(current);
    if (!next)
        return ERROR_SUCCESS;
    if (next->size() > maxSize)
        return ERROR_NOT_ENOUGH_MEMORY;
    return Replace(file, *next);
}
