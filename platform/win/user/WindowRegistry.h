// The machine's register of top-level windows, in run/windows/: one small file
// per window, named by its handle, telling its process (pid and start time),
// styles, owner, bounds on the screen, class name and title. Another process finds, lists and
// checks windows through it; a window whose process has ended (killed
// included) is no window any more.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace detail {

struct RegisteredWindow {
    HWND hwnd = 0;
    pid_t pid = 0;
    uint64_t startTime = 0; // the process's start, in clock ticks since boot
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND owner = 0;
    std::string className;
    std::string title;
    RECT rect{};
};

// Writes (or rewrites) the entry of a window of this process.
void PublishWindow(const RegisteredWindow& window);
void WithdrawWindow(HWND hwnd);
// A live window of another process; stale entries are removed on the way.
std::optional<RegisteredWindow> FindRegisteredWindow(HWND hwnd);
// Every live window of other processes, newest entries first.
std::vector<RegisteredWindow> OtherProcessesWindows();
// Distinct live processes other than this one that have windows.
std::vector<pid_t> OtherWindowProcesses();

// This process's identity as entries record it.
pid_t ThisProcess();
uint64_t ThisProcessStartTime();

// The text of an entry and back; nothing for text that is no entry.
std::string FormatWindowEntry(const RegisteredWindow& window);
std::optional<RegisteredWindow> ParseWindowEntry(HWND hwnd, std::string_view text);

} // namespace detail
