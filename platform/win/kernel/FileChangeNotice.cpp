/*
 * Implements TFileChangeNotice with one non-blocking inotify descriptor per notice, watching the
 * file's folder. MayHaveChanged drains the queued notices through TakeChangeNotices and answers
 * true for a notice naming the file or a queue overflow. It calls Watch again when the watch was
 * dropped, or when the folder's device and inode no longer match its path.
 */
#include "platform/win/kernel/FileChangeNotice.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// IN_ONLYDIR makes the watch fail unless the path is a folder.
constexpr uint32_t Watched = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
    IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

TFileChangeNotice::TFileChangeNotice(const std::filesystem::path& file)
    : file_(file), name_(file.filename().string()), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), owner_(::getpid())
{
    Watch();
}

TFileChangeNotice::~TFileChangeNotice()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool TFileChangeNotice::Watches(const std::filesystem::path& file) const
{
    return file == file_ && owner_ == ::getpid();
}

void TFileChangeNotice::Watch()
{
    if (watch_ >= 0)
        inotify_rm_watch(fd_, watch_);
    const std::string folder = file_.parent_path().string();
    watch_ = fd_ >= 0 ? inotify_add_watch(fd_, folder.c_str(), Watched) : -1;
    struct stat status {};
    // When stat fails, the previous device and inode stay, and SameFolder compares against them.
    if (watch_ >= 0 && ::stat(folder.c_str(), &status) == 0) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
    }
}

bool TFileChangeNotice::SameFolder() const
{
    struct stat status {};
    return ::stat(file_.parent_path().c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_;
}

bool TFileChangeNotice::MayHaveChanged()
{
    if (fd_ < 0 || owner_ != ::getpid())
        return true;
    bool changed = false;
    bool lost = watch_ < 0;
    TakeChangeNotices(fd_, [&](const inotify_event& event) {
        // An overflow notice belongs to no watch, so it is checked before the filter.
        changed = changed || (event.mask & IN_Q_OVERFLOW);
        // Notices of a folder watched before are left alone.
        if (event.wd != watch_)
            return;
        lost = lost || (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF));
        changed = changed || (event.len > 0 && name_ == event.name);
    });
    // After a new watch nothing tells what happened in between, so the answer is true.
    if (lost || !SameFolder()) {
        Watch();
        return true;
    }
    return changed;
}

void TakeChangeNotices(int fd, const std::function<void(const inotify_event&)>& take)
{
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read cut by a signal is retried; once the queue is empty the non-blocking read fails
        // or gives 0 and the loop ends.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            take(*event);
            // Each notice is followed by len bytes of name, so the next notice starts after them.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}
