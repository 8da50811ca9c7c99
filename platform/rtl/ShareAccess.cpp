/*
 * Enforces share modes between the handles of one host file by means of open-file-description
 * locks on four marker bytes. ClaimShareAccess takes a whole-file flock through Gate, tests the
 * request against the markers held by other descriptions, and only then takes its own markers, so
 * two processes cannot both pass the test before either claims. HostFileInUse opens its own
 * descriptor and tests the same markers under the same gate.
 */
#include "platform/rtl/ShareAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace {

// Marker bytes: what open handles do and what they deny.
constexpr off_t kMarkerBase = 0x7FFFFFFFFFFFFF00;
// Each enumerator is the offset from kMarkerBase of its marker byte.
enum Marker : off_t { kReading, kWriting, kDenyingRead, kDenyingWrite };

struct flock MarkerLock(Marker marker, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kMarkerBase + marker;
    lock.l_len = 1;
    return lock;
}

// Whether another open handle holds the marker.
bool Held(int fd, Marker marker)
{
    // GETLK with a write lock reports any lock held by another open file description on that byte,
    // and this description's own locks never count, so a handle does not conflict with itself.
    struct flock lock = MarkerLock(marker, F_WRLCK);
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool Hold(int fd, Marker marker)
{
    // Shared read locks let any number of handles hold the same marker; F_RDLCK needs a descriptor
    // open for reading, which is why a descriptor that is not readable fails here.
    struct flock lock = MarkerLock(marker, F_RDLCK);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

void Release(int fd, Marker marker)
{
    struct flock lock = MarkerLock(marker, F_UNLCK);
    fcntl(fd, F_OFD_SETLK, &lock);
}

bool Conflicts(int fd, const THostFileAccess& a)
{
    // Example: a handle opened for reading that denies write holds kReading and kDenyingWrite, so
    // a later request to write meets kDenyingWrite and is refused.
    return (a.Read && Held(fd, kDenyingRead)) || (a.Write && Held(fd, kDenyingWrite)) ||
        (!a.ShareRead && Held(fd, kReading)) || (!a.ShareWrite && Held(fd, kWriting));
}

// Holds the markers of Access; a descriptor that can't hold them claims none.
void HoldMarkers(int fd, const THostFileAccess& a)
{
    const std::pair<bool, Marker> wanted[] = {
        {a.Read, kReading}, {a.Write, kWriting}, {!a.ShareRead, kDenyingRead}, {!a.ShareWrite, kDenyingWrite}};
    for (const auto& [want, marker] : wanted) {
        if (want && !Hold(fd, marker)) {
            // Dropping every marker, not only the ones taken so far, leaves the handle claiming
            // nothing rather than a partial set.
            for (Marker m : {kReading, kWriting, kDenyingRead, kDenyingWrite})
                Release(fd, m);
            return;
        }
    }
}

class Gate {
public:
    explicit Gate(int fd) : fd_(fd)
    {
        // The wait is restarted when a signal interrupts it.
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~Gate() { flock(fd_, LOCK_UN); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

private:
    int fd_;
};

} // namespace

bool ClaimShareAccess(int Fd, const THostFileAccess& Access)
{
    Gate gate(Fd);
    if (Conflicts(Fd, Access))
        return false;
    HoldMarkers(Fd, Access);
    return true;
}

bool HostFileInUse(const char* HostPath)
{
    // O_NONBLOCK and O_NOFOLLOW keep the probe from waiting on a special file or following a
    // symlink; a path that cannot be opened counts as not in use.
    const int fd = open(HostPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool inUse;
    {
        Gate gate(fd);
        // Only what handles do matters here, not what they deny.
        inUse = Held(fd, kReading) || Held(fd, kWriting);
    }
    close(fd);
    return inUse;
}
