/*
 * Hands out machine-wide handle numbers from a per-process block of 256, refilled from a counter
 * file in the machine's run folder. ReserveBlock holds an exclusive flock on that file while it
 * reads the counter and writes it back one block further on, so two processes never read the same
 * value. NewMachineHandle serves numbers from the block under its own mutex.
 */
#include "platform/win/kernel/Handles.h"

#include "platform/win/kernel/MachineFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr uint32_t kFirstHandle = 0x00020000;
constexpr uint32_t kLastHandle = 0x7FFFFFF0;
constexpr uint32_t kBlockSize = 256;

struct Reservation {
    std::mutex mutex;
    std::string folder; // the machine the block belongs to
    pid_t owner = 0;    // a forked child reserves its own
    uint32_t next = 0;
    uint32_t end = 0;
};

class LockedFile {
public:
    explicit LockedFile(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (fd_ < 0 || flock(fd_, LOCK_EX) != 0)
            throw std::runtime_error("can't lock " + path + ": " + std::strerror(errno));
    }
    ~LockedFile() { close(fd_); }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

uint32_t ReadCounter(int fd)
{
    char text[32] = {};
    // An empty or unreadable file starts the counter at kFirstHandle, and so does any value below
    // it.
    ssize_t length = pread(fd, text, sizeof text - 1, 0);
    if (length <= 0)
        return kFirstHandle;
    unsigned long value = std::strtoul(text, nullptr, 10);
    return value < kFirstHandle ? kFirstHandle : uint32_t(value);
}

void WriteCounter(int fd, uint32_t value)
{
    std::string text = std::to_string(value) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size()))
        throw std::runtime_error(std::string("can't write the handle counter: ") + std::strerror(errno));
}

void ReserveBlock(Reservation& reservation, const std::string& folder)
{
    const std::filesystem::path path = RunPath(folder, kRunHandles);
    std::filesystem::create_directories(path.parent_path());
    LockedFile counter(path.string());
    uint32_t first = ReadCounter(counter.Fd());
    // This keeps a block's end at or below kLastHandle, which is under 2^31, so handles stay
    // positive as signed numbers.
    if (first > kLastHandle - kBlockSize)
        throw std::runtime_error("the machine has used up its handles");
    // Example: a counter of 131072 gives this process 131072 to 131327 and leaves 131328 for the
    // next reservation.
    WriteCounter(counter.Fd(), first + kBlockSize);
    reservation.folder = folder;
    reservation.owner = getpid();
    reservation.next = first;
    reservation.end = first + kBlockSize;
}

} // namespace

HANDLE NewMachineHandle()
{
    static Reservation reservation;
    std::lock_guard lock(reservation.mutex);
    std::string folder = MachineFolder().string();
    // A fresh block is needed when this one is used up, when the machine folder has changed, or
    // after a fork, whose child would otherwise repeat its parent's numbers.
    if (reservation.next == reservation.end || reservation.folder != folder || reservation.owner != getpid())
        ReserveBlock(reservation, folder);
    return reservation.next++;
}
