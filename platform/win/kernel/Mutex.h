// Mutexes, named ones shared by every process of the machine. A named mutex
// is a file in the machine's run/mutexes folder: each process with a handle
// on it holds a shared lock on the file, so the mutex exists while any such
// process lives and vanishes with the last one, a killed one included. The
// last to close its handles removes the file; one left by a killed process
// goes when a mutex is next looked for.
// Ownership is a lock on the file's first byte plus, within the process, the
// owning thread and its count (a thread may take a mutex again). Names are
// case-sensitive, as Windows had them.
#pragma once

#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/WinTypes.h"

constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;

// A handle on a new mutex or, with ERROR_ALREADY_EXISTS, on the existing one
// of that name (its owner unchanged); 0 on failure (ERROR_FILENAME_EXCED_RANGE
// for a name longer than MAX_PATH). A null or empty name makes a mutex of its
// own.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* mutexAttributes, BOOL initialOwner, const char* name);
// 0 with ERROR_FILE_NOT_FOUND when no process has the mutex.
HANDLE OpenMutexA(DWORD desiredAccess, BOOL inheritHandle, const char* name);
// ERROR_NOT_OWNER unless the calling thread owns the mutex.
BOOL ReleaseMutex(HANDLE mutex);
