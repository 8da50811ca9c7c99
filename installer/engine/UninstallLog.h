// The uninstall logs under a product's uninstall key (HKEY_LOCAL_MACHINE):
// the subkey "Files" counts its entries in "Entries" and holds "File1",
// "File2" ... When an entry can't go into "Files" (its "Entries" is no number
// or no count the log is read to, or a write is refused) it goes into "Files1", then "Files2", up to
// "Files<kMaxFilesLogRetries>"; never an endless loop on a registry that
// refuses every write. The subkey "Shared" lists the files whose shared
// count the product raised (each once). The subkeys "Folders" and "Keys" list, in the same
// form, the folders and registry keys (under HKEY_LOCAL_MACHINE) that the
// install made, each written before it is made, outermost first.
// A log holds each entry once, and an entry and its count are stored in
// one registry commit, so a kill leaves a log whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int32_t kMaxFilesLogRetries = 16;

// The subkey Key + "\Files" followed by Attempt (nothing for 0).
std::string FilesLogKey(const std::string& Key, int32_t Attempt);
std::string FoldersLogKey(const std::string& Key);
std::string SharedLogKey(const std::string& Key);
// The subkey "Profile": values the install wrote into profile (INI) files,
// each "<file>|<section>|<name>", the file a full path, and the profile files
// the install made, each "<file>" alone.
std::string ProfileLogKey(const std::string& Key);
// Logs under Key, before it is written, a value of a profile file, and the
// file with it when the value will make it.
void LogProfileValue(const std::string& Key, const std::string& File, const std::string& Section,
                     const std::string& Name);
std::string KeysLogKey(const std::string& Key);
// Appends Entry to the first files log that takes it, unless one of them
// holds it already; false when none takes it.
bool AppendFilesLogEntry(const std::string& Key, const std::string& Entry);
// The files log of Key that holds Entry, else the first whose count takes
// one more entry; empty when there is none.
std::string FilesLogFor(const std::string& Key, const std::string& Entry);

// An entry of the log subkey Subkey.
struct TLogEntry {
    std::string Subkey;
    std::string Entry;
};
// Logs, in one registry commit, each of Entries that its log does not hold
// yet and takes; for each entry whether it was logged here (none when the
// commit failed).
std::vector<bool> LogAhead(const std::vector<TLogEntry>& Entries);
// Takes Entries out of their logs in one registry commit; the entries
// left are numbered again from "File1" on, without a gap.
void TakeBackLogEntries(const std::vector<TLogEntry>& Entries);
// Appends Entry to the log subkey Subkey unless it holds it already (without
// regard to case); raises what the registry raises, and EConvertError when
// its "Entries" is no count from 0 below the most entries a log is read to.
void AppendLogEntry(const std::string& Subkey, const std::string& Entry);
// Runs Step's registry changes as one commit, stored when it returns:
// nothing of it, or all of it, survives a kill, and what it logged is on
// disk before the caller makes it.
void InOneRegistryCommit(const std::function<void()>& Step);
// As AppendLogEntry, as part of a step of InOneRegistryCommit.
void WriteLogEntry(const std::string& Subkey, const std::string& Entry);
// Takes Entry out of the log subkey Subkey, the entries after it moving up
// one, as part of a step of InOneRegistryCommit.
void DropLogEntry(const std::string& Subkey, const std::string& Entry);
// Whether the log subkey Subkey holds Entry (without regard to case).
bool LogHolds(const std::string& Subkey, const std::string& Entry);
// Every entry of the log subkey Subkey in order: "File1" up to "Entries",
// missing ones skipped. "Entries" is bounded by what the key can hold.
std::vector<std::string> ReadLogEntries(const std::string& Subkey);
// Every entry of the files logs "Files", "Files1" ... of Key in order.
std::vector<std::string> ReadFilesLogEntries(const std::string& Key);

// Whether a file at Path lies where the system keeps its own files (the
// Windows folder and below, but for the Start menu and the desktop): such a
// file is counted as shared, and only its count lets it go again.
bool IsInSystemFiles(const std::string& Path);

// Logs under Key every folder of Folder's path that does not exist yet, then
// makes them; false when a folder can't be made.
bool ForceLoggedDirectories(const std::string& Key, const std::string& Folder);
// Removes the folders that ForceLoggedDirectories made in this process and
// that are empty, the deepest first: an install that ends badly leaves no
// empty folder behind.
void RemoveEmptyMadeFolders();
// Logs under Key every key of RegistryKey's path (under HKEY_LOCAL_MACHINE)
// that does not exist yet; the caller then makes it.
void LogMissingKeys(const std::string& Key, const std::string& RegistryKey);
