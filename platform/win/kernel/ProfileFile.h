// Profile (INI) files by their Windows names. A bare file name ("Velmorin.ini")
// lies in the Windows folder; any other name is a path of its own. Reads see
// the file as it is now (a missing or unreadable file reads as empty); each
// edit re-reads the file under its lock and replaces it atomically, so
// processes writing one file at once lose nothing. Parsed files are kept
// between calls and reused while the file's stamp (inode, size, time) is unchanged.
#pragma once

#include "platform/win/kernel/IniDocument.h"
#include "platform/win/kernel/WinTypes.h"

#include <functional>
#include <string>

// The Windows path of a profile file name.
std::string ProfileFilePath(const std::string& fileName);

// Runs read over the file's current document (an empty one when the file is
// missing or can't be read); returns ERROR_SUCCESS for a read or missing file,
// else the error that kept it from being read.
DWORD ReadProfileFile(const std::string& fileName, const std::function<void(const IniDocument&)>& read);

// Applies edit, which returns false to refuse the change, to the file's
// current document and stores the result unless the text stayed the same.
// Returns ERROR_SUCCESS, ERROR_INVALID_PARAMETER for a refused edit, or the
// error that kept the file from being written (it is then as it was).
DWORD EditProfileFile(const std::string& fileName, const std::function<bool(IniDocument&)>& edit);
