// Changing the medium of the machine's CD-ROM drives: inserting, ejecting and
// the drawer of a virtual drive rewrite machine.ini and broadcast the media
// change to every window of the machine.
#pragma once

#include <string>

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
