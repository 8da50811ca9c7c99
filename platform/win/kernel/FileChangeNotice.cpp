#include "platform/win/kernel/FileChangeNotice.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr uint32_t Watched = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
    IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

TFileChangeNotice::TFileChangeNotice(const std::filesystem::path& file)
    : file_(file), name_(file.filename().string()), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), owner_(::getpid())
{
    if (fd_ >= 0 && inotify_add_watch(fd_, file.parent_path().c_str(), Watched) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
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

bool TFileChangeNotice::MayHaveChanged()
{
    if (fd_ < 0 || owner_ != ::getpid())
        return true;
    bool changed = false;
    TakeChangeNotices(fd_, [&](const inotify_event& event) {
        changed = changed || (event.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) ||
            (event.len > 0 && name_ == event.name);
    });
    return changed;
}

void TakeChangeNotices(int fd, const std::function<void(const inotify_event&)>& take)
{
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            take(*event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}
