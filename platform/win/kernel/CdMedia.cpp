/*
 * Decides what a CD-ROM drive's root is from the medium named for it: a /dev/ device, a .cue disc
 * image, or anything else, which is taken as a host folder. PlaceCdMedium and MediumToc sort a
 * medium by the same two tests. For an image, the table of contents comes from LoadDiscImage and
 * the track files from WriteCdaFiles.
 */
#include "platform/win/kernel/CdMedia.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/CdDeviceToc.h"
#include "platform/win/kernel/CdaFiles.h"
#include "platform/win/kernel/DiscImage.h"

namespace fs = std::filesystem;

bool IsCdDevice(const std::string& medium)
{
    return medium.starts_with("/dev/");
}

bool IsDiscImage(const std::string& medium)
{
    // "x.cue" counts as an image but ".cue" alone does not, and the extension is compared without
    // regard to case.
    return medium.size() > 4 && SameText(medium.substr(medium.size() - 4), ".cue");
}

fs::path DiscRootFolder(const fs::path& machineFolder, char letter)
{
    return machineFolder / "media" / std::string(1, AnsiUpperChar(letter));
}

void PlaceCdMedium(const fs::path& machineFolder, char letter, TDriveEntry& drive)
{
    // The name read into target moves to medium. target is then rebuilt, so an empty medium leaves
    // the drive without a root.
    drive.medium = drive.target;
    drive.target.clear();
    if (drive.medium.empty())
        return;
    const fs::path root = DiscRootFolder(machineFolder, letter);
    if (IsCdDevice(drive.medium)) {
        // Nothing is written for a real drive; only its root folder is named.
        drive.target = root.string();
    } else if (IsDiscImage(drive.medium)) {
        try {
            // The track files are rewritten from the image's table on each placement. An
            // unreadable image or a failed write leaves target empty, so the drive is not ready.
            WriteCdaFiles(root, LoadDiscImage(drive.medium).toc);
            drive.target = root.string();
        } catch (const EDiscImageError&) {
        } catch (const fs::filesystem_error&) {
        }
    } else {
        // Any other medium is a host folder that serves as its own root.
        drive.target = drive.medium;
    }
}

std::optional<TDiscToc> MediumToc(const std::string& medium)
{
    if (IsCdDevice(medium))
        return ReadCdDeviceToc(medium);
    if (!IsDiscImage(medium))
        return std::nullopt;
    try {
        return LoadDiscImage(medium).toc;
    } catch (const EDiscImageError&) {
        return std::nullopt;
    }
}
