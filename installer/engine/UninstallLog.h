// The uninstall logs under a product's uninstall key (HKEY_LOCAL_MACHINE):
// the subkey "Files" counts its entries in "Entries" and holds "File1",
// "File2" ... When an entry can't go into "Files" (its "Entries" is no number
// or no count the log is read to, or a write is refused) it goes into "Files1", then "Files2", up to
// "Files<kMaxFilesLogRetries>"; never an endless loop on a registry that
// refuses every write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kMaxFilesLogRetries = 16;

// The subkey Key + "\Files" followed by Attempt (nothing for 0).
std::string FilesLogKey(const std::string& Key, int32_t Attempt);
// Appends Entry to the first files log that takes it; false when none does.
bool AppendFilesLogEntry(const std::string& Key, const std::string& Entry);
// Appends Entry to the log subkey Subkey; raises what the registry raises,
// and EConvertError when its "Entries" is no count from 0 below the most
// entries a log is read to.
void AppendLogEntry(const std::string& Subkey, const std::string& Entry);
// Every entry of the log subkey Subkey in order: "File1" up to "Entries",
// missing ones skipped. "Entries" is bounded by what the key can hold.
std::vector<std::string> ReadLogEntries(const std::string& Subkey);
