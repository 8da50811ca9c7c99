/*
 * Keeps a machine-wide folder of window entries, one text file per window, named by its handle in
 * eight hex digits. A process publishes its own windows by writing a temporary file and renaming
 * it over the entry, and withdraws them by deleting the file. Readers skip their own process's
 * entries and check each writer against /proc by pid and start time. Entries whose process has
 * ended are deleted, as are temporaries left by killed writers; listings put live entries newest
 * first.
 */
#include "platform/win/user/WindowRegistry.h"

#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/MachineFolder.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxEntrySize = 4096;

fs::path RegisterFolder()
{
    fs::path folder = RunPath(MachineFolder(), kRunWindows);
    fs::create_directories(folder);
    return folder;
}

fs::path EntryPath(HWND hwnd)
{
    char name[16];
    // The handle becomes eight uppercase hex digits, e.g. 0x1A2B gives "00001A2B", the form
    // HandleOfName accepts back.
    std::snprintf(name, sizeof name, "%08X", hwnd);
    return RegisterFolder() / name;
}

std::optional<HWND> HandleOfName(const std::string& name)
{
    HWND hwnd = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), hwnd, 16);
    // Only exactly eight hex digits with nothing left over name an entry; "1A2B" or
    // "00001A2B.4242.tmp" yield nothing.
    if (name.size() != 8 || error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return hwnd;
}

// The state and start time of a process from /proc/<pid>/stat; the name in
// parentheses may itself hold blanks and parentheses.
std::optional<std::pair<char, uint64_t>> ProcessState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The last ')' closes the process name even when the name itself contains ')', so fields are
    // counted from after it.
    std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    char state = 0;
    fields >> state;
    std::string skipped;
    // Fields 4 to 21, eighteen of them, are skipped so the next read is field 22, the start time
    // in clock ticks since boot.
    for (int field = 4; field < 22 && fields >> skipped; ++field) {}
    uint64_t startTime = 0;
    if (!(fields >> startTime))
        return std::nullopt;
    return std::make_pair(state, startTime);
}

bool IsRunning(const std::optional<std::pair<char, uint64_t>>& state)
{
    // A zombie ('Z') or dead ('X') process counts as ended even though its stat can still be read.
    return state && state->first != 'Z' && state->first != 'X';
}

bool IsAlive(const detail::RegisteredWindow& window)
{
    auto state = ProcessState(window.pid);
    // Comparing start times as well as pids keeps an entry from passing as alive when its pid has
    // been reused by a later process.
    return IsRunning(state) && state->second == window.startTime;
}

// Removes an entry's temporary file ("<handle>.<pid>.tmp") whose writer was
// killed before it renamed it.
void RemoveIfLeftTemporary(const fs::path& file)
{
    const std::string name = file.filename().string();
    constexpr std::string_view suffix = ".tmp";
    const std::size_t dot = name.find('.');
    // The handle ends at the first dot and the pid lies between it and ".tmp": for
    // "00001A2B.4242.tmp" the dot is at 8 and the pid is "4242"; "X.tmp" is too short to hold one.
    if (dot == std::string::npos || !name.ends_with(suffix) || dot + 1 + suffix.size() > name.size())
        return;
    const std::string_view number(name.data() + dot + 1, name.size() - dot - 1 - suffix.size());
    pid_t pid = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), pid);
    if (error != std::errc() || end != number.data() + number.size() || IsRunning(ProcessState(pid)))
        return;
    std::error_code ignored;
    fs::remove(file, ignored);
}

std::optional<detail::RegisteredWindow> ReadEntry(HWND hwnd)
{
    std::string text;
    if (ReadWholeFile(EntryPath(hwnd), kMaxEntrySize, text) != 0)
        return std::nullopt;
    return detail::ParseWindowEntry(hwnd, text);
}

// A live entry of another process; a stale one is removed.
std::optional<detail::RegisteredWindow> LiveEntry(HWND hwnd)
{
    std::optional<detail::RegisteredWindow> entry = ReadEntry(hwnd);
    if (!entry || entry->pid == detail::ThisProcess())
        return std::nullopt;
    if (!IsAlive(*entry)) {
        std::error_code error;
        // A stale entry is deleted so later lookups skip the dead process; a failed delete is
        // ignored.
        fs::remove(EntryPath(hwnd), error);
        return std::nullopt;
    }
    return entry;
}

std::string_view NextLine(std::string_view& text)
{
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// Numbers separated by blanks filling the whole line.
template <class T>
bool ReadNumbers(std::string_view line, std::initializer_list<T*> values)
{
    const char* at = line.data();
    const char* end = line.data() + line.size();
    for (T* value : values) {
        while (at < end && *at == ' ')
            ++at;
        auto [next, error] = std::from_chars(at, end, *value);
        if (error != std::errc())
            return false;
        at = next;
    }
    // The line must end right after the last number, so "1 2 " with a trailing blank, or "1 2 3"
    // for two values, fails.
    return at == end;
}

} // namespace

namespace detail {

void PublishWindow(const RegisteredWindow& window)
{
    // Entries are volatile state: replaced whole by a rename, never flushed.
    fs::path entry = EntryPath(window.hwnd);
    fs::path temporary = entry;
    temporary += "." + std::to_string(ThisProcess()) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << FormatWindowEntry(window);
        if (!out)
            return;
    }
    std::error_code error;
    // The rename swaps the entry in one step, so a reader sees the old text or the new, never a
    // partial file.
    fs::rename(temporary, entry, error);
}

void WithdrawWindow(HWND hwnd)
{
    std::error_code error;
    fs::remove(EntryPath(hwnd), error);
}

std::optional<RegisteredWindow> FindRegisteredWindow(HWND hwnd)
{
    return LiveEntry(hwnd);
}

std::vector<RegisteredWindow> OtherProcessesWindows()
{
    std::vector<std::pair<fs::file_time_type, RegisteredWindow>> found;
    std::error_code error;
    for (const fs::directory_entry& file : fs::directory_iterator(RegisterFolder(), error)) {
        std::optional<HWND> hwnd = HandleOfName(file.path().filename().string());
        if (!hwnd) {
            RemoveIfLeftTemporary(file.path());
            continue;
        }
        if (std::optional<RegisteredWindow> entry = LiveEntry(*hwnd))
            found.emplace_back(file.last_write_time(error), *entry);
    }
    // Stable sorting newest-first keeps directory order among entries with equal times.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RegisteredWindow> windows;
    for (auto& [time, entry] : found)
        windows.push_back(std::move(entry));
    return windows;
}

std::vector<pid_t> OtherWindowProcesses()
{
    std::vector<pid_t> processes;
    for (const RegisteredWindow& window : OtherProcessesWindows())
        if (std::find(processes.begin(), processes.end(), window.pid) == processes.end())
            processes.push_back(window.pid);
    return processes;
}

pid_t ThisProcess()
{
    return getpid();
}

uint64_t ThisProcessStartTime()
{
    auto state = ProcessState(getpid());
    return state ? state->second : 0;
}

std::string FormatWindowEntry(const RegisteredWindow& window)
{
    auto oneLine = [](std::string text) {
        // Newlines inside the class name or title become blanks, so "a\nb" is written as "a b" and
        // each field keeps its line.
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    const RECT& r = window.rect;
    return std::to_string(window.pid) + " " + std::to_string(window.startTime) + "\n" + std::to_string(window.style) +
        " " + std::to_string(window.exStyle) + " " + std::to_string(window.owner) + "\n" + std::to_string(r.left) +
        " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom) + "\n" +
        oneLine(window.className) + "\n" + oneLine(window.title) + "\n";
}

std::optional<RegisteredWindow> ParseWindowEntry(HWND hwnd, std::string_view text)
{
    // Empty text, text over the size bound, or a last line without its newline is no entry.
    if (text.size() > kMaxEntrySize || text.empty() || text.back() != '\n')
        return std::nullopt;
    uint64_t pid = 0, startTime = 0, style = 0, exStyle = 0, owner = 0;
    // Values go into 64-bit unsigned numbers first, so oversized ones are rejected below instead
    // of wrapping.
    if (!ReadNumbers(NextLine(text), {&pid, &startTime}) || !ReadNumbers(NextLine(text), {&style, &exStyle, &owner}))
        return std::nullopt;
    // A pid of 0 or above INT32_MAX, or a style, extended style or owner above 32 bits, such as
    // 4294967296, is rejected.
    if (pid == 0 || pid > INT32_MAX || style > UINT32_MAX || exStyle > UINT32_MAX || owner > UINT32_MAX)
        return std::nullopt;
    RegisteredWindow window{hwnd, pid_t(pid), startTime, DWORD(style), DWORD(exStyle), HWND(owner), {}, {}, {}};
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (!ReadNumbers(NextLine(text), {&left, &top, &right, &bottom}))
        return std::nullopt;
    window.rect = RECT{left, top, right, bottom};
    window.className = NextLine(text);
    window.title = NextLine(text);
    // Anything after the title line, even one more empty line, makes the text no entry.
    if (!text.empty())
        return std::nullopt;
    return window;
}

} // namespace detail
