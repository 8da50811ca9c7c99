/*
 * Starts a command line with CreateProcessA, blocks until the process ends and returns its exit
 * code.
 */
#include "tests/support/MachineProcess.h"

#include "platform/win/kernel/Process.h"

DWORD RunMachineCommand(std::string CommandLine, const char* Folder)
{
    PROCESS_INFORMATION started{};
    // CreateProcessA may write into the command-line buffer, which is why CommandLine is a
    // by-value copy passed through data().
    if (!CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder, nullptr, &started))
        return 0xFFFFFFFF;
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exitCode = 0xFFFFFFFF;
    GetExitCodeProcess(started.hProcess, &exitCode);
    // Both the thread and the process handle are closed once the exit code is read.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return exitCode;
}
