// Files and folders by name: deleting, moving, copying, folders, attributes,
// temporary file names and the short and full forms of a path. Failures
// return 0 (FALSE) and set the last error; a file that an open handle keeps
// busy can't be deleted, moved or replaced (ERROR_SHARING_VIOLATION).
#pragma once

#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/WinTypes.h"

// ERROR_ACCESS_DENIED for a read-only file or a folder.
BOOL DeleteFileA(const char* fileName);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x4;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// An existing target fails with ERROR_ALREADY_EXISTS.
BOOL MoveFileA(const char* existingFileName, const char* newFileName);
// With MOVEFILE_DELAY_UNTIL_REBOOT the move (a deletion when newFileName is
// null) joins the machine's pending work (Reboot.h) and nothing moves now.
BOOL MoveFileExA(const char* existingFileName, const char* newFileName, DWORD flags);
// Copies the contents, the read-only attribute and the last write time. An
// existing target fails with ERROR_FILE_EXISTS when failIfExists is set.
BOOL CopyFileA(const char* existingFileName, const char* newFileName, BOOL failIfExists);

// ERROR_ALREADY_EXISTS, or ERROR_PATH_NOT_FOUND when the parent is missing.
BOOL CreateDirectoryA(const char* pathName, SECURITY_ATTRIBUTES* securityAttributes);
// ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file.
BOOL RemoveDirectoryA(const char* pathName);

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
// Files are FILE_ATTRIBUTE_ARCHIVE, with FILE_ATTRIBUTE_READONLY when the
// host file has no write permission for its owner; folders are
// FILE_ATTRIBUTE_DIRECTORY.
DWORD GetFileAttributesA(const char* fileName);
// Only FILE_ATTRIBUTE_READONLY changes anything (the owner's write
// permission); the other attributes are accepted and not kept.
BOOL SetFileAttributesA(const char* fileName, DWORD fileAttributes);
// A program file of the machine is runnable as any program is on Windows:
// the host file gets the execute permission its read permission allows.
// FALSE (with the last error) when the file can't be reached.
BOOL MakeProgramRunnable(const char* fileName);

// pathName + "\" + the first three characters of prefixString + the unique
// number in hexadecimal + ".TMP". With unique 0 a free number is found and the
// empty file is created; otherwise only the name is made. Returns the number
// used; buffer must hold MAX_PATH characters.
UINT GetTempFileNameA(const char* pathName, const char* prefixString, UINT unique, char* tempFileName);

// The full path with each name in its short form (see ShortNames.h); the file
// must exist.
DWORD GetShortPathNameA(const char* longPath, char* shortPath, DWORD size);
// The full path seen from the current folder; *filePart (when given) points
// at its last name in buffer, or is null when the path ends with "\".
DWORD GetFullPathNameA(const char* fileName, DWORD size, char* buffer, char** filePart);
