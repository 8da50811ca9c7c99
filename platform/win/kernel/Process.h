// Host programs started and watched the Windows way. CreateProcessA splits the
// command line by the Windows rules (CommandLine.h) and starts the program
// directly, never through a shell, in a process group of its own, with stdin
// from /dev/null; arguments that are Windows paths on the machine's drives
// ("C:\..." or "C:/...") reach it as host paths. A process handle waits with
// WaitForSingleObject (HandleTable.h) and closes with CloseHandle.
#pragma once

#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/ShowCommands.h"
#include "platform/win/kernel/WinTypes.h"

constexpr DWORD STILL_ACTIVE = 259;

constexpr DWORD PROCESS_TERMINATE = 0x0001;
constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD PROCESS_ALL_ACCESS = 0x001F0FFF;

constexpr DWORD STARTF_USESHOWWINDOW = 0x1;
constexpr DWORD STARTF_USEPOSITION = 0x4;

struct STARTUPINFOA {
    DWORD cb = sizeof(STARTUPINFOA);
    char* lpReserved = nullptr;
    char* lpDesktop = nullptr;
    char* lpTitle = nullptr;
    DWORD dwX = 0;
    DWORD dwY = 0;
    DWORD dwXSize = 0;
    DWORD dwYSize = 0;
    DWORD dwXCountChars = 0;
    DWORD dwYCountChars = 0;
    DWORD dwFillAttribute = 0;
    DWORD dwFlags = 0;
    WORD wShowWindow = 0;
    WORD cbReserved2 = 0;
    BYTE* lpReserved2 = nullptr;
    HANDLE hStdInput = 0;
    HANDLE hStdOutput = 0;
    HANDLE hStdError = 0;
};

struct PROCESS_INFORMATION {
    HANDLE hProcess = 0;
    HANDLE hThread = 0;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};

// The program is applicationName when given, else read from the command line
// as Windows does: a quoted name, or for an unquoted one the text up to each
// blank in turn until one names a program ("C:\Program Files\a.exe x" tries
// "C:\Program" first); its arguments are what follows it. A name without a folder is looked for in the current folder,
// the system and Windows folders, then the host's PATH; "name.exe" also finds the host program "name" and "name" also
// "name.exe". currentDirectory (a Windows path) is the new process's folder, else it inherits ours. environment, when
// given, is a block of "NAME=value" strings ended by an empty one. The
// window placement of startupInfo is not passed on (host programs place their
// own windows). hThread is a second handle on the process. Fails with
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND (a bad current folder) or
// ERROR_ACCESS_DENIED.
BOOL CreateProcessA(const char* applicationName, char* commandLine, SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags, void* environment,
                    const char* currentDirectory, STARTUPINFOA* startupInfo, PROCESS_INFORMATION* processInformation);

// A handle on a running process. For a process this program started it is the
// same process object as CreateProcessA's, exit code included; for any other
// only waiting and termination work.
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);

// STILL_ACTIVE while the process runs. A program's exit code is 0 to 255; one
// ended by a signal gives 128 + the signal number, a failure; one ended by
// TerminateProcess the code given there (259 itself becomes 1, so that an
// ended process never looks active). Fails for a process this program did not
// start once it has ended.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// How a process stands: running, or ended by its own exit or by a signal
// (TerminateProcess included). Kept apart from any exit code, so a program
// whose code happens to be STILL_ACTIVE is never taken for a running one.
enum class TProcessStatus { Running, Exited, Signalled, Unknown };

struct TProcessOutcome {
    TProcessStatus status = TProcessStatus::Unknown;
    DWORD exitCode = 0;
};

// Unknown for a handle that is no process or a process this program did not
// start once it has ended.
TProcessOutcome QueryProcessOutcome(HANDLE process);

// Asks the process and its whole process group to end (SIGTERM), as a
// windowless program's quit request. FALSE once it has ended.
BOOL RequestProcessQuit(HANDLE process);

// Kills the process and its whole process group; the exit code becomes
// exitCode. Fails with ERROR_ACCESS_DENIED once the process has ended.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// Host programs are taken as ready at once: 0 for a process handle.
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);

// Starts the command line; above 31 on success, else 2 (file not found),
// 3 (path not found) or 0.
UINT WinExec(const char* cmdLine, UINT cmdShow);

// A descriptor that polls readable once the process has ended, for message
// loops that watch processes beside their other sources; -1 for a handle that
// is no process. It stays owned by the handle.
int ProcessWaitDescriptor(HANDLE process);
