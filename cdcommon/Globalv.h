// The player's globals that both programs share: the program's version text,
// the temporary folder, the hand cursor and the per-drive instance test.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>

// The screen's cursor number of the hand shown over links.
constexpr int32_t crHandPointer = 5;

// The running program's version text, trimmed; filled by InitializeGlobalv.
extern std::string ProgramVersion;
// The system's temporary folder, ending in "\"; empty until TempFolderPath
// fills it.
extern std::string TempPath;

// TempPath, filled from GetTempPathA on first use.
const std::string& TempFolderPath();

// The unit's start: the hand cursor from the program's cursor resource
// "HANDPOINTER" as cursor crHandPointer of Screen, then ProgramVersion. Runs once
// per process however often it is called; needs Application and Screen.
void InitializeGlobalv();
// Empties ProgramVersion again.
void FinalizeGlobalv();

// IsWindow of the handle.
bool IsWindowAlive(HWND Handle);
// A live main window of the player holds this CD-ROM drive: the drive's key
// in section "Instance" of "Velmorin.ini" names a window that exists.
bool DriveInUse(char Letter);
