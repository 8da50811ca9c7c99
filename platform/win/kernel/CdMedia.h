// The media of the machine's CD-ROM drives. machine.ini names each drive's
// medium (see MachineSettings.h); a disc image or a Linux device shows its
// root as a folder of track files, media/<letter>/ in the machine folder,
// written whenever the machine is read. CdDrawer.h changes the medium.
#pragma once

#include "platform/win/kernel/DiscToc.h"
#include "platform/win/kernel/MachineSettings.h"

#include <filesystem>
#include <optional>
#include <string>

// "/dev/..." names a real drive; a name ending in ".cue" a disc image.
bool IsCdDevice(const std::string& medium);
bool IsDiscImage(const std::string& medium);

// The host folder of the root of a drive whose medium is an image or device.
std::filesystem::path DiscRootFolder(const std::filesystem::path& machineFolder, char letter);

// Completes a CD-ROM drive read from machine.ini: its medium becomes
// absolute and its target the folder of its root; an image's track files are
// brought up to date. An image that can't be read leaves the drive without a
// root (not ready).
void PlaceCdMedium(const std::filesystem::path& machineFolder, char letter, TDriveEntry& drive);

// The table of contents of the disc in a CD-ROM medium: read from a disc
// image or, for a real drive, from the device. Nothing when there is no
// readable audio disc.
std::optional<TDiscToc> MediumToc(const std::string& medium);
