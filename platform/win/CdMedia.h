// The media of the machine's CD-ROM drives. machine.ini names each drive's
// medium (see MachineSettings.h); a disc image or a Linux device shows its
// root as a folder of track files, media/<letter>/ in the machine folder,
// written whenever the machine is read. Inserting, ejecting and the drawer of
// a virtual drive rewrite machine.ini and broadcast the media change.
#pragma once

#include "platform/win/MachineSettings.h"

#include <filesystem>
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

// Puts the medium (a disc image, a device or a folder) into the CD-ROM drive
// and closes its drawer. Throws EMachineError for a letter that is no CD-ROM
// drive or a medium that does not exist, and EDiscImageError for an image that
// is no disc.
void InsertDisc(char letter, const std::string& medium);
// Takes the disc out (an empty drive stays empty) and closes the drawer.
void EjectDisc(char letter);

// The drawer of a drive holding an image: opening it takes the disc out of
// the drive but keeps it in the drawer; closing it puts the disc back.
void OpenDrawer(char letter);
void CloseDrawer(char letter);
bool DrawerOpen(char letter);
