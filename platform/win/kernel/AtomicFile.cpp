/*
 * Implements the shared text-file store with POSIX calls, returning Windows error codes translated
 * from errno. Readers open, fstat and read without locking. Writers take the FileWriterLock,
 * re-read the file through RefreshKnownFile, and then call ReplaceFileWithPieces. That writes a
 * hidden ".<name>.tmp" beside the file, fsyncs it, renames it over the file and fsyncs the folder.
 * StampLaterThan gives each written version a later modification time than the one it replaced, so
 * FileStamp comparisons see every change.
 */
#include "platform/win/kernel/AtomicFile.h"

#include "platform/win/kernel/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    // A negative descriptor means none is open, and then nothing is closed.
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
    // Builds a hidden name beside the file: "dir/a.ini" with ".tmp" gives "dir/.a.ini.tmp".
    return file.parent_path() / ("." + file.filename().string() + suffix);
}

DWORD LastErrno()
{
    return ErrnoToWindowsError(errno);
}

int OpenRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0)
{
    int fd;
    // O_CLOEXEC keeps the descriptor out of programs the process executes. An open interrupted by
    // a signal is tried again.
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::int64_t Nanoseconds(const struct timespec& time)
{
    // For example, 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStamp StampOf(const struct stat& status)
{
    return FileStamp{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                     static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim)};
}

// Gives the file written a modification time later than that of the version
// it replaces, so a reader that kept the old stamp sees a new one even when
// the clock has not moved on since (a coarse clock) and the new file has the
// old one's size and inode. Best effort: a file of another owner keeps its time.
void StampLaterThan(int fd, const struct timespec& previous)
{
    struct stat status {};
    // Does nothing when fstat fails or the file is already newer. Otherwise, previous = 5 s
    // 999999999 ns gives later = 6000000000, stored as 6 s 0 ns.
    if (::fstat(fd, &status) != 0 || Nanoseconds(status.st_mtim) > Nanoseconds(previous))
        return;
    const std::int64_t later = Nanoseconds(previous) + 1;
    // UTIME_OMIT leaves the access time as it is; only the modification time changes.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {later / 1000000000, later % 1000000000}};
    ::futimens(fd, times);
}

// Reads from the file's current position, offset, to its end.
DWORD ReadAll(int fd, std::size_t offset, std::size_t maxSize, std::string& text, FileStamp& stamp)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return LastErrno();
    // The descriptor was opened with O_NONBLOCK, so a FIFO is refused here without any read
    // waiting on it.
    if (!S_ISREG(status.st_mode))
        return ERROR_ACCESS_DENIED;
    stamp = StampOf(status);
    const auto size = static_cast<std::size_t>(status.st_size);
    // The limit applies to the whole file, not to the part after offset.
    if (size > maxSize)
        return ERROR_NOT_ENOUGH_MEMORY;
    // An offset at or past the end gives an empty text.
    text.resize(size > offset ? size - offset : 0);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return LastErrno();
        // A file that shrank after fstat ends the loop early; the resize below trims the text to
        // the bytes actually read.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    text.resize(done);
    return ERROR_SUCCESS;
}

DWORD WriteRetrying(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return LastErrno();
        // A short write continues with the bytes not yet written.
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return ERROR_SUCCESS;
}

// Writes the pieces gathered in a buffer that stays in the cache, so many
// small pieces cost few calls and one copy each.
DWORD WritePieces(int fd, const TTextPieces& pieces)
{
    constexpr std::size_t BufferSize = std::size_t{1} << 18;
    std::string buffer;
    buffer.reserve(BufferSize);
    for (std::string_view piece : pieces) {
        // The buffer is flushed before a piece would overflow it. A piece of BufferSize or more
        // then goes out directly, after the buffer, so the order of the pieces holds.
        if (buffer.size() + piece.size() > BufferSize) {
            if (const DWORD error = WriteRetrying(fd, buffer); error != ERROR_SUCCESS)
                return error;
            buffer.clear();
        }
        if (piece.size() >= BufferSize) {
            if (const DWORD error = WriteRetrying(fd, piece); error != ERROR_SUCCESS)
                return error;
            continue;
        }
        buffer.append(piece);
    }
    return WriteRetrying(fd, buffer);
}

DWORD WriteAll(int fd, const TTextPieces& pieces, const struct stat* replaced, FileStamp& written)
{
    if (const DWORD error = WritePieces(fd, pieces); error != ERROR_SUCCESS)
        return error;
    // The time is set before the fsync, so the new stamp reaches the disk with the data.
    if (replaced)
        StampLaterThan(fd, replaced->st_mtim);
    struct stat status {};
    if (::fsync(fd) != 0 || ::fstat(fd, &status) != 0)
        return LastErrno();
    written = StampOf(status);
    return ERROR_SUCCESS;
}

bool IsReadOnly(const struct stat& status)
{
    // Only the write bits count, so a file readable by no one but writable by its owner is not
    // read-only.
    return (status.st_mode & 0222) == 0;
}

// Writes text to the temporary file with the permissions of the file it will
// replace (a new file gets the process's default ones).
DWORD WriteTemporary(const std::filesystem::path& temporary, const std::filesystem::path& file, const TTextPieces& text,
                     FileStamp& written)
{
    struct stat original {};
    const bool replacing = ::stat(file.c_str(), &original) == 0;
    if (replacing && IsReadOnly(original))
        return ERROR_ACCESS_DENIED;
    ::unlink(temporary.c_str());
    const FileDescriptor out(OpenRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL, 0666));
    if (!out.IsOpen())
        return LastErrno();
    // Copies the permission and special bits (07777) of the replaced file onto the new one.
    if (replacing && ::fchmod(out.Get(), original.st_mode & 07777) != 0)
        return LastErrno();
    return WriteAll(out.Get(), text, replacing ? &original : nullptr, written);
}

void SyncFolder(const std::filesystem::path& folder)
{
    // An empty parent means the current folder. Syncing the folder makes the rename itself
    // durable. A failure is ignored.
    const FileDescriptor dir(OpenRetrying(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY));
    if (dir.IsOpen())
        ::fsync(dir.Get());
}

} // namespace

DWORD ReplaceFileWithPieces(const std::filesystem::path& file, const TTextPieces& text, FileStamp& written)
{
    const std::filesystem::path temporary = Companion(file, ".tmp");
    if (const DWORD error = WriteTemporary(temporary, file, text, written); error != ERROR_SUCCESS) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename replaces the file in one step, so readers see either the whole old text or the
    // whole new one.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const DWORD error = LastErrno();
        ::unlink(temporary.c_str());
        return error;
    }
    SyncFolder(file.parent_path());
    return ERROR_SUCCESS;
}

FileWriterLock::FileWriterLock(const std::filesystem::path& file) : lock_(Companion(file, ".lock"))
{
}

int RemoveFileUnderLock(const std::filesystem::path& file)
{
    // A file whose lock can't be made has no writers: it goes all the same.
    const FileWriterLock lock(file);
    // The lock's Error is not checked.
    return ::unlink(file.c_str()) == 0 ? 0 : errno;
}

void RemoveLeftWriterLocks(const std::filesystem::path& folder)
{
    constexpr std::string_view lockSuffix = ".lock";
    std::vector<std::filesystem::path> written;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // ".a.ini.lock" (11 characters) gives "a.ini". The size check skips a bare ".lock" and
        // "..lock", which name no file.
        if (name.size() > lockSuffix.size() + 1 && name.starts_with('.') && name.ends_with(lockSuffix))
            written.push_back(folder / name.substr(1, name.size() - 1 - lockSuffix.size()));
    }
    for (const std::filesystem::path& file : written) {
        const THeldLockFile left(Companion(file, ".lock"), TLeftLockFile{});
        // The temporary is removed only when the left lock reports ERROR_SUCCESS.
        if (left.Error() == ERROR_SUCCESS)
            ::unlink(Companion(file, ".tmp").c_str());
    }
}

DWORD ReadWholeFile(const std::filesystem::path& file, std::size_t maxSize, std::string& text)
{
    FileStamp stamp;
    // The stamp is read but not returned.
    return ReadFileFrom(file, 0, maxSize, text, stamp);
}

DWORD RefreshKnownFile(const std::filesystem::path& file, std::size_t maxSize, KnownFile& known, bool& changed)
{
    changed = false;
    struct stat status {};
    // A file that can't be stat'ed gets the empty stamp, which equals the stamp known holds after
    // a missing file was read.
    const FileStamp now = ::stat(file.c_str(), &status) == 0 ? StampOf(status) : FileStamp{};
    if (known.known && known.stamp == now)
        return ERROR_SUCCESS;
    // known is marked unknown before reading, so any error below leaves it unknown.
    known.known = false;
    changed = true;
    DWORD error = ReadFileFrom(file, 0, maxSize, known.text, known.stamp);
    // A missing file counts as an empty text; ReadFileFrom has already cleared the text and the
    // stamp.
    if (error == ERROR_FILE_NOT_FOUND)
        error = ERROR_SUCCESS;
    known.known = error == ERROR_SUCCESS;
    return error;
}

DWORD UpdateFileAtomically(const std::filesystem::path& file, std::size_t maxSize, const TFileChange& change)
{
    KnownFile known;
    // The fresh KnownFile makes the file be read every time, and the changed flag is dropped.
    return UpdateKnownFile(file, maxSize, known, [&](const std::string& current, bool) { return change(current); });
}

DWORD UpdateKnownFile(const std::filesystem::path& file, std::size_t maxSize, KnownFile& known,
                      const TKnownFileChange& change)
{
    if (!file.has_filename())
        return ERROR_PATH_NOT_FOUND;
    const FileWriterLock lock(file);
    if (lock.Error() != ERROR_SUCCESS)
        return lock.Error();
    bool changed = false;
    if (const DWORD error = RefreshKnownFile(file, maxSize, known, changed); error != ERROR_SUCCESS)
        return error;
    std::optional<std::string> next = change(known.text, changed);
    if (!next)
        return ERROR_SUCCESS;
    // known stays unknown until the new file is in place, because ReplaceFileWithPieces writes
    // known.stamp on the way.
    known.known = false;
    if (next->size() > maxSize)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (const DWORD error = ReplaceFileWithPieces(file, TTextPieces{*next}, known.stamp); error != ERROR_SUCCESS)
        return error;
    known.text = std::move(*next);
    known.known = true;
    return ERROR_SUCCESS;
}

FileStamp FileStampOf(const std::filesystem::path& file, bool* readOnly)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return FileStamp{};
    if (readOnly)
        *readOnly = IsReadOnly(status);
    return StampOf(status);
}

FileStamp FileStampOf(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? StampOf(status) : FileStamp{};
}

DWORD ReadFileFrom(const std::filesystem::path& file, std::size_t offset, std::size_t maxSize, std::string& text,
                   FileStamp& stamp)
{
    text.clear();
    stamp = FileStamp{};
    // O_NONBLOCK keeps the open from waiting on a FIFO, which ReadAll then refuses.
    const FileDescriptor in(OpenRetrying(file, O_RDONLY | O_NONBLOCK));
    if (!in.IsOpen())
        return LastErrno();
    if (offset > 0 && ::lseek(in.Get(), static_cast<off_t>(offset), SEEK_SET) < 0)
        return LastErrno();
    return ReadAll(in.Get(), offset, maxSize, text, stamp);
}

DWORD WriteDurablyAt(const std::filesystem::path& file, std::size_t offset, std::string_view bytes, FileStamp& written)
{
    const FileDescriptor out(OpenRetrying(file, O_WRONLY));
    if (!out.IsOpen())
        return LastErrno();
    struct stat status {};
    // The old modification time is taken before the truncation, for StampLaterThan. Without
    // O_CREAT, a missing file fails.
    if (::fstat(out.Get(), &status) != 0 || ::ftruncate(out.Get(), static_cast<off_t>(offset)) != 0 ||
        ::lseek(out.Get(), static_cast<off_t>(offset), SEEK_SET) < 0)
        return LastErrno();
    if (const DWORD error = WriteRetrying(out.Get(), bytes); error != ERROR_SUCCESS)
        return error;
    StampLaterThan(out.Get(), status.st_mtim);
    // fdatasync flushes the data and the size, which is enough to read the file back.
    if (::fdatasync(out.Get()) != 0 || ::fstat(out.Get(), &status) != 0)
        return LastErrno();
    written = StampOf(status);
    return ERROR_SUCCESS;
}
