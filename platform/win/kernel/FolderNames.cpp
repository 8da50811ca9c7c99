/*
 * Keeps listings of host folders indexed by the upper-case Windows-1252 form of each name, so that
 * case-insensitive lookups need not rescan a folder. Each kept folder is an inotify watch. Before
 * every lookup, pending notices update the listings; queue overflow, or the folder being deleted
 * or moved, drops what was kept. A single process-wide instance, guarded by a mutex, serves
 * FindFolderName.
 */
#include "platform/win/kernel/FolderNames.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileChangeNotice.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

// These events change which names a folder holds or remove the folder itself; IN_ONLYDIR makes
// inotify refuse anything that is not a folder.
constexpr uint32_t Watched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
    IN_ONLYDIR;
// More folders than a program works in at once; past it all are dropped.
constexpr std::size_t MostFolders = 256;

// One folder's names, by their upper-case Windows form.
struct TKeptFolder {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    // Several host names can share one upper form, such as a.txt and A.TXT; the sorted set keeps
    // them all, and Find returns the first.
    std::unordered_map<std::string, std::set<std::string>> byUpper;

    void Add(const std::string& hostName) { byUpper[AnsiUpperCase(Utf8ToWin1252(hostName))].insert(hostName); }

    void Remove(const std::string& hostName)
    {
        const auto found = byUpper.find(AnsiUpperCase(Utf8ToWin1252(hostName)));
        if (found == byUpper.end())
            return;
        found->second.erase(hostName);
        // An emptied set is erased, so the name reads as absent.
        if (found->second.empty())
            byUpper.erase(found);
    }
};

class TFolderNames {
public:
    static TFolderNames& Instance()
    {
        static TFolderNames names;
        return names;
    }

    // nullopt means the folder could not be consulted (no inotify, not a folder, watch or listing
    // failed). An empty string means the folder is kept and has no such name. Otherwise the result
    // is the first host name of that upper form.
    std::optional<std::string> Find(const std::string& folder, const std::string& upperName)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (!Ready())
            return std::nullopt;
        // Notices are applied before the lookup, so changes since the last call are reflected.
        ReadNotices();
        struct stat status {};
        if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return std::nullopt;
        TKeptFolder* kept = Kept(folder, status);
        if (!kept)
            return std::nullopt;
        const auto found = kept->byUpper.find(upperName);
        return found == kept->byUpper.end() ? std::string() : *found->second.begin();
    }

private:
    ~TFolderNames() { Close(); }

    // An inotify instance of this process (a forked child leaves its
    // parent's alone: reading it would take the parent's notices).
    bool Ready()
    {
        // After fork, a child has the same fd_ value but shares its parent's inotify. It opens its
        // own instance and forgets the listings the parent's watches maintained.
        if (fd_ >= 0 && owner_ == ::getpid())
            return true;
        if (fd_ >= 0)
            ::close(fd_);
        folders_.clear();
        paths_.clear();
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        owner_ = ::getpid();
        return fd_ >= 0;
    }

    void Close()
    {
        // A descriptor inherited from a parent through fork is not closed here.
        if (fd_ >= 0 && owner_ == ::getpid())
            ::close(fd_);
        fd_ = -1;
    }

    void DropAll()
    {
        for (const auto& [watch, folder] : folders_)
            inotify_rm_watch(fd_, watch);
        folders_.clear();
        paths_.clear();
    }

    void Drop(int watch)
    {
        const auto found = folders_.find(watch);
        if (found == folders_.end())
            return;
        paths_.erase(found->second.path);
        folders_.erase(found);
        inotify_rm_watch(fd_, watch);
    }

    void ReadNotices()
    {
        TakeChangeNotices(fd_, [this](const inotify_event& event) { Apply(event); });
    }

    void Apply(const inotify_event& event)
    {
        // Overflow means notices were lost, so any listing may be stale. All are dropped and
        // relisted on next use.
        if (event.mask & IN_Q_OVERFLOW) {
            DropAll();
            return;
        }
        // A folder that is gone, moved or no longer watched drops only its own entry. Drop ignores
        // a watch it no longer knows, including the IN_IGNORED that follows its own
        // inotify_rm_watch.
        if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
            Drop(event.wd);
            return;
        }
        const auto found = folders_.find(event.wd);
        // A zero-length event concerns the folder itself and carries no name.
        if (found == folders_.end() || event.len == 0)
            return;
        const std::string name(event.name);
        if (event.mask & (IN_CREATE | IN_MOVED_TO))
            found->second.Add(name);
        else if (event.mask & (IN_DELETE | IN_MOVED_FROM))
            found->second.Remove(name);
    }

    // The folder kept for path, watched first and then listed, so no change
    // falls between the listing and the notices.
    TKeptFolder* Kept(const std::string& path, const struct stat& status)
    {
        // A known path whose device or inode changed means a different folder now stands there, so
        // the old listing is dropped.
        if (const auto known = paths_.find(path); known != paths_.end()) {
            TKeptFolder& folder = folders_.at(known->second);
            if (folder.device == status.st_dev && folder.inode == status.st_ino)
                return &folder;
            Drop(known->second);
        }
        // At the cap, every folder is dropped rather than picking one to drop.
        if (folders_.size() >= MostFolders)
            DropAll();
        const int watch = inotify_add_watch(fd_, path.c_str(), Watched);
        if (watch < 0 || folders_.count(watch))
            return nullptr; // also a folder kept under another path
        TKeptFolder& folder = folders_[watch];
        folder.path = path;
        folder.device = status.st_dev;
        folder.inode = status.st_ino;
        std::error_code error;
        // The watch is added before the listing starts, so a change made during the listing still
        // arrives as a notice. A listing error drops the new watch.
        for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            folder.Add(it->path().filename().string());
        if (error) {
            Drop(watch);
            return nullptr;
        }
        // The path is recorded only once the listing succeeded.
        paths_[path] = watch;
        return &folder;
    }

    std::mutex mutex_;
    int fd_ = -1;
    pid_t owner_ = 0;
    std::unordered_map<int, TKeptFolder> folders_;
    std::unordered_map<std::string, int> paths_;
};

} // namespace

std::optional<std::string> FindFolderName(const std::string& folder, const std::string& upperName)
{
    return TFolderNames::Instance().Find(folder, upperName);
}
