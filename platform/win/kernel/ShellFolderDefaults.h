// The user's shell folders as the machine keeps them: the values of
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell
// Folders, which a new machine gets with the Windows 95 defaults, so the shell
// and every program that reads the values find the same folders.
#pragma once

#include <filesystem>
#include <span>
#include <string>

inline constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

struct TShellFolderDefault {
    const char* Value;
    // Below the Windows folder; a leading '\' means the root of C: instead.
    const char* Location;
};

std::span<const TShellFolderDefault> ShellFolderDefaults();

// The default folder of Value; empty for a value that is no shell folder.
std::string DefaultShellFolder(const std::string& Value);

// The folder of Value: the registry's value without a trailing backslash,
// else the default.
std::string ShellFolder(const std::string& Value);

// Gives a new machine's registry file (missing or empty) the shell folder
// values.
void WriteShellFolderDefaults(const std::filesystem::path& RegistryFile);
