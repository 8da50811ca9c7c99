// A snapshot of the host's processes, read from /proc when it is taken. Each
// entry names the process's executable by its full Windows path (through Z:
// unless it lies on a drive), as the Windows 95 family did; an executable the
// host does not show gives the process's short name. CloseHandle frees it.
#pragma once

#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/WinTypes.h"

constexpr DWORD TH32CS_SNAPPROCESS = 0x2;

struct PROCESSENTRY32 {
    DWORD dwSize = sizeof(PROCESSENTRY32);
    DWORD cntUsage = 0;
    DWORD th32ProcessID = 0;
    DWORD th32DefaultHeapID = 0;
    DWORD th32ModuleID = 0;
    DWORD cntThreads = 0;
    DWORD th32ParentProcessID = 0;
    LONG pcPriClassBase = 0;
    DWORD dwFlags = 0;
    char szExeFile[MAX_PATH] = {};
};

// Only process snapshots are made: other flags fail with
// ERROR_INVALID_PARAMETER and INVALID_HANDLE_VALUE.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// ERROR_BAD_LENGTH when dwSize is not the structure's size,
// ERROR_NO_MORE_FILES after the last entry.
BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry);
BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry);
