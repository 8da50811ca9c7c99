/*
 * Takes the cross-process hold on one CD drive. Under a guard on the claims folder, it locks the
 * drive's lock file, shared or exclusive, without waiting. The claim owns that lock for as long as
 * it lives.
 */
#include "platform/win/mm/CdDriveClaim.h"

#include "platform/win/kernel/LockFile.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/MachineFolder.h"

#include <cctype>
#include <sys/file.h>

std::unique_ptr<TCdDriveClaim> TCdDriveClaim::Take(char letter, bool shareable)
{
    const std::filesystem::path folder = RunPath(Machine()->Folder(), kRunCdClaims);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // The lock file is named by the upper-case letter, so 'e' and 'E' contend for the same lock.
    const std::string name(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    // The lock is taken only while the folder guard is held. When the guard fails, no claim is
    // made.
    const TLockFileGuard guard(folder);
    if (guard.Error() != ERROR_SUCCESS)
        return nullptr;
    // LOCK_NB makes a conflicting holder fail the call at once instead of blocking, and that
    // failure shows as !IsHeld().
    auto share = std::make_unique<TLockFileShare>(folder / (name + ".lock"), (shareable ? LOCK_SH : LOCK_EX) | LOCK_NB);
    if (!share->IsHeld())
        return nullptr;
    return std::unique_ptr<TCdDriveClaim>(new TCdDriveClaim(std::move(share)));
}

TCdDriveClaim::TCdDriveClaim(std::unique_ptr<TLockFileShare> share) : share_(std::move(share))
{
}

TCdDriveClaim::~TCdDriveClaim() = default;
