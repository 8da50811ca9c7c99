/*
 * Takes a process snapshot once, when CreateToolhelp32Snapshot runs. Every /proc folder named by a
 * number becomes an entry, filled from its stat file and its executable link. The entries are then
 * sorted by process id and kept in a TSnapshot that is added to the handle table. Process32First
 * and Process32Next copy entries out through the snapshot's single shared cursor, and
 * Process32First rewinds that cursor.
 */
#include "platform/win/kernel/Toolhelp.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/LastError.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The cursor is guarded by a mutex, because every caller holding the handle shares one position.
class TSnapshot : public TKernelObject {
public:
    explicit TSnapshot(std::vector<PROCESSENTRY32> entries) : entries_(std::move(entries)) {}

    // The entry at the position (from the start when first), moving past it.
    const PROCESSENTRY32* Next(bool first)
    {
        std::lock_guard guard(lock_);
        if (first)
            next_ = 0;
        // Once past the end it keeps returning null, so Process32Next keeps failing until
        // Process32First rewinds the cursor.
        return next_ < entries_.size() ? &entries_[next_++] : nullptr;
    }

private:
    std::mutex lock_;
    std::vector<PROCESSENTRY32> entries_;
    size_t next_ = 0;
};

std::string FirstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// From /proc/<pid>/stat: the fields after the parenthesised name, which may
// itself hold blanks and parentheses.
void ReadStat(const fs::path& folder, PROCESSENTRY32& entry)
{
    const std::string stat = FirstLine(folder / "stat");
    // The last ')' ends the name, so a name such as "a) b" does not shift the later fields.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string state;
    long parent = 0;
    // Right after the name come the state (field 3) and the parent's id (field 4).
    fields >> state >> parent;
    entry.th32ParentProcessID = static_cast<DWORD>(parent);
    std::string skip;
    // Fields 5 to 19 are skipped so that the next read is field 20, the thread count. A shorter
    // line leaves cntThreads at 0.
    for (int field = 5; field < 20 && fields >> skip;)
        ++field;
    long threads = 0;
    if (fields >> threads)
        entry.cntThreads = static_cast<DWORD>(threads);
}

std::string ExecutableName(const fs::path& folder)
{
    std::error_code error;
    const fs::path executable = fs::read_symlink(folder / "exe", error);
    // When the exe link cannot be read, the short name from the comm file is used instead.
    return error ? FirstLine(folder / "comm") : WindowsPathOf(executable.string());
}

std::optional<PROCESSENTRY32> EntryOf(const fs::directory_entry& folder)
{
    const std::string name = folder.path().filename().string();
    DWORD pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // Only names that are entirely a decimal number are processes, so "self" and "12a" are
    // skipped.
    if (name.empty() || error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    PROCESSENTRY32 entry;
    entry.cntUsage = 1;
    entry.th32ProcessID = pid;
    // Every entry reports base priority 8.
    entry.pcPriClassBase = 8;
    ReadStat(folder.path(), entry);
    const std::string executable = ExecutableName(folder.path());
    // At most MAX_PATH - 1 characters are copied, so the last byte keeps the zero from the
    // initializer.
    std::strncpy(entry.szExeFile, executable.c_str(), MAX_PATH - 1);
    return entry;
}

BOOL CopyEntry(HANDLE snapshot, PROCESSENTRY32* entry, bool first)
{
    const std::shared_ptr<TSnapshot> processes = HandleObjectOf<TSnapshot>(snapshot);
    // A handle that does not hold a TSnapshot returns FALSE here.
    if (!processes)
        return FALSE;
    // dwSize is checked before the cursor moves, so a malformed call does not use up an entry.
    if (!entry || entry->dwSize != sizeof(PROCESSENTRY32)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    const PROCESSENTRY32* next = processes->Next(first);
    if (!next) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *entry = *next;
    return TRUE;
}

} // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD)
{
    if (flags != TH32CS_SNAPPROCESS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<PROCESSENTRY32> entries;
    std::error_code error;
    // An error while listing /proc ends the listing, and the entries read so far are kept.
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error))
        if (std::optional<PROCESSENTRY32> entry = EntryOf(*it))
            entries.push_back(*entry);
    // Sorting by id lets callers see processes in ascending process id order.
    std::sort(entries.begin(), entries.end(),
              [](const PROCESSENTRY32& a, const PROCESSENTRY32& b) { return a.th32ProcessID < b.th32ProcessID; });
    return AddHandle(std::make_shared<TSnapshot>(std::move(entries)));
}

BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry)
{
    return CopyEntry(snapshot, entry, true);
}

BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry)
{
    return CopyEntry(snapshot, entry, false);
}
