// Holding a CD drive for an open CD-audio device, across the machine's
// processes: a lock on run/cdaudio/<letter>.lock. A device opened shareable
// shares the drive with other shareable ones; any other holds it alone. The
// lock goes with the claim or with its process; the last claim to go
// removes the file.
#pragma once

#include <memory>

class TLockFileShare;

class TCdDriveClaim {
public:
    // Nothing when the drive is held in a way that excludes this claim.
    static std::unique_ptr<TCdDriveClaim> Take(char letter, bool shareable);
    ~TCdDriveClaim();
    TCdDriveClaim(const TCdDriveClaim&) = delete;
    TCdDriveClaim& operator=(const TCdDriveClaim&) = delete;

private:
    explicit TCdDriveClaim(std::unique_ptr<TLockFileShare> share);
    std::unique_ptr<TLockFileShare> share_;
};
