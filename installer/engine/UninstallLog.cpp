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
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/RegistryStore.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

namespace {

constexpr int32_t kHKLM = 4;
// More entries than any log of one product holds; a larger "Entries" is
// damaged and read no further.
constexpr int32_t kMaxLogEntries = 100000;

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

// Each entry of a log with the number of its value ("File<n>"), in order.
std::vector<std::pair<int32_t, std::string>> ReadNumberedEntries(const std::string& Subkey)
{
    const int32_t count = std::clamp(StrToIntDef(RegReadString(kHKLM, Subkey, "Entries", "0"), 0), 0, kMaxLogEntries);
    std::vector<std::pair<int32_t, std::string>> entries;
    for (int32_t n = 1; n <= count; ++n) {
        std::string entry = RegReadString(kHKLM, Subkey, "File" + IntToStr(n), "");
        if (!entry.empty())
            entries.emplace_back(n, std::move(entry));
    }
    return entries;
}

// The entries of a log as this process last read or wrote them (by their
// text in upper case, with their value's number), with the "Entries" they
// went with: a log is read again only when its "Entries" changed, so
// appending stays one read however long the log, and finding an entry one
// look-up.
struct TKnownLog {
    std::string Count;
    std::unordered_map<std::string, int32_t> Numbers;

    bool Holds(const std::string& Entry) const { return Numbers.contains(UpperCase(Entry)); }
};

TKnownLog& KnownLog(const std::string& Subkey)
{
    static std::map<std::string, TKnownLog> logs;
    TKnownLog& log = logs[RegistryFilePath().string() + "|" + UpperCase(Subkey)];
    const std::string count = RegReadString(kHKLM, Subkey, "Entries", "0");
    if (log.Count != count) {
        log.Numbers.clear();
        // The first of equal entries is the one found.
        for (const auto& [number, entry] : ReadNumberedEntries(Subkey))
            log.Numbers.emplace(UpperCase(entry), number);
        log.Count = count;
    }
    return log;
}

// Writes the log Subkey again without the entries of Taken (in upper case):
// the others keep their order and are numbered from 1 without a gap.
void Compact(const std::string& Subkey, const std::set<std::string>& Taken)
{
    const auto entries = ReadNumberedEntries(Subkey);
    int32_t n = 0;
    for (const auto& [number, entry] : entries) {
        if (Taken.contains(UpperCase(entry)))
            continue;
        if (++n != number)
            RegWriteString(kHKLM, Subkey, "File" + IntToStr(n), entry);
    }
    const int32_t count = StrToIntDef(RegReadString(kHKLM, Subkey, "Entries", "0"), 0);
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (registry.OpenKey(Subkey, false))
        for (int32_t gone = n + 1; gone <= std::min(count, kMaxLogEntries); ++gone)
            registry.DeleteValue("File" + IntToStr(gone));
    RegWriteString(kHKLM, Subkey, "Entries", IntToStr(n));
}

// The names of Key's subkeys, in upper case.
std::set<std::string> SubkeyNames(const std::string& Key)
{
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    TStringList names;
    if (registry.OpenKey(Key, false))
        registry.GetKeyNames(&names);
    std::set<std::string> upper;
    for (int32_t i = 0; i < names.Count(); ++i)
        upper.insert(UpperCase(names.Strings(i)));
    return upper;
}

// Whether the log takes one more entry: its "Entries" is a count below the
// most entries a log is read to.
bool TakesAnEntry(const TKnownLog& Log)
{
    const int32_t count = StrToIntDef(Log.Count, -1);
    return count >= 0 && count < kMaxLogEntries;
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
    if (log.Holds(Entry))
        return;
    const int32_t count = StrToInt(log.Count);
    // An entry past what the log is read to would never be removed.
    if (count < 0 || count >= kMaxLogEntries)
        throw CreateFmt<EConvertError>("'%s' is no count of log entries", {log.Count});
    const int32_t n = count + 1;
    RegWriteString(kHKLM, Subkey, "File" + IntToStr(n), Entry);
    RegWriteString(kHKLM, Subkey, "Entries", IntToStr(n));
    log.Count = IntToStr(n);
    log.Numbers.emplace(UpperCase(Entry), n);
}

void DropLogEntry(const std::string& Subkey, const std::string& Entry)
{
    if (LogHolds(Subkey, Entry))
        Compact(Subkey, {UpperCase(Entry)});
}

bool LogHolds(const std::string& Subkey, const std::string& Entry)
{
    return KnownLog(Subkey).Holds(Entry);
}

std::vector<bool> LogAhead(const std::vector<TLogEntry>& Entries)
{
    std::vector<bool> logged(Entries.size(), false);
    try {
        InOneRegistryCommit([&] {
            for (size_t i = 0; i < Entries.size(); ++i)
                if (const TKnownLog& log = KnownLog(Entries[i].Subkey);
                    !log.Holds(Entries[i].Entry) && TakesAnEntry(log)) {
                    WriteLogEntry(Entries[i].Subkey, Entries[i].Entry);
                    logged[i] = true;
                }
        });
    } catch (const Exception&) {
        // What the log holds now was logged here; the others are logged one
        // by one as their files install.
        for (size_t i = 0; i < Entries.size(); ++i)
            logged[i] = logged[i] && LogHolds(Entries[i].Subkey, Entries[i].Entry);
    }
    return logged;
}

void TakeBackLogEntries(const std::vector<TLogEntry>& Entries)
{
    std::map<std::string, std::set<std::string>> taken;
    for (const TLogEntry& entry : Entries)
        taken[entry.Subkey].insert(UpperCase(entry.Entry));
    if (taken.empty())
        return;
    InOneRegistryCommit([&] {
        for (const auto& [subkey, entries] : taken)
            Compact(subkey, entries);
    });
}

bool IsInSystemFiles(const std::string& Path)
{
    return IsWithin(Path, GetWindowsDir()) && !IsWithin(Path, GetStartMenuFolder()) &&
        !IsWithin(Path, GetDesktopFolder());
}

std::string FilesLogFor(const std::string& Key, const std::string& Entry)
{
    const std::set<std::string> present = SubkeyNames(Key);
    std::string taker;
    for (int32_t attempt = 0; attempt <= kMaxFilesLogRetries; ++attempt) {
        const std::string log = FilesLogKey(Key, attempt);
        // A log that is not there holds nothing and takes an entry.
        const bool there = present.contains(UpperCase(ExtractFileName(log)));
        if (there && KnownLog(log).Holds(Entry))
            return log;
        if (taker.empty() && (!there || TakesAnEntry(KnownLog(log))))
            taker = log;
    }
    return taker;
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
    std::vector<std::string> entries;
    for (auto& numbered : ReadNumberedEntries(Subkey))
        entries.push_back(std::move(numbered.second));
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
