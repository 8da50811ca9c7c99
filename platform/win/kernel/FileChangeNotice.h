// Whether a file may have changed, from the kernel's change notices on its
// folder (inotify): a change by any process is queued before it returns, so
// "no notice" means the file is as it was when the notice was set up or last
// answered true. Lets a reader keep what it read from the file without
// reading it on each use. The folder is watched again when it was moved,
// removed or replaced under its path (a parent renamed sends the folder no
// notice, so its device and inode are checked on each use).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/inotify.h>
#include <sys/types.h>

class TFileChangeNotice {
public:
    explicit TFileChangeNotice(const std::filesystem::path& file);
    ~TFileChangeNotice();
    TFileChangeNotice(const TFileChangeNotice&) = delete;
    TFileChangeNotice& operator=(const TFileChangeNotice&) = delete;

    // Whether this notice watches file for this process (a forked child
    // must not read its parent's notices).
    bool Watches(const std::filesystem::path& file) const;
    // True when the file may have changed since the notice was set up or this
    // last answered true; always true when the folder can't be watched.
    bool MayHaveChanged();

private:
    // Watches the folder now at the file's folder path (watch_ is -1 when it
    // can't be watched).
    void Watch();
    bool SameFolder() const;

    std::filesystem::path file_;
    std::string name_;
    int fd_ = -1;
    int watch_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    pid_t owner_;
};

// Takes every notice queued on the non-blocking inotify descriptor fd.
void TakeChangeNotices(int fd, const std::function<void(const inotify_event&)>& take);
