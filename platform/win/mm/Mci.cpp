/*
 * Implements the record form of MCI for cdaudio devices. Open checks the type, resolves the drive
 * letter and the device name, and rejects a name already open. It then takes the drive claim, gets
 * the shared drive object and asks whether the drive can be opened now, and finally files a
 * TCdAudioDevice under a fresh id. Every other message goes by id to that device, except close,
 * which erases the entry and so drops the device and its claim. Names are compared with SameText.
 */
#include "platform/win/mm/Mci.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/mm/CdAudioDriver.h"
#include "platform/win/mm/CdDrives.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr const char* kCdAudioType = "cdaudio";

struct TOpenDevice {
    std::string name;
    std::unique_ptr<TCdAudioDevice> device;
};

// Open devices by id. Devices still open when the process ends are left to
// the system (their drive claims go with the process), as no message may be
// posted once the program's statics are gone.
std::map<MCIDEVICEID, TOpenDevice>& Devices()
{
    static auto* devices = new std::map<MCIDEVICEID, TOpenDevice>;
    return *devices;
}

MCIDEVICEID NewDeviceId()
{
    static MCIDEVICEID last = 0;
    // Ids run from 1 to 0xFFFE and wrap, skipping ids still open, and 0 is never handed out. After
    // 0xFFFE the next id is 1, or 2 if 1 is still open.
    do
        last = last >= 0xFFFE ? 1 : last + 1;
    while (Devices().contains(last));
    return last;
}

bool IsCdAudioType(DWORD flags, const MCI_OPEN_PARMSA& parms)
{
    // With MCI_OPEN_TYPE_ID the pointer field carries a number, and its low word must be
    // MCI_DEVTYPE_CD_AUDIO.
    if (flags & MCI_OPEN_TYPE_ID)
        return (reinterpret_cast<uintptr_t>(parms.lpstrDeviceType) & 0xFFFF) == MCI_DEVTYPE_CD_AUDIO;
    // With neither type flag set the open is refused, so an element alone does not select cdaudio.
    return (flags & MCI_OPEN_TYPE) && parms.lpstrDeviceType && SameText(parms.lpstrDeviceType, kCdAudioType);
}

// The drive an element names ("E:", "E:\"); without one the first CD-ROM drive.
std::optional<char> DriveOfElement(DWORD flags, const MCI_OPEN_PARMSA& parms)
{
    const auto machine = Machine();
    if (!(flags & MCI_OPEN_ELEMENT)) {
        // Without an element, the lowest CD-ROM letter of the machine is used.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            if (machine->Settings().Drive(letter).type == DRIVE_CDROM)
                return letter;
        return std::nullopt;
    }
    const std::string element = parms.lpstrElementName ? parms.lpstrElementName : "";
    // Only a bare drive root is accepted: "E:", "E:\" or "E:/". Something like "E:\track01.cda" or
    // "E" names no drive.
    const bool isRoot = (element.size() == 2 || (element.size() == 3 && (element[2] == '\\' || element[2] == '/'))) &&
        element[1] == ':';
    if (!isRoot || machine->Settings().Drive(element[0]).type != DRIVE_CDROM)
        return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(element[0])));
}

std::string NameOfDevice(DWORD flags, const MCI_OPEN_PARMSA& parms)
{
    // The alias wins over the element. A device opened with neither is named "cdaudio", so a
    // second such open fails as a duplicate until the first one closes.
    if ((flags & MCI_OPEN_ALIAS) && parms.lpstrAlias)
        return parms.lpstrAlias;
    if ((flags & MCI_OPEN_ELEMENT) && parms.lpstrElementName)
        return parms.lpstrElementName;
    return kCdAudioType;
}

// Why the drive can't be opened now, 0 when it can.
MCIERROR DriveRefusal(TCdDrive& drive)
{
    // An unreadable disc refuses the open with the drive's own reason.
    const TCdDriveState state = drive.State();
    if (state == TCdDriveState::Unreadable)
        return drive.DiscError();
    const bool empty = state == TCdDriveState::NoDisc || state == TCdDriveState::DrawerOpen;
    // The NT family's driver would not open a drive without a disc.
    if (empty && Machine()->Settings().kind == TMachineKind::WindowsNT)
        return MCIERR_CANNOT_LOAD_DRIVER;
    return 0;
}

MCIERROR Open(DWORD flags, MCI_OPEN_PARMSA* parms)
{
    if (!parms)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (!IsCdAudioType(flags, *parms))
        return MCIERR_INVALID_DEVICE_NAME;
    const std::optional<char> letter = DriveOfElement(flags, *parms);
    if (!letter)
        return flags & MCI_OPEN_ELEMENT ? MCIERR_INVALID_DEVICE_NAME : MCIERR_CANNOT_LOAD_DRIVER;
    const std::string name = NameOfDevice(flags, *parms);
    // The name is checked before the claim is taken, so a duplicate name never touches the drive's
    // lock.
    if (mciGetDeviceIDA(name.c_str()))
        return MCIERR_DUPLICATE_ALIAS;
    // A refused claim means another device already holds the drive in a way that excludes this
    // one.
    std::unique_ptr<TCdDriveClaim> claim = TCdDriveClaim::Take(*letter, flags & MCI_OPEN_SHAREABLE);
    if (!claim)
        return MCIERR_MUST_USE_SHAREABLE;
    const std::shared_ptr<TCdDrive> drive = CdDriveOf(*letter);
    // On refusal the claim goes out of scope here, which releases the lock.
    if (const MCIERROR refusal = DriveRefusal(*drive))
        return refusal;
    const MCIDEVICEID id = NewDeviceId();
    // The device takes over the claim, so the lock lasts exactly as long as this map entry.
    Devices().emplace(id, TOpenDevice{name, std::make_unique<TCdAudioDevice>(id, *letter, drive, std::move(claim))});
    parms->wDeviceID = id;
    if (flags & MCI_NOTIFY)
        PostMciNotify(parms->dwCallback, MCI_NOTIFY_SUCCESSFUL, id);
    return 0;
}

MCIERROR Close(MCIDEVICEID id, DWORD flags, const MCI_GENERIC_PARMS* parms)
{
    // The record is needed only for a notification, so a close without MCI_NOTIFY may pass none.
    if ((flags & MCI_NOTIFY) && !parms)
        return MCIERR_NULL_PARAMETER_BLOCK;
    // Erasing destroys the device and its claim; the notification that follows still carries the
    // old id.
    Devices().erase(id);
    if (flags & MCI_NOTIFY)
        PostMciNotify(parms->dwCallback, MCI_NOTIFY_SUCCESSFUL, id);
    return 0;
}

} // namespace

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR param)
{
    // Open is the one message that is not looked up by device id.
    if (message == MCI_OPEN)
        return Open(DWORD(flags), reinterpret_cast<MCI_OPEN_PARMSA*>(param));
    const auto found = Devices().find(device);
    if (found == Devices().end())
        return MCIERR_INVALID_DEVICE_ID;
    if (message == MCI_CLOSE)
        return Close(device, DWORD(flags), reinterpret_cast<const MCI_GENERIC_PARMS*>(param));
    return found->second.device->Command(message, DWORD(flags), param);
}

MCIDEVICEID mciGetDeviceIDA(const char* device)
{
    if (!device)
        return 0;
    for (const auto& [id, open] : Devices())
        if (SameText(open.name, device))
            return id;
    return 0;
}

BOOL mciGetErrorStringA(MCIERROR error, char* buffer, UINT length)
{
    // A null text for an unknown number becomes an empty string.
    const std::string text = MciErrorText(error) ? MciErrorText(error) : "";
    if (!buffer || length == 0)
        return FALSE;
    // Cut to the buffer, as MCI did.
    const size_t count = std::min<size_t>(text.size(), length - 1);
    // The text is cut to the buffer. With length 5 and an 11-character text, 4 characters and a
    // terminator are written.
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    // An unknown number still leaves an empty string in the buffer, but returns FALSE.
    return text.empty() ? FALSE : TRUE;
}
