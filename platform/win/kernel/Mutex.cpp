#include "platform/win/kernel/Mutex.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/LockFile.h"
#include "platform/win/kernel/MachineFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// How often a wait for a mutex owned elsewhere looks again.
constexpr auto kRetryStep = std::chrono::milliseconds(5);

class TMutex : public TKernelObject {
public:
    // A named mutex's share of its file.
    explicit TMutex(std::unique_ptr<TLockFileShare> file) : file_(std::move(file)), fd_(file_->Descriptor()) {}
    // A mutex of its own, on an open file of no name.
    explicit TMutex(int fd) : fd_(fd) {}
    ~TMutex() override
    {
        if (!file_)
            close(fd_);
    }
    TMutex(const TMutex&) = delete;
    TMutex& operator=(const TMutex&) = delete;

    DWORD Wait(DWORD milliseconds) override;
    bool TryTake();
    bool Release();

private:
    bool LockFirstByte(short type);

    std::mutex lock_;
    std::unique_ptr<TLockFileShare> file_;
    int fd_;
    std::thread::id owner_;
    int count_ = 0;
};

bool TMutex::LockFirstByte(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

bool TMutex::TryTake()
{
    std::lock_guard guard(lock_);
    if (count_ > 0 && owner_ == std::this_thread::get_id()) {
        ++count_;
        return true;
    }
    if (count_ > 0 || !LockFirstByte(F_WRLCK))
        return false;
    owner_ = std::this_thread::get_id();
    count_ = 1;
    return true;
}

bool TMutex::Release()
{
    std::lock_guard guard(lock_);
    if (count_ == 0 || owner_ != std::this_thread::get_id())
        return false;
    if (--count_ == 0) {
        owner_ = {};
        LockFirstByte(F_UNLCK);
    }
    return true;
}

DWORD TMutex::Wait(DWORD milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!TryTake()) {
        const auto now = std::chrono::steady_clock::now();
        if (milliseconds != INFINITE && now >= deadline)
            return WAIT_TIMEOUT;
        std::this_thread::sleep_for(
            milliseconds == INFINITE ? kRetryStep : std::min<std::chrono::nanoseconds>(kRetryStep, deadline - now));
    }
    return WAIT_OBJECT_0;
}

// The mutexes this process has, by name, so that its handles share one.
// This process's named mutexes by their file, so that a name belongs to its
// machine here as it does across processes.
struct TNamedMutexes {
    std::mutex lock;
    std::map<fs::path, std::weak_ptr<TMutex>> byFile;
};

TNamedMutexes& Named()
{
    static TNamedMutexes named;
    return named;
}

fs::path MutexFolder()
{
    const fs::path folder = RunPath(MachineFolder(), kRunMutexes);
    fs::create_directories(folder);
    return folder;
}

// A file name for any mutex name: letters, digits, "-", "_" and "." stay,
// every other byte is written as %XX.
std::string FileNameOf(const std::string& name)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string file = "m-";
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            file += static_cast<char>(c);
        } else {
            file += '%';
            file += kHex[c >> 4];
            file += kHex[c & 0xF];
        }
    }
    return file;
}

struct TFound {
    std::shared_ptr<TMutex> mutex;
    bool existed = false;
};

// The named mutex, joined in this process or another, or made when create.
// Each process with a handle holds a shared lock on the mutex's file; under
// the folder's guard, a process that gets it alone knows it makes the mutex.
TFound FindNamed(const std::string& name, bool create)
{
    TNamedMutexes& named = Named();
    std::lock_guard guard(named.lock);
    const fs::path folder = MutexFolder();
    const fs::path file = folder / FileNameOf(name);
    if (std::shared_ptr<TMutex> mine = named.byFile[file].lock())
        return {mine, true};
    const TLockFileGuard creation(folder);
    if (creation.Error() != ERROR_SUCCESS) {
        SetLastError(creation.Error());
        return {};
    }
    auto share = std::make_unique<TLockFileShare>(file, LOCK_EX | LOCK_NB);
    const bool existed = !share->IsHeld();
    if (!existed && !create) {
        share->LetGo();
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    if (!share->Relock(LOCK_SH)) {
        SetLastError(share->Error());
        return {};
    }
    auto mutex = std::make_shared<TMutex>(std::move(share));
    named.byFile[file] = mutex;
    return {mutex, existed};
}

std::shared_ptr<TMutex> Unnamed()
{
    const int fd = memfd_create("mutex", MFD_CLOEXEC);
    if (fd < 0) {
        SetLastError(ErrnoToWindowsError(errno));
        return nullptr;
    }
    return std::make_shared<TMutex>(fd);
}

bool NameTooLong(const char* name)
{
    if (name && std::strlen(name) > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return true;
    }
    return false;
}

} // namespace

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL initialOwner, const char* name)
{
    if (NameTooLong(name))
        return 0;
    const TFound found = name && *name ? FindNamed(name, true) : TFound{Unnamed(), false};
    if (!found.mutex)
        return 0;
    if (initialOwner && !found.existed)
        found.mutex->TryTake();
    const HANDLE handle = AddHandle(found.mutex);
    SetLastError(found.existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, const char* name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (NameTooLong(name))
        return 0;
    const TFound found = FindNamed(name, false);
    return found.mutex ? AddHandle(found.mutex) : 0;
}

BOOL ReleaseMutex(HANDLE handle)
{
    const std::shared_ptr<TMutex> mutex = HandleObjectOf<TMutex>(handle);
    if (!mutex)
        return FALSE;
    if (!mutex->Release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
