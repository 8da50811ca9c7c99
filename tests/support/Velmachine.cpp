#include "tests/support/Velmachine.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/Process.h"

DWORD RunVelmachine(const std::string& arguments)
{
    std::string line = "\"" + WindowsPathOf(std::string(VELMORIN_BINARY_DIR) + "/tools/velmachine/velmachine") + "\" " +
        arguments;
    PROCESS_INFORMATION started;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started))
        return 0xFFFFFFFF;
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exitCode = 0xFFFFFFFF;
    GetExitCodeProcess(started.hProcess, &exitCode);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return exitCode;
}
