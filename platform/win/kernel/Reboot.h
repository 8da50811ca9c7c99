// Work the machine keeps for its next start: file moves and deletions that
// MoveFileExA delayed until a reboot, and whether a program asked for the
// restart (ExitWindowsEx never restarts the host; `velmachine reboot` does the
// work). The list is the file "pending.txt" of the machine folder, a line per
// entry with tab-separated fields and full Windows paths:
//   move <from> <to>     replace <from> <to>     delete <path>     restart <flags>
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>
#include <vector>

struct TPendingMove {
    std::string from;
    std::string to; // empty: delete `from`
    bool replace = false;
    bool operator==(const TPendingMove&) const = default;
};

struct TPendingWork {
    std::vector<TPendingMove> moves;
    bool restartRequested = false;
    // Lines that could not be read, kept for the user to see.
    std::vector<std::string> badLines;
};

TPendingWork ParsePendingWork(const std::string& text);

// False when the list cannot be written.
bool AddPendingMove(const TPendingMove& move);
TPendingWork PendingWork();
// The pending work, removed from the machine in the same step (lines that
// could not be read stay).
TPendingWork TakePendingWork();

constexpr UINT EWX_LOGOFF = 0;
constexpr UINT EWX_SHUTDOWN = 1;
constexpr UINT EWX_REBOOT = 2;
constexpr UINT EWX_FORCE = 4;
constexpr UINT EWX_POWEROFF = 8;

// Records the request; FALSE only when the list cannot be written.
BOOL ExitWindowsEx(UINT flags, DWORD reserved);
