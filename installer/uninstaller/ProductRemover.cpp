#include "installer/uninstaller/ProductRemover.h"

#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_ExpandPaths.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/Libraries.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/ProfileApi.h"
#include "platform/win/kernel/ShowCommands.h"
#include "platform/win/kernel/SystemInfo.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr int32_t kHKLM = 4;
const char* const kSharedDLLsKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char* const kHelpKey = "\\SOFTWARE\\Microsoft\\Windows\\Help";

std::string Normalised(const std::string& Folder)
{
    return UpperCase(RemoveBackslash(Folder));
}

// The host folder the machine finds for a folder, whatever its spelling
// (letter case, short names); empty off the machine's drives.
std::string HostFolder(const std::string& Folder)
{
    const std::shared_ptr<const TMachine> machine = Machine();
    return machine ? std::filesystem::path(machine->HostPath(RemoveBackslash(Folder))).lexically_normal().string()
                   : std::string();
}

// Every name is a name of its own: not empty, and not ending in a dot or a
// blank, which the file system drops ("WINDOWS." is "WINDOWS", "..." is
// no name at all), so the text checks see the folder the path reaches.
bool PlainNames(const std::string& Path)
{
    if (std::any_of(Path.begin(), Path.end(), [](char C) { return static_cast<unsigned char>(C) < 0x20 || C == '/'; }))
        return false;
    size_t start = 3;
    while (start <= Path.size()) {
        const size_t end = std::min(Path.find('\\', start), Path.size());
        const std::string name = Path.substr(start, end - start);
        if (name.empty() || name.back() == '.' || name.back() == ' ')
            return false;
        start = end + 1;
    }
    return true;
}

// Whether the drive's host folder lies in the machine's folder (the drive
// that shows the host's own files does not).
bool IsMachineDrive(char Letter)
{
    const std::shared_ptr<const TMachine> machine = Machine();
    if (!machine || machine->Settings().Drive(Letter).type != DRIVE_FIXED)
        return false;
    std::error_code error;
    const auto drive = std::filesystem::weakly_canonical(machine->HostPath(std::string(1, Letter) + ":\\"), error);
    const auto folder = std::filesystem::weakly_canonical(machine->Folder(), error);
    if (error)
        return false;
    const auto [end, unused] = std::mismatch(folder.begin(), folder.end(), drive.begin(), drive.end());
    return end == folder.end() && drive != folder;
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

void UnregisterServer(const std::string& Path, bool Program)
{
    if (!FileExists(Path))
        return;
    const std::string previous = GetCurrentDir();
    SetCurrentDir(ExtractFileDir(Path));
    if (Program)
        WinExec(("\"" + Path + "\" /UNREGSERVER").c_str(), SW_HIDE);
    else
        UnregisterLibrary(Path);
    SetCurrentDir(previous);
}

// The shared count of the file, when it has one: -1 without.
int32_t SharedCount(TRegistry& Registry, const std::string& Name)
{
    if (!Registry.OpenKey(kSharedDLLsKey, false) || !Registry.ValueExists(Name))
        return -1;
    try {
        return Registry.ReadInteger(Name);
    } catch (const Exception&) {
        return 0;
    }
}

// Lowers the shared count of a file that the product counted; true when no
// other product uses it. A file in the system's own places goes only through
// its count.
bool ReleaseSharedCount(const std::string& Path, bool Counted)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    const std::string name = GetShortPath(Path);
    const int32_t count = Counted ? SharedCount(registry, name) : -1;
    if (count < 0)
        return !IsInSystemFiles(Path);
    if (count > 1) {
        registry.WriteInteger(name, count - 1);
        return false;
    }
    registry.DeleteValue(name);
    return true;
}

void RemoveHelpRegistration(const std::string& Path)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    const std::string name = UpperCase(ExtractFileName(Path));
    if (!registry.OpenKey(kHelpKey, false) || !registry.ValueExists(name))
        return;
    if (Normalised(registry.ReadString(name)) == Normalised(ExtractFileDir(Path)))
        registry.DeleteValue(name);
}

// Deletes the logged keys that are left without subkeys and values, the
// deepest first.
void RemoveEmptyKeys(std::vector<std::string> Keys)
{
    std::sort(Keys.begin(), Keys.end(), [](const std::string& A, const std::string& B) { return A.size() > B.size(); });
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    for (const std::string& key : Keys) {
        if (!registry.OpenKey(key, false))
            continue;
        TStringList subkeys;
        TStringList values;
        registry.GetKeyNames(&subkeys);
        registry.GetValueNames(&values);
        registry.CloseKey();
        // Deleting a key takes its subkeys with it: only a key left empty.
        if (subkeys.Count() == 0 && values.Count() == 0)
            registry.DeleteKey(key);
    }
}

// Takes a logged value out of its profile file, and the section and the file
// when nothing else is left in them.
void RemoveProfileValue(const std::string& Entry)
{
    const size_t first = Entry.find('|');
    const size_t second = Entry.find('|', first == std::string::npos ? first : first + 1);
    if (second == std::string::npos)
        return;
    const std::string file = Entry.substr(0, first);
    const std::string section = Entry.substr(first + 1, second - first - 1);
    const std::string name = Entry.substr(second + 1);
    if (!IsMachinePath(file) || !FileExists(file) || name.empty())
        return;
    WritePrivateProfileStringA(section.c_str(), name.c_str(), nullptr, file.c_str());
    char rest[2] = {};
    if (GetPrivateProfileStringA(section.c_str(), nullptr, "", rest, sizeof rest, file.c_str()) == 0)
        WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str());
    if (GetPrivateProfileSectionNamesA(rest, sizeof rest, file.c_str()) == 0)
        DeleteFileA(file.c_str());
}

} // namespace

bool IsSystemFolder(const std::string& Folder)
{
    const std::string folder = Normalised(Folder);
    if (folder.size() <= 2)
        return true;
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string host = HostFolder(Folder);
    for (const std::string& system :
         {GetWindowsDir(), GetSystemDir(), std::string(temp), GetProgramFilesDir(), GetCommonFilesDir()})
        if (folder == Normalised(system) || (!host.empty() && host == HostFolder(system)))
            return true;
    return false;
}

bool IsMachinePath(const std::string& Path)
{
    if (Path.size() < 4 || Path[1] != ':' || Path[2] != '\\' || !std::isalpha(static_cast<unsigned char>(Path[0])))
        return false;
    return PlainNames(Path) && IsMachineDrive(static_cast<char>(std::toupper(static_cast<unsigned char>(Path[0]))));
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
    const std::vector<std::string> servers = ReadLogEntries(key_ + "\\ActiveX");
    const std::vector<std::string> files = ReadFilesLogEntries(key_);
    const std::vector<std::string> folders = ReadLogEntries(FoldersLogKey(key_));
    const std::vector<std::string> keys = ReadLogEntries(KeysLogKey(key_));
    const std::vector<std::string> values = ReadLogEntries(ProfileLogKey(key_));
    RemoveServers(servers);
    for (const std::string& path : files)
        RemoveFile(path);
    for (const std::string& value : values)
        RemoveProfileValue(value);
    RemoveFolders(folders);
    RegDeleteKeyTree(kHKLM, key_);
    RemoveEmptyKeys(keys);
}

void TProductRemover::RemoveServers(const std::vector<std::string>& Entries)
{
    for (const std::string& entry : Entries) {
        const std::string path = GetToken(entry, 1, ';');
        if (!IsMachinePath(path))
            continue;
        UnregisterServer(path, GetToken(entry, 2, ';') == "1");
        RemoveFile(path);
    }
}

void TProductRemover::RemoveFile(const std::string& Path)
{
    if (!IsMachinePath(Path) || !ReleaseSharedCount(Path, LogHolds(SharedLogKey(key_), Path)))
        return;
    RemoveHelpRegistration(Path);
    if (FileExists(Path) && !DeleteFileA(Path.c_str())) {
        MoveFileExA(Path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        delayed_.push_back(Path);
    }
}

// The logged folders that are left empty, the deepest first; never one of
// the system's own.
void TProductRemover::RemoveFolders(const std::vector<std::string>& Folders)
{
    std::vector<std::string> folders = Folders;
    std::sort(folders.begin(), folders.end(),
              [](const std::string& A, const std::string& B) { return A.size() > B.size(); });
    for (const std::string& folder : folders)
        if (IsMachinePath(folder) && !IsSystemFolder(folder))
            RemoveDirectoryA(folder.c_str());
}
