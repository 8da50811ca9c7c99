// Libraries loaded at run time: LoadLibraryA opens a shared object of ours
// (an ELF file named by its Windows path on the machine), GetProcAddress finds
// an exported function by name and FreeLibrary unloads it. A module handle is
// a kernel handle, so FreeLibrary and CloseHandle both release it.
#pragma once

#include "platform/win/kernel/WinTypes.h"

using FARPROC = void (*)();

// A bare name is searched in the current, system and Windows folders; a
// system library missing there ("comdlg32.dll", "shell32.dll") gives a module
// holding its string tables alone (SystemLibraries.h).
// 0 with ERROR_MOD_NOT_FOUND for a missing file, ERROR_BAD_EXE_FORMAT for a
// file that is no loadable library.
HMODULE LoadLibraryA(const char* libFileName);
// Null with ERROR_PROC_NOT_FOUND when the library exports no such name.
FARPROC GetProcAddress(HMODULE module, const char* procName);
BOOL FreeLibrary(HMODULE module);
