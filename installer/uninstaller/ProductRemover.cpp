#include "installer/uninstaller/ProductRemover.h"

#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_ExpandPaths.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/Registry.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/Libraries.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/ShowCommands.h"

namespace {

constexpr int32_t kHKLM = 4;
const char* const kSharedDLLsKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char* const kHelpKey = "\\SOFTWARE\\Microsoft\\Windows\\Help";

std::vector<std::string> AllFileEntries(const std::string& Key)
{
    std::vector<std::string> entries;
    for (int32_t attempt = 0; attempt <= kMaxFilesLogRetries; ++attempt) {
        const std::vector<std::string> part = ReadLogEntries(FilesLogKey(Key, attempt));
        entries.insert(entries.end(), part.begin(), part.end());
    }
    return entries;
}

void UnregisterLibrary(const std::string& Path)
{
    const HMODULE library = LoadLibraryA(Path.c_str());
    if (!library)
        return;
    if (const auto unregister = reinterpret_cast<int32_t (*)()>(GetProcAddress(library, "DllUnregisterServer")))
        unregister();
    FreeLibrary(library);
}

void UnregisterServer(const std::string& Entry)
{
    const std::string path = GetToken(Entry, 1, ';');
    if (!FileExists(path))
        return;
    const std::string previous = GetCurrentDir();
    SetCurrentDir(ExtractFileDir(path));
    if (GetToken(Entry, 2, ';') == "1")
        WinExec(("\"" + path + "\" /UNREGSERVER").c_str(), SW_HIDE);
    else
        UnregisterLibrary(path);
    SetCurrentDir(previous);
}

std::string Normalised(const std::string& Folder)
{
    return UpperCase(RemoveBackslash(Folder));
}

} // namespace

bool IsSystemFolder(const std::string& Folder)
{
    const std::string folder = Normalised(Folder);
    if (folder.size() <= 2)
        return true;
    for (const std::string& system : {GetWindowsDir(), GetSystemDir(), GetProgramFilesDir(), GetCommonFilesDir(),
                                      GetStartMenuFolder(), GetProgramsFolder(), GetStartupFolder(), GetDesktopFolder()})
        if (folder == Normalised(system))
            return true;
    return false;
}

TProductRemover::TProductRemover(std::string Product) : product_(std::move(Product)), key_(UninstallKey(product_))
{
}

bool TProductRemover::Installed() const
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // A product is one key of its own: a name with a backslash would reach
    // into another key, such as a product's own log.
    return !Trim(product_).empty() && product_.find('\\') == std::string::npos && registry.KeyExists(key_);
}

void TProductRemover::Remove()
{
    RemoveServers();
    RemoveFiles();
    RegDeleteKeyTree(kHKLM, key_);
}

void TProductRemover::RemoveServers()
{
    for (const std::string& entry : ReadLogEntries(key_ + "\\ActiveX")) {
        UnregisterServer(entry);
        RemoveFile(GetToken(entry, 1, ';'));
    }
}

void TProductRemover::RemoveFiles()
{
    for (const std::string& path : AllFileEntries(key_))
        RemoveFile(path);
}

void TProductRemover::RemoveFile(const std::string& Path)
{
    if (!ReleaseSharedCount(Path))
        return;
    RemoveHelpRegistration(Path);
    if (FileExists(Path) && !DeleteFileA(Path.c_str())) {
        MoveFileExA(Path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        delayed_.push_back(Path);
        return;
    }
    RemoveEmptyFolders(ExtractFileDir(Path));
}

// Lowers the file's shared count; true when no other product uses it.
bool TProductRemover::ReleaseSharedCount(const std::string& Path)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    const std::string name = GetShortPath(Path);
    if (!registry.OpenKey(kSharedDLLsKey, false) || !registry.ValueExists(name))
        return true;
    int32_t count = 0;
    try {
        count = registry.ReadInteger(name);
    } catch (const Exception&) {
    }
    if (count > 1) {
        registry.WriteInteger(name, count - 1);
        return false;
    }
    registry.DeleteValue(name);
    return true;
}

void TProductRemover::RemoveHelpRegistration(const std::string& Path)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    const std::string name = UpperCase(ExtractFileName(Path));
    if (!registry.OpenKey(kHelpKey, false) || !registry.ValueExists(name))
        return;
    if (Normalised(registry.ReadString(name)) == Normalised(ExtractFileDir(Path)))
        registry.DeleteValue(name);
}

void TProductRemover::RemoveEmptyFolders(std::string Folder)
{
    while (!IsSystemFolder(Folder) && RemoveDirectoryA(Folder.c_str()))
        Folder = ExtractFileDir(Folder);
}
