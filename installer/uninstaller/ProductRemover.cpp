#include "installer/uninstaller/ProductRemover.h"

#include "installer/engine/UninstallLog.h"
#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "installer/uninstaller/LoggedPaths.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/Libraries.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/ProfileApi.h"
#include "platform/win/kernel/ShowCommands.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int32_t kHKLM = 4;
const char* const kSharedDLLsKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char* const kHelpKey = "\\SOFTWARE\\Microsoft\\Windows\\Help";

std::string Normalised(const std::string& Folder)
{
    return UpperCase(RemoveBackslash(Folder));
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

// A file's shared count as the removal of this product sees it: whether the
// product's "Shared" log names the file, and the count (-1 without one). The
// count is named by the file's short path, as the install named it; once the
// file is gone (a run killed after deleting it), by its folder's short path
// and its name, which is its own short name when it fits 8.3.
class TSharedCount {
public:
    TSharedCount(std::string Path, std::string SharedLog)
        : path_(std::move(Path)), sharedLog_(std::move(SharedLog)), listed_(LogHolds(sharedLog_, path_)),
          name_(FileExists(path_) ? GetShortPath(path_)
                                  : AddBackslash(GetShortPath(ExtractFileDir(path_))) + ExtractFileName(path_))
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!registry.OpenKey(kSharedDLLsKey, false) || !registry.ValueExists(name_))
            return;
        try {
            count_ = registry.ReadInteger(name_);
        } catch (const Exception&) {
            count_ = 0;
        }
    }

    // Whether the product holds a count of the file.
    bool Ours() const { return listed_ && count_ >= 0; }
    // Whether another product counts the file too.
    bool Others() const { return Ours() ? count_ > 1 : count_ >= 0; }

    // Lowers the product's count (deleting it when nothing is left) and takes
    // the file out of the product's "Shared" log, in one commit.
    void Release() const
    {
        InOneRegistryCommit([&] {
            TRegistry registry;
            registry.SetRootKey(HKEY_LOCAL_MACHINE);
            if (registry.OpenKey(kSharedDLLsKey, false)) {
                if (count_ > 1)
                    registry.WriteInteger(name_, count_ - 1);
                else
                    registry.DeleteValue(name_);
            }
            DropLogEntry(sharedLog_, path_);
        });
    }

private:
    std::string path_;
    std::string sharedLog_;
    bool listed_;
    std::string name_;
    int32_t count_ = -1;
};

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

bool HoldsValue(const std::string& File, const std::string& Section, const std::string& Name)
{
    // No value holds a line break, so the default tells a missing one.
    char first[2] = {};
    GetPrivateProfileStringA(Section.c_str(), Name.c_str(), "\n", first, sizeof first, File.c_str());
    return first[0] != '\n';
}

bool SectionIsEmpty(const std::string& File, const std::string& Section)
{
    // Room for a name and the list's two NULs: a list that is cut still
    // gives a length above 0.
    char names[4] = {};
    return GetPrivateProfileStringA(Section.c_str(), nullptr, "", names, sizeof names, File.c_str()) == 0;
}

bool IsEmptyFile(const std::string& Path)
{
    try {
        return TFileStream(Path, fmOpenRead | fmShareDenyNone).Size() == 0;
    } catch (const Exception&) {
        return false;
    }
}

// Takes a logged value out of its profile file, and the section when nothing
// else is left in it. A file that doesn't hold the value stays as it is.
void RemoveProfileValue(const std::string& Entry)
{
    const size_t first = Entry.find('|');
    const size_t second = first == std::string::npos ? first : Entry.find('|', first + 1);
    if (second == std::string::npos)
        return;
    const std::optional<std::string> file = ResolveMachinePath(Entry.substr(0, first));
    const std::string section = Entry.substr(first + 1, second - first - 1);
    const std::string name = Entry.substr(second + 1);
    if (!file || name.empty() || !HoldsValue(*file, section, name))
        return;
    WritePrivateProfileStringA(section.c_str(), name.c_str(), nullptr, file->c_str());
    if (SectionIsEmpty(*file, section))
        WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file->c_str());
}

// Deletes the profile files the install made (the entries that name a file
// alone) that are left with nothing in them.
void RemoveEmptyMadeProfileFiles(const std::vector<std::string>& Entries)
{
    for (const std::string& entry : Entries)
        if (entry.find('|') == std::string::npos)
            if (const std::optional<std::string> file = ResolveMachinePath(entry); file && IsEmptyFile(*file))
                DeleteFileA(file->c_str());
}

} // namespace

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
    for (const std::string& entry : servers)
        RemoveFile(GetToken(entry, 1, ';'), GetToken(entry, 2, ';') == "1" ? TServer::Program : TServer::Library);
    for (const std::string& path : files)
        RemoveFile(path, TServer::None);
    for (const std::string& value : values)
        RemoveProfileValue(value);
    RemoveEmptyMadeProfileFiles(values);
    RemoveFolders(folders);
    RegDeleteKeyTree(kHKLM, key_);
    RemoveEmptyKeys(keys);
}

// The file goes unless another product counts it, or it is the system's own
// and this product holds no count of it; this product's count goes after it.
void TProductRemover::RemoveFile(const std::string& Path, TServer Server)
{
    const std::optional<std::string> file = ResolveMachinePath(Path);
    if (!file)
        return;
    const TSharedCount shared(Path, SharedLogKey(key_));
    if (!shared.Others() && (shared.Ours() || !IsInSystemFiles(*file))) {
        if (Server != TServer::None)
            UnregisterServer(*file, Server == TServer::Program);
        RemoveHelpRegistration(Path);
        DeleteNowOrAtTheNextStart(*file);
    }
    if (shared.Ours())
        shared.Release();
}

void TProductRemover::DeleteNowOrAtTheNextStart(const std::string& Path)
{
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
        if (const std::optional<std::string> resolved = ResolveMachinePath(folder);
            resolved && !IsSystemFolder(*resolved))
            RemoveDirectoryA(resolved->c_str());
}
