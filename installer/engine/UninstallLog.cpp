#include "installer/engine/UninstallLog.h"

#include "installer/engine/routines_API.h"
#include "installer/engine/routines_ExpandPaths.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/RegistryStore.h"

#include <algorithm>
#include <map>

namespace {

constexpr int32_t kHKLM = 4;
// More entries than any log of one product holds; a larger "Entries" is
// damaged and read no further.
constexpr int32_t kMaxLogEntries = 100000;

bool Holds(const std::vector<std::string>& Entries, const std::string& Entry)
{
    return std::any_of(Entries.begin(), Entries.end(), [&](const std::string& E) { return SameText(E, Entry); });
}

bool IsWithin(const std::string& Path, const std::string& Folder)
{
    const std::string folder = UpperCase(RemoveBackslash(Folder)) + "\\";
    return UpperCase(Path).compare(0, folder.size(), folder) == 0;
}

bool KeyExists(const std::string& Key)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    return registry.KeyExists(Key);
}

// Each folder of Path's chain, outermost first: "C:\A", "C:\A\B" ...
std::vector<std::string> Chain(const std::string& Path)
{
    std::vector<std::string> chain;
    for (std::string folder = RemoveBackslash(Path); !folder.empty() && folder != ExtractFileDir(folder);
         folder = ExtractFileDir(folder))
        chain.insert(chain.begin(), folder);
    return chain;
}

// The entries of a log as this process last read or wrote them, with the
// "Entries" they went with: a log is read again only when its "Entries"
// changed, so appending stays one read however long the log.
struct TKnownLog {
    std::string Count;
    std::vector<std::string> Entries;
};

TKnownLog& KnownLog(const std::string& Subkey)
{
    static std::map<std::string, TKnownLog> logs;
    TKnownLog& log = logs[RegistryFilePath().string() + "|" + UpperCase(Subkey)];
    const std::string count = RegReadString(kHKLM, Subkey, "Entries", "0");
    if (log.Count != count) {
        log.Entries = ReadLogEntries(Subkey);
        log.Count = count;
    }
    return log;
}

// The folders ForceLoggedDirectories made, outermost first.
std::vector<std::string>& MadeFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

} // namespace

std::string FilesLogKey(const std::string& Key, int32_t Attempt)
{
    return Key + "\\Files" + (Attempt ? IntToStr(Attempt) : std::string());
}

std::string FoldersLogKey(const std::string& Key)
{
    return Key + "\\Folders";
}

std::string KeysLogKey(const std::string& Key)
{
    return Key + "\\Keys";
}

std::string SharedLogKey(const std::string& Key)
{
    return Key + "\\Shared";
}

std::string ProfileLogKey(const std::string& Key)
{
    return Key + "\\Profile";
}

void LogProfileValue(const std::string& Key, const std::string& File, const std::string& Section,
                     const std::string& Name)
{
    InOneRegistryCommit([&] {
        if (!FileExists(File))
            WriteLogEntry(ProfileLogKey(Key), File);
        WriteLogEntry(ProfileLogKey(Key), File + "|" + Section + "|" + Name);
    });
}

void InOneRegistryCommit(const std::function<void()>& Step)
{
    {
        const RegistryStep step;
        Step();
    }
    // Stored before the caller goes on to make what the step logged.
    if (const LONG error = RegistryBatch::Commit(); error != ERROR_SUCCESS)
        throw EIRCannotWriteValue("The uninstall log could not be stored (error " + IntToStr(error) + ")");
}

void AppendLogEntry(const std::string& Subkey, const std::string& Entry)
{
    InOneRegistryCommit([&] { WriteLogEntry(Subkey, Entry); });
}

void WriteLogEntry(const std::string& Subkey, const std::string& Entry)
{
    TKnownLog& log = KnownLog(Subkey);
    if (Holds(log.Entries, Entry))
        return;
    const int32_t count = StrToInt(log.Count);
    // An entry past what the log is read to would never be removed.
    if (count < 0 || count >= kMaxLogEntries)
        throw CreateFmt<EConvertError>("'%s' is no count of log entries", {log.Count});
    const int32_t n = count + 1;
    RegWriteString(kHKLM, Subkey, "File" + IntToStr(n), Entry);
    RegWriteString(kHKLM, Subkey, "Entries", IntToStr(n));
    log.Count = IntToStr(n);
    log.Entries.push_back(Entry);
}

void DropLogEntry(const std::string& Subkey, const std::string& Entry)
{
    TKnownLog& log = KnownLog(Subkey);
    const int32_t count = std::clamp(StrToIntDef(log.Count, 0), 0, kMaxLogEntries);
    int32_t at = count;
    while (at > 0 && !SameText(RegReadString(kHKLM, Subkey, "File" + IntToStr(at), ""), Entry))
        --at;
    if (at == 0)
        return;
    if (at < count)
        RegWriteString(kHKLM, Subkey, "File" + IntToStr(at), RegReadString(kHKLM, Subkey, "File" + IntToStr(count), ""));
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (registry.OpenKey(Subkey, false))
        registry.DeleteValue("File" + IntToStr(count));
    // A new count, so that every process reads the log again.
    RegWriteString(kHKLM, Subkey, "Entries", IntToStr(count - 1));
    log.Count = IntToStr(count - 1);
    log.Entries.erase(std::remove_if(log.Entries.begin(), log.Entries.end(),
                                     [&](const std::string& E) { return SameText(E, Entry); }),
                      log.Entries.end());
}

bool LogHolds(const std::string& Subkey, const std::string& Entry)
{
    return Holds(KnownLog(Subkey).Entries, Entry);
}

bool IsInSystemFiles(const std::string& Path)
{
    return IsWithin(Path, GetWindowsDir()) && !IsWithin(Path, GetStartMenuFolder()) &&
        !IsWithin(Path, GetDesktopFolder());
}

bool AppendFilesLogEntry(const std::string& Key, const std::string& Entry)
{
    for (int32_t attempt = 0; attempt <= kMaxFilesLogRetries; ++attempt)
        if (LogHolds(FilesLogKey(Key, attempt), Entry))
            return true;
    for (int32_t attempt = 0; attempt <= kMaxFilesLogRetries; ++attempt) {
        try {
            AppendLogEntry(FilesLogKey(Key, attempt), Entry);
            return true;
        } catch (const Exception&) {
        }
    }
    return false;
}

std::vector<std::string> ReadLogEntries(const std::string& Subkey)
{
    const int32_t count = std::clamp(StrToIntDef(RegReadString(kHKLM, Subkey, "Entries", "0"), 0), 0, kMaxLogEntries);
    std::vector<std::string> entries;
    for (int32_t n = 1; n <= count; ++n) {
        const std::string entry = RegReadString(kHKLM, Subkey, "File" + IntToStr(n), "");
        if (!entry.empty())
            entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> ReadFilesLogEntries(const std::string& Key)
{
    std::vector<std::string> entries;
    for (int32_t attempt = 0; attempt <= kMaxFilesLogRetries; ++attempt) {
        const std::vector<std::string> part = ReadLogEntries(FilesLogKey(Key, attempt));
        entries.insert(entries.end(), part.begin(), part.end());
    }
    return entries;
}

bool ForceLoggedDirectories(const std::string& Key, const std::string& Folder)
{
    std::vector<std::string> missing;
    for (const std::string& folder : Chain(ExpandFileName(Folder)))
        if (!DirectoryExists(folder)) {
            AppendLogEntry(FoldersLogKey(Key), folder);
            missing.push_back(folder);
        }
    const bool made = ForceDirectories(Folder);
    for (const std::string& folder : missing)
        if (DirectoryExists(folder))
            MadeFolders().push_back(folder);
    return made;
}

void RemoveEmptyMadeFolders()
{
    std::vector<std::string>& folders = MadeFolders();
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        RemoveDir(*folder);
    folders.clear();
}

void LogMissingKeys(const std::string& Key, const std::string& RegistryKey)
{
    if (KeyExists(RegistryKey))
        return;
    // RegistryKey starts with a backslash: each prefix up to the next one.
    size_t end = 0;
    do {
        end = RegistryKey.find('\\', end + 1);
        const std::string path = RegistryKey.substr(0, end);
        if (path.size() > 1 && !KeyExists(path))
            AppendLogEntry(KeysLogKey(Key), path);
    } while (end != std::string::npos);
}
