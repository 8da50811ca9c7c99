// The shell's special folders, read from the registry with a default for a
// missing key or value, each without a trailing backslash.
#pragma once

#include <string>

// HKEY_CURRENT_USER ...\Explorer\Shell Folders: "Start Menu" (default the
// Windows folder + "\Startmen"), "Programs" (the Start menu + "\Programs"),
// "Desktop" and "Startup" (the Windows folder + "\Desktop", "\Startup").
std::string GetStartMenuFolder();
std::string GetProgramsFolder();
std::string GetDesktopFolder();
std::string GetStartupFolder();

// HKEY_LOCAL_MACHINE ...\CurrentVersion: "ProgramFilesDir" and
// "CommonFilesDir" (defaults on the current folder's drive: "\Program Files"
// and "\Program Files\Common Files").
std::string GetProgramFilesDir();
std::string GetCommonFilesDir();
