/*
 * Hands out one drive object per CD-ROM letter from a table that lives as long as the process. A
 * slot is rebuilt when the machine folder changes or the medium changes between a real device and
 * anything else. Devices opened before a rebuild keep the old object through their shared_ptr.
 */
#include "platform/win/mm/CdDrives.h"

#include "platform/win/kernel/CdMedia.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/mm/LinuxCdDrive.h"
#include "platform/win/mm/VirtualCdDrive.h"

#include <array>
#include <cctype>
#include <string>

namespace {

struct TDriveSlot {
    std::filesystem::path machine;
    std::string device; // the Linux device of a real drive, empty for a virtual one
    std::shared_ptr<TCdDrive> drive;
};

std::shared_ptr<TCdDrive> MakeDrive(const TMachine& machine, char letter, const std::string& device)
{
    if (device.empty())
        return std::make_shared<TVirtualCdDrive>(letter);
    return std::make_shared<TLinuxCdDrive>(letter, device, DiscRootFolder(machine.Folder(), letter));
}

} // namespace

std::shared_ptr<TCdDrive> CdDriveOf(char letter)
{
    // The table is indexed by the upper-cased letter minus 'A', and a slot starts with no drive.
    static std::array<TDriveSlot, 26> slots;
    const auto machine = Machine();
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const TDriveEntry& entry = machine->Settings().Drive(upper);
    if (entry.type != DRIVE_CDROM)
        return nullptr;
    // Only a medium that names a real CD device keeps its name. Images and folders all map to the
    // empty string, so swapping one image for another reuses the same virtual drive object.
    const std::string device = IsCdDevice(entry.medium) ? entry.medium : std::string();
    TDriveSlot& slot = slots[upper - 'A'];
    if (!slot.drive || slot.machine != machine->Folder() || slot.device != device)
        slot = TDriveSlot{machine->Folder(), device, MakeDrive(*machine, upper, device)};
    return slot.drive;
}
