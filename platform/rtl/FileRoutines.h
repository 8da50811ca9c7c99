// The runtime's file routines on Windows paths. Every name reaches the host
// through HostPathOf, relative names from the current folder. The name
// routines, the current folder and FindFirst come along with this header.
#pragma once

#include "platform/rtl/FileNames.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/HostPath.h"

#include <cstdint>
#include <string>

// A file (not a folder) of that name exists; wildcards are plain characters.
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Name);

// CreateDir makes one folder; ForceDirectories makes it with every missing
// parent (an empty name raises Exception). Both answer False when a folder
// cannot be made, a file standing in the way included.
bool CreateDir(const std::string& Dir);
bool ForceDirectories(const std::string& Dir);
// Removes an empty folder.
bool RemoveDir(const std::string& Dir);

// Deletes a file, never a folder.
bool DeleteFile(const std::string& FileName);
// Renames or moves a file or folder on one host file system; never replaces
// an existing NewName.
bool RenameFile(const std::string& OldName, const std::string& NewName);

// The DOS date of a file's last write; -1 for a missing file or a folder.
int32_t FileAge(const std::string& FileName);

// A file handle at this level is the host's file descriptor. FileGetDate
// gives -1 for a bad handle; FileSetDate sets the last write time from a DOS
// date and answers 0 or a Windows error code (6 bad handle, 87 a DOS date
// that makes no date, 5 refused).
int32_t FileGetDate(int32_t Handle);
int32_t FileSetDate(int32_t Handle, int32_t Age);

// Name itself when that file exists, else the first folder of the
// ";"-separated DirList that holds it (as that folder + "\" + Name), else "".
std::string FileSearch(const std::string& Name, const std::string& DirList);
