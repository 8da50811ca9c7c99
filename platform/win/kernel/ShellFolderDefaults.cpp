/*
 * Holds the default shell folders, each a value name with a location, and turns a location into a
 * full path. ShellFolder reads the value from the current user's Shell Folders key and falls back
 * to the default when the registry gives nothing. WriteShellFolderDefaults seeds a new registry
 * file directly with every default value, in one atomic file update.
 */
#include "platform/win/kernel/ShellFolderDefaults.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/RegistryApi.h"
#include "platform/win/kernel/RegistryDocument.h"
#include "platform/win/kernel/RegistryHandles.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TShellFolderDefault kDefaults[] = {
    {"Desktop", "Desktop"},
    {"Programs", "Start Menu\\Programs"},
    {"Personal", "\\My Documents"},
    {"Favorites", "Favorites"},
    {"Startup", "Start Menu\\Programs\\StartUp"},
    {"Recent", "Recent"},
    {"SendTo", "SendTo"},
    {"Start Menu", "Start Menu"},
    {"NetHood", "NetHood"},
    {"Fonts", "Fonts"},
    {"Templates", "ShellNew"},
};

std::string PathOf(const TShellFolderDefault& Folder)
{
    const std::string location = Folder.Location;
    // "\\My Documents" gives "C:\\My Documents", and "Fonts" gives kWindowsFolder + "\\Fonts".
    // front() needs a non-empty location, which every entry in kDefaults has.
    return location.front() == '\\' ? "C:" + location : std::string(kWindowsFolder) + "\\" + location;
}

std::string RegistryText(const std::string& Value)
{
    HKEY key = 0;
    // Any failure to open the key gives "", so ShellFolder falls back to the default.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    char buffer[MAX_PATH] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, Value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    // Only REG_SZ data counts. strnlen stops at the stored NUL and never reads past the buffer
    // when there is none.
    return result == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer, strnlen(buffer, sizeof buffer)) : "";
}

} // namespace

std::span<const TShellFolderDefault> ShellFolderDefaults()
{
    return kDefaults;
}

std::string DefaultShellFolder(const std::string& Value)
{
    const auto* found = std::find_if(std::begin(kDefaults), std::end(kDefaults),
                                     [&Value](const TShellFolderDefault& F) { return SameText(F.Value, Value); });
    return found == std::end(kDefaults) ? std::string() : PathOf(*found);
}

std::string ShellFolder(const std::string& Value)
{
    std::string folder = RegistryText(Value);
    // Keeping at least 3 characters leaves a root such as "C:\\" intact, while "C:\\Temp\\\\"
    // becomes "C:\\Temp".
    while (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    // A value that is no shell folder and has nothing in the registry gives "".
    return folder.empty() ? DefaultShellFolder(Value) : folder;
}

void WriteShellFolderDefaults(const std::filesystem::path& RegistryFile)
{
    // Straight into the file, in one atomic step: the machine being made must
    // not be asked for, and a batch of registry edits open in this process
    // belongs to another machine.
    TRegistryPath path = FindRegistryHandle(HKEY_CURRENT_USER)->path;
    // The key path is built below HKEY_CURRENT_USER's own path, with the same parts as
    // kShellFoldersKey.
    for (const char* part : {"Software", "Microsoft", "Windows", "CurrentVersion", "Explorer", "Shell Folders"})
        path.emplace_back(part);
    UpdateFileAtomically(RegistryFile, RegistryDocument::MaxTextSize,
                         [&path](const std::string& Current) -> std::optional<std::string> {
                             // A file that already has text gets no new text, so only a missing or
                             // empty file receives the defaults.
                             if (!Current.empty())
                                 return std::nullopt;
                             RegistryDocument document;
                             RegistryKey& key = document.Create(path);
                             for (const TShellFolderDefault& folder : kDefaults)
                                 key.SetValue(folder.Value, REG_SZ, PathOf(folder) + '\0');
                             return document.Text();
                         });
}
