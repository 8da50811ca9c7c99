// Tests of the platform and of drive types.
#pragma once

#include <cstdint>

// The platform is the Windows 95 family.
bool IsWin95();
// The GetDriveTypeA code of the drive's root ("E" -> "E:\"); DRIVE_CDROM (5)
// marks a CD-ROM drive.
uint32_t DriveTypeOf(char Letter);
