#include "platform/win/mm/CdDrawer.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/CdMedia.h"
#include "platform/win/kernel/DiscImage.h"
#include "platform/win/kernel/IniDocument.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/user/DeviceChange.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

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
        throw EMachineError("machine.ini can't be written (error " + std::to_string(error) + ")");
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

void CheckMedium(const std::string& medium)
{
    if (IsDiscImage(medium))
        LoadDiscImage(medium);
    else if (!fs::exists(medium))
        throw EMachineError(medium + ": no such disc image, device or folder");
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
    std::ofstream(DrawerFile(letter), std::ios::binary) << medium;
    ChangeMedium(letter, "");
}

void CloseDrawer(char letter)
{
    CdDrive(letter);
    std::string medium;
    if (ReadWholeFile(DrawerFile(letter), MAX_PATH * 4, medium) != ERROR_SUCCESS)
        return;
    fs::remove(DrawerFile(letter));
    ChangeMedium(letter, medium);
}

bool DrawerOpen(char letter)
{
    return fs::exists(DrawerFile(letter));
}
