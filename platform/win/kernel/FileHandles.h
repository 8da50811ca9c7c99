// Files opened by handle: CreateFileA, ReadFile, WriteFile, SetFilePointer,
// GetFileSize, file times; CloseHandle (HandleTable.h) closes them. Share
// modes hold between every open of the machine, the runtime's file streams
// included, across processes (platform/rtl/ShareAccess.h). As on the Windows
// 95 family, an open file is "in use": it can't be deleted, moved or
// replaced (FILE_SHARE_DELETE is accepted and changes nothing). Tests make a
// file busy by opening it, in this process or another.
#pragma once

#include "platform/win/kernel/FileTimes.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/WinTypes.h"

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;

constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

struct SECURITY_ATTRIBUTES {
    DWORD nLength = sizeof(SECURITY_ATTRIBUTES);
    void* lpSecurityDescriptor = nullptr;
    BOOL bInheritHandle = FALSE;
};

// INVALID_HANDLE_VALUE on failure: ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_FILE_EXISTS (CREATE_NEW), ERROR_ACCESS_DENIED (a folder, or writing a
// read-only file), ERROR_SHARING_VIOLATION. CREATE_ALWAYS and OPEN_ALWAYS on
// an existing file succeed with ERROR_ALREADY_EXISTS. A new file gets
// FILE_ATTRIBUTE_READONLY from the attributes given.
HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, SECURITY_ATTRIBUTES* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// The overlapped argument is not supported and must be null.
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);

// The low 32 bits of the new position (the high ones in *distanceToMoveHigh
// when given); INVALID_SET_FILE_POINTER with ERROR_NEGATIVE_SEEK before the
// start.
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, LONG* distanceToMoveHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, DWORD* fileSizeHigh);

// 100-nanosecond intervals since 1601-01-01 UTC. The creation time is the
// last change of the file's status (the host keeps no birth time everywhere);
// setting it is accepted and has no effect.
BOOL GetFileTime(HANDLE file, FILETIME* creationTime, FILETIME* lastAccessTime, FILETIME* lastWriteTime);
BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime);
