// The process's CD drives: one drive object per CD-ROM letter of the machine,
// shared by every device opened on it, made again when the machine or the
// kind of the drive's medium changes. Window thread only.
#pragma once

#include "platform/win/mm/CdDrive.h"

#include <memory>

// Nothing for a letter that is no CD-ROM drive of the machine.
std::shared_ptr<TCdDrive> CdDriveOf(char letter);
