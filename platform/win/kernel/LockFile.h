// Lock files that are there only while someone holds them. A holder takes a
// lock (flock) on the file, and the one who lets go last removes the file
// while still holding it, so no lock file outlives its use. Whoever opened
// the file before it was removed and gets the lock afterwards finds that the
// file's name no longer leads to the file it holds, and starts again on a
// new one. A killed holder's lock goes with its process; the file it leaves
// is taken and removed by the next holder or, in a folder of shared lock
// files, by whoever next takes the folder's guard.
#pragma once

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/WinTypes.h"

#include <filesystem>
#include <sys/types.h>

// Asks THeldLockFile for a lock file that a killed holder left: one that is
// there and that no one holds, taken without waiting and never made.
struct TLeftLockFile {};

// Holds the lock file at path alone while it lives, waiting for it, and
// removes it on the way out. Error tells whether it is held
// (ERROR_PATH_NOT_FOUND for a missing folder).
class THeldLockFile {
public:
    explicit THeldLockFile(const std::filesystem::path& path);
    // Holds it only if it is a left one (ERROR_SHARING_VIOLATION when someone
    // holds it, ERROR_FILE_NOT_FOUND when it is not there).
    THeldLockFile(const std::filesystem::path& path, TLeftLockFile);
    ~THeldLockFile();
    THeldLockFile(const THeldLockFile&) = delete;
    THeldLockFile& operator=(const THeldLockFile&) = delete;

    DWORD Error() const { return error_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    DWORD error_ = ERROR_SUCCESS;
};

// Holds the guard of a folder of shared lock files while it lives: each
// holder takes and lets go of its share under it, so that the last one can
// remove the file without anyone taking it meanwhile. Taking the guard
// removes the files that no one holds, left by killed holders.
class TLockFileGuard {
public:
    explicit TLockFileGuard(const std::filesystem::path& folder);

    DWORD Error() const { return held_.Error(); }

private:
    THeldLockFile held_;
};

// One holder's share of a lock file that several may hold at once (a named
// mutex, a CD drive's claim). Taken under the guard of its folder
// (TLockFileGuard); when it dies still held it takes that guard to let go, so
// it must not die held where its taker holds the guard.
class TLockFileShare {
public:
    // Opens the lock file at path, made when missing, and tries to lock it
    // (LOCK_SH or LOCK_EX, with LOCK_NB not to wait). The caller holds the
    // folder's guard.
    TLockFileShare(const std::filesystem::path& path, int operation);
    ~TLockFileShare();
    TLockFileShare(const TLockFileShare&) = delete;
    TLockFileShare& operator=(const TLockFileShare&) = delete;

    // Whether the file is open and locked; otherwise Error tells why not
    // (ERROR_SHARING_VIOLATION when others hold it in a way that excludes
    // this).
    bool IsHeld() const { return error_ == ERROR_SUCCESS; }
    DWORD Error() const { return error_; }
    // The open file, for locks on its bytes.
    int Descriptor() const { return fd_; }
    // Changes the lock to operation; false when it can't be had.
    bool Relock(int operation);
    // Lets go now, removing the file when no other holder is left. The
    // caller holds the folder's guard.
    void LetGo();

private:
    bool Lock(int operation);

    std::filesystem::path path_;
    int fd_ = -1;
    // The process that took the share: a forked child shares its parent's
    // open files and their locks, so it never removes the file.
    pid_t taker_;
    DWORD error_ = ERROR_SUCCESS;
};
