// The registry as the installer's tests see it: the root number the
// installer's registry routines take, the keys an install writes and reads,
// and the look-ups and settings several tests make.
#pragma once

#include "platform/classes/core/Registry.h"

#include <cstdint>
#include <string>

// HKEY_LOCAL_MACHINE as the installer's registry routines number it.
constexpr int32_t kHKLM = 4;
constexpr char kCurrentVersion[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline const std::string kRunOnce = std::string(kCurrentVersion) + "\\RunOnce";
constexpr char kShellFolders[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// The use counts of shared libraries, by their short paths.
inline const std::string kSharedDLLs = std::string(kCurrentVersion) + "\\SharedDLLs";
// The uninstall key of the product the installer installs.
inline const std::string kVelmorinUninstall = std::string(kCurrentVersion) + "\\Uninstall\\Velmorin";
// Where the installer's library (its loading program) lies: "SearchPath".
constexpr char kInstallerLibrary[] = "\\SOFTWARE\\Harvicor\\Library";

// Whether a key of HKEY_LOCAL_MACHINE exists.
inline bool KeyExists(const std::string& Key)
{
    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    return Registry.KeyExists(Key);
}

// The machine's program-files folder where Windows records it: C:\Program
// Files.
inline void SetProgramFilesDir()
{
    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    Registry.OpenKey(kCurrentVersion, true);
    Registry.WriteString("ProgramFilesDir", "C:\\Program Files");
}
