/*
 * Runs the test program again as a child through CreateProcessA with a host-style command line,
 * then checks the Windows command line the child sees. The child spots its role through an
 * environment variable before any test runs, writes GetCommandLineA to the named file and exits.
 * The parent then reads that file back.
 */
#include "platform/win/kernel/ProgramCommandLine.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/SystemInfo.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Names the file the child writes, and its presence in the environment marks a run as the child.
constexpr const char* kWriteCommandLine = "VELMORIN_WRITE_COMMAND_LINE";

// Started by the test below, this test program only writes its command line
// to the file the variable names.
const bool writesCommandLine = [] {
    const char* file = std::getenv(kWriteCommandLine);
    if (!file)
        return false;
    StartMachine();
    std::ofstream(file, std::ios::binary) << GetCommandLineA();
    // _Exit leaves at once, so the child runs no tests and no static destructors.
    std::_Exit(0);
}();

} // namespace

TEST(ProgramCommandLine, HostArgumentsComeBackAsWindowsText)
{
    TTemporaryMachine machine;
    const std::string out = (machine.DriveC() / "WINDOWS/TEMP/line.txt").string();
    char program[MAX_PATH];
    GetModuleFileNameA(0, program, sizeof program);
    std::string line = std::string("\"") + program +
        "\" C:\\WINDOWS\\TEMP\\x.txt /REGSERVER /usr/bin/../bin "
        "/nowhere/at/all \"two words\" Caf\xe9 a\\\"b -sC:\\x";
    // The environment block is NUL-separated and ends with two NULs. VELMORIN_MACHINE points the
    // child at the temporary machine's folder.
    const std::string environment = std::string(kWriteCommandLine) + "=" + out + '\0' +
        "VELMORIN_MACHINE=" + machine.Folder().string() + '\0' + '\0';
    PROCESS_INFORMATION started;
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, const_cast<char*>(environment.data()),
                               nullptr, nullptr, &started));
    WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    std::ifstream in(out, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    const std::string name = program;
    // The program path is quoted only when it contains a space.
    const std::string quotedName = name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
    EXPECT_EQ(written.str(),
              quotedName +
                  " C:\\WINDOWS\\TEMP\\x.txt /REGSERVER Z:\\usr\\bin /nowhere/at/all "
                  "\"two words\" Caf\xe9 \"a\\\"b\" -sC:\\x");
}
