// File times: 100-nanosecond intervals since 1601-01-01, in UTC or (after
// FileTimeToLocalFileTime) in the host's local time; and the DOS date and time
// words of FAT directories (two-second steps, years 1980 to 2107).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <ctime>

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

FILETIME FileTimeOf(const timespec& time);
timespec TimespecOf(const FILETIME& time);

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime);

// Fails with ERROR_INVALID_PARAMETER outside the DOS years.
BOOL FileTimeToDosDateTime(const FILETIME* fileTime, WORD* fatDate, WORD* fatTime);
BOOL DosDateTimeToFileTime(WORD fatDate, WORD fatTime, FILETIME* fileTime);
