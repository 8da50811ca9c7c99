#include "platform/win/mm/CdDrawer.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/CdMedia.h"
#include "platform/win/kernel/DiscImage.h"
#include "platform/win/kernel/IniDocument.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/user/DeviceChange.h"

namespace fs = std::filesystem;

namespace {

// The drawer file holds the medium taken out of the drive. Opening writes it
// whole before the drive is emptied, and closing fills the drive before it is
// removed, so a process killed at any moment leaves the disc in the drive or
// in the drawer (or, for a moment, both).
constexpr std::size_t MaxDrawerText = MAX_PATH * 4;

fs::path DrawerFile(char letter)
{
    return Machine()->Folder() / "media" / (std::string(1, AnsiUpperChar(letter)) + ".drawer");
}

const TDriveEntry& CdDrive(char letter)
{
    const TDriveEntry& drive = Machine()->Settings().Drive(letter);
    if (drive.type != DRIVE_CDROM)
        throw EMachineError(std::string(1, AnsiUpperChar(letter)) + ": is no CD-ROM drive");
    return drive;
}

// Rewrites the drive's line of machine.ini.
void SetMedium(char letter, const std::string& medium)
{
    const fs::path ini = Machine()->Folder() / "machine.ini";
    const std::string value = medium.empty() ? "cdrom" : "cdrom," + medium;
    const DWORD error = UpdateFileAtomically(ini, IniDocument::MaxTextSize, [&](const std::string& current) {
        IniDocument document(current);
        if (!document.SetValue("Drives", std::string(1, AnsiUpperChar(letter)), value))
            return std::optional<std::string>();
        return std::optional<std::string>(document.Text());
    });
    if (error != ERROR_SUCCESS)
        throw EMachineError("machine.ini can't be written: " + ErrorReason(error));
}

// Swaps the drive's medium, telling every window when a disc came or went.
void ChangeMedium(char letter, const std::string& medium)
{
    const std::string before = CdDrive(letter).medium;
    if (before == medium)
        return;
    SetMedium(letter, medium);
    if (!before.empty())
        BroadcastMediaChange(letter, false);
    if (!medium.empty())
        BroadcastMediaChange(letter, true);
}

// A disc image must read as one; anything else must be a CD-ROM device or a
// folder (a disc's files), never some other file.
void CheckMedium(const std::string& medium)
{
    std::error_code error;
    if (IsDiscImage(medium))
        LoadDiscImage(medium);
    else if (!fs::exists(medium, error))
        throw EMachineError(medium + ": no such disc image, device or folder");
    else if (IsCdDevice(medium) ? !fs::is_block_file(medium, error) : !fs::is_directory(medium, error))
        throw EMachineError(medium + ": not a disc image (.cue), a CD-ROM device or a folder");
}

} // namespace

void InsertDisc(char letter, const std::string& medium)
{
    const std::string full = fs::absolute(medium).lexically_normal().string();
    CdDrive(letter);
    CheckMedium(full);
    fs::remove(DrawerFile(letter));
    ChangeMedium(letter, full);
}

void EjectDisc(char letter)
{
    CdDrive(letter);
    fs::remove(DrawerFile(letter));
    ChangeMedium(letter, "");
}

void OpenDrawer(char letter)
{
    const std::string medium = CdDrive(letter).medium;
    if (DrawerOpen(letter))
        return;
    fs::create_directories(DrawerFile(letter).parent_path());
    const DWORD error = UpdateFileAtomically(DrawerFile(letter), MaxDrawerText,
                                             [&](const std::string&) { return std::optional<std::string>(medium); });
    if (error != ERROR_SUCCESS)
        throw EMachineError("the drawer of " + std::string(1, AnsiUpperChar(letter)) +
                            ": can't be written: " + ErrorReason(error));
    ChangeMedium(letter, "");
}

void CloseDrawer(char letter)
{
    CdDrive(letter);
    std::string medium;
    if (ReadWholeFile(DrawerFile(letter), MaxDrawerText, medium) != ERROR_SUCCESS)
        return;
    ChangeMedium(letter, medium);
    fs::remove(DrawerFile(letter));
}

bool DrawerOpen(char letter)
{
    return fs::exists(DrawerFile(letter));
}
