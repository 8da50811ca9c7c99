// Small host-side checks shared by the file services.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>
#include <sys/stat.h>

namespace detail {

// The host path of a Windows file name; empty (with the last error set) when
// the name is invalid (ERROR_INVALID_NAME), lies on a drive without a disc
// (ERROR_NOT_READY) or on none (ERROR_PATH_NOT_FOUND).
std::string HostFileName(const char* fileName);

// ERROR_FILE_NOT_FOUND when the file's folder exists, ERROR_PATH_NOT_FOUND
// otherwise.
DWORD MissingFileError(const std::string& hostPath);

// What the file is now: its change time, size and file number, so that a
// change by any program shows; empty for a missing file.
std::string FileStamp(const std::string& hostPath);

// Windows keeps read-only as an attribute; here it is a file without the
// owner's write permission.
inline bool IsReadOnly(const struct stat& status)
{
    return !(status.st_mode & S_IWUSR);
}

} // namespace detail
