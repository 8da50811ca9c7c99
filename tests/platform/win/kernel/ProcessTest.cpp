/*
 * Tests CreateProcessA and the other process functions by running shell scripts installed on drive
 * C as programs. kReporter writes what it received to a file named on its command line and exits
 * with a chosen code, so a test can read back the working folder and arguments the program
 * actually got. Tests cover command-line quoting and path mapping, program lookup and its
 * failures, environment blocks, exit codes of running, terminated and signalled processes, ending
 * a whole process group, and the process snapshot. Handles come from Start and are closed by
 * ExitCodeAfterEnd, or directly where that is not used.
 */
#include "platform/win/kernel/Process.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/kernel/Toolhelp.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Writes its folder and its arguments (after the first two), a line each, to
// the file named by its first argument, notes whether stdin gave anything,
// and exits with its second argument.
constexpr const char* kReporter = "#!/bin/sh\n"
                                  "out=\"$1\"; code=\"$2\"; shift 2\n"
                                  "pwd > \"$out\"\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n"
                                  "if read line; then echo stdin >> \"$out\"; fi\n"
                                  "exit \"$code\"\n";

// Starts a sleeping grandchild, writes its pid to the file named by its
// argument, then sleeps itself.
constexpr const char* kParent = "#!/bin/sh\n"
                                "sleep 300 &\n"
                                "echo $! > \"$1\"\n"
                                "sleep 300\n";

class Process : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reporter's name holds a blank and has no extension, so tests can reach it through
        // quoting, unquoted splitting, an added .EXE and the short name REPORT~1.
        fs::create_directories(machine.DriveC() / "Program Files/Test Tools");
        Install("Program Files/Test Tools/report args", kReporter);
        Install("WINDOWS/parent", kParent);
    }

    void Install(const std::string& below, const char* script) const
    {
        const fs::path file = machine.DriveC() / below;
        std::ofstream(file) << script;
        // Owner read, write and execute, so the script can be run as a program.
        fs::permissions(file, fs::perms::owner_all);
    }

    std::string ReadBack(const std::string& windowsName) const
    {
        // Gives an empty string while the file does not exist yet, which the pid loop in
        // TerminationTakesTheWholeGroup relies on.
        std::ifstream in(HostPathOf(windowsName));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The command line is taken by value because CreateProcessA needs a writable buffer. No
    // application name is passed, so the program is found from the command line.
    static PROCESS_INFORMATION Start(std::string commandLine, const char* folder = nullptr)
    {
        STARTUPINFOA startup;
        PROCESS_INFORMATION information;
        EXPECT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                                   &information))
            << commandLine << ": " << GetLastError();
        return information;
    }

    // Both handles are closed here, so the caller must not use this PROCESS_INFORMATION again.
    static DWORD ExitCodeAfterEnd(const PROCESS_INFORMATION& information)
    {
        EXPECT_EQ(WaitForSingleObject(information.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(information.hProcess, &code));
        CloseHandle(information.hThread);
        CloseHandle(information.hProcess);
        return code;
    }

    TTemporaryMachine machine;
};

bool Alive(pid_t pid)
{
    // /proc/<pid>/stat: the process state is the field just after the ')' that closes the command
    // name.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Searched from the end, since the command name may itself contain ')'.
    const size_t nameEnd = line.rfind(')');
    // A zombie ('Z') and a missing stat file both count as not alive.
    return nameEnd != std::string::npos && line.size() > nameEnd + 2 && line[nameEnd + 2] != 'Z';
}

} // namespace

TEST_F(Process, QuotedArgumentsAndMappedPathsReachTheProgram)
{
    // The quoted program name differs in case from the file and adds .EXE, yet still finds "report
    // args". "two words" stays one argument, a\"b becomes a"b, and "" gives an empty argument.
    // Drive paths, both short and forward-slashed, are mapped to host folders, while relative\name
    // is passed as typed. Caf\xe9 arrives in UTF-8, and the output file itself is a mapped C:
    // path.
    const PROCESS_INFORMATION started = Start(
        "\"C:\\Program Files\\Test Tools\\REPORT ARGS.EXE\" C:\\WINDOWS\\TEMP\\out.txt 7 \"two words\" "
        "a\\\"b C:\\PROGRA~1\\TESTTO~1 c:/windows relative\\name \"\" Caf\xe9",
        "C:\\Windows");
    EXPECT_EQ(ExitCodeAfterEnd(started), 7u);
    const std::string c = fs::weakly_canonical(machine.DriveC()).string();
    EXPECT_EQ(ReadBack("C:\\WINDOWS\\TEMP\\out.txt"),
              c +
                  "/WINDOWS\n"
                  "two words\n"
                  "a\"b\n" +
                  c + "/Program Files/Test Tools\n" + c +
                  "/WINDOWS\n"
                  "relative\\name\n"
                  "\n"
                  "Caf\xc3\xa9\n");
}

TEST_F(Process, ProgramsAreFoundAndFailuresNamed)
{
    // From C:\WINDOWS\TEMP, "..\..\" reaches the drive root. REPORT~1 without an extension finds
    // "report args", and the relative out.txt lands in TEMP.
    SetCurrentDir("C:\\WINDOWS\\TEMP");
    EXPECT_EQ(ExitCodeAfterEnd(Start("..\\..\\PROGRA~1\\TESTTO~1\\REPORT~1 out.txt 0")), 0u);
    EXPECT_TRUE(fs::exists(machine.DriveC() / "WINDOWS/TEMP/out.txt")) << "the folder is inherited";
    EXPECT_EQ(ExitCodeAfterEnd(Start("true")), 0u) << "the host's PATH";
    // The .exe is dropped to find the host program false, which exits with 1.
    EXPECT_EQ(ExitCodeAfterEnd(Start("false.exe")), 1u);

    const struct {
        const char* application;
        const char* commandLine;
        const char* folder;
        DWORD error;
    } failures[] = {
        {nullptr, "C:\\WINDOWS\\none.exe x", nullptr, ERROR_FILE_NOT_FOUND},
        {nullptr, "no-such-program-anywhere", nullptr, ERROR_FILE_NOT_FOUND},
        {nullptr, "C:\\WINDOWS", nullptr, ERROR_FILE_NOT_FOUND},
        {nullptr, "", nullptr, ERROR_PATH_NOT_FOUND},
        {nullptr, "true", "C:\\NOWHERE", ERROR_DIRECTORY},
    };
    for (const auto& f : failures) {
        std::string line = f.commandLine;
        PROCESS_INFORMATION information;
        EXPECT_FALSE(CreateProcessA(f.application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, f.folder, nullptr,
                                    &information))
            << f.commandLine;
        EXPECT_EQ(GetLastError(), f.error) << f.commandLine;
    }
    // WinExec reports failure as a value up to 31, here 2 for a missing file, and success as a
    // value above 31.
    EXPECT_EQ(WinExec("C:\\WINDOWS\\none.exe", SW_HIDE), 2u);
    EXPECT_GT(WinExec("true", SW_SHOW), 31u);
}

TEST_F(Process, AnUnquotedProgramPathIsTriedUpToEachBlank)
{
    // Unquoted, the name is tried up to each blank in turn: C:\Program, C:\Program Files\Test,
    // C:\Program Files\Test Tools\report, then C:\Program Files\Test Tools\report args, which
    // exists. The rest of the line, out.txt 4 x y, becomes the arguments.
    EXPECT_EQ(ExitCodeAfterEnd(Start("C:\\Program Files\\Test Tools\\report args C:\\WINDOWS\\TEMP\\out.txt 4 x y")),
              4u);
    // Skips the working-folder line, leaving only the arguments after the first two.
    EXPECT_EQ(ReadBack("C:\\WINDOWS\\TEMP\\out.txt").substr(ReadBack("C:\\WINDOWS\\TEMP\\out.txt").find('\n') + 1),
              "x\ny\n");
    // A program named by a shorter reading wins, as on Windows.
    Install("Program.exe", "#!/bin/sh\nexit 9\n");
    // Now the first reading, C:\Program, finds Program.exe, so exit code 9 shows that it ran
    // instead of the reporter.
    EXPECT_EQ(ExitCodeAfterEnd(Start("C:\\Program Files\\Test Tools\\report args C:\\WINDOWS\\TEMP\\p.txt 5")), 9u);
    EXPECT_EQ(ExitCodeAfterEnd(Start("\"C:\\Program Files\\Test Tools\\report args\" C:\\WINDOWS\\TEMP\\q.txt 6")), 6u)
        << "a quoted name is read as it stands";
}

TEST_F(Process, ApplicationNameAndEnvironment)
{
    // With an application name given, the first word "ignored" is not run and the reporter gets
    // out.txt, 3 and "$HOME" as its arguments.
    std::string line = "ignored out.txt 3 \"$HOME\"";
    // Entries are separated by NULs; the literal's own terminator after the last \0 ends the
    // block.
    const char environment[] = "HOME=/nowhere\0OTHER=1\0";
    PROCESS_INFORMATION information;
    ASSERT_TRUE(CreateProcessA("C:\\Program Files\\Test Tools\\report args", line.data(), nullptr, nullptr, FALSE, 0,
                               const_cast<char*>(environment), "C:\\WINDOWS\\TEMP", nullptr, &information));
    EXPECT_EQ(ExitCodeAfterEnd(information), 3u);
    EXPECT_NE(ReadBack("C:\\WINDOWS\\TEMP\\out.txt").find("\n$HOME\n"), std::string::npos)
        << "arguments never pass through a shell";
}

TEST_F(Process, StillRunningIsNoExitCode)
{
    const PROCESS_INFORMATION started = Start("sleep 300");
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(started.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(started.hProcess, 20), WAIT_TIMEOUT);
    ASSERT_TRUE(GetExitCodeProcess(started.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // Returns 0 for a process that is still running.
    EXPECT_EQ(WaitForInputIdle(started.hProcess, 2000), 0u);

    // The descriptor becomes readable only once the process has ended, so poll finds nothing yet.
    pollfd poller{ProcessWaitDescriptor(started.hProcess), POLLIN, 0};
    EXPECT_EQ(poll(&poller, 1, 0), 0);
    const HANDLE opened = OpenProcess(PROCESS_ALL_ACCESS, FALSE, started.dwProcessId);
    ASSERT_NE(opened, 0u);
    // Terminating through the second handle must end the process that started refers to, and ~0u
    // must come back as the exit code from both handles.
    ASSERT_TRUE(TerminateProcess(opened, ~0u));
    EXPECT_EQ(ExitCodeAfterEnd(started), ~0u);
    EXPECT_EQ(poll(&poller, 1, 0), 1) << "the descriptor stays with the other handle";
    ASSERT_TRUE(GetExitCodeProcess(opened, &code));
    EXPECT_EQ(code, ~0u) << "an opened handle shares the exit code";
    // An ended process can no longer be terminated.
    EXPECT_FALSE(TerminateProcess(opened, 0));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(opened);
    // Closing the last handle also gives up the wait descriptor.
    EXPECT_EQ(ProcessWaitDescriptor(opened), -1);
}

TEST_F(Process, EndingsByTerminationAndSignals)
{
    const PROCESS_INFORMATION activeCode = Start("sleep 300");
    // Asking for STILL_ACTIVE as the exit code yields 1 instead, so GetExitCodeProcess cannot take
    // the ended process for a running one.
    TerminateProcess(activeCode.hProcess, STILL_ACTIVE);
    EXPECT_EQ(ExitCodeAfterEnd(activeCode), 1u) << "an ended process never reads as active";

    std::string line = "sleep 300";
    const PROCESS_INFORMATION signalled = Start(line);
    // Killed by a signal from outside, the code is 128 plus the signal number.
    kill(static_cast<pid_t>(signalled.dwProcessId), SIGTERM);
    EXPECT_EQ(ExitCodeAfterEnd(signalled), 128u + SIGTERM);
}

TEST_F(Process, OutcomesKeepRunningExitsAndSignalsApart)
{
    const PROCESS_INFORMATION running = Start("sleep 300");
    EXPECT_EQ(QueryProcessOutcome(running.hProcess).status, TProcessStatus::Running);
    ASSERT_TRUE(RequestProcessQuit(running.hProcess));
    WaitForSingleObject(running.hProcess, INFINITE);
    const TProcessOutcome quit = QueryProcessOutcome(running.hProcess);
    EXPECT_EQ(quit.status, TProcessStatus::Signalled) << "a quit request ends the program by SIGTERM";
    EXPECT_EQ(quit.exitCode, 128u + SIGTERM);
    // Once the program has ended, there is nothing left to ask.
    EXPECT_FALSE(RequestProcessQuit(running.hProcess)) << "nothing left to ask";

    const PROCESS_INFORMATION killed = Start("sleep 300");
    TerminateProcess(killed.hProcess, 0);
    WaitForSingleObject(killed.hProcess, INFINITE);
    EXPECT_EQ(QueryProcessOutcome(killed.hProcess).status, TProcessStatus::Signalled)
        << "a terminated program never looks as if it exited with the code given";

    const PROCESS_INFORMATION exited = Start("sh -c \"exit 3\"");
    WaitForSingleObject(exited.hProcess, INFINITE);
    const TProcessOutcome own = QueryProcessOutcome(exited.hProcess);
    EXPECT_EQ(own.status, TProcessStatus::Exited);
    EXPECT_EQ(own.exitCode, 3u);
    // Handle 0 is no process, so its outcome is Unknown.
    EXPECT_EQ(QueryProcessOutcome(0).status, TProcessStatus::Unknown);
    // These handles never went through ExitCodeAfterEnd, so they are closed here.
    for (const PROCESS_INFORMATION& started : {running, killed, exited}) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}

TEST_F(Process, TerminationTakesTheWholeGroup)
{
    const PROCESS_INFORMATION started = Start("C:\\WINDOWS\\parent C:\\WINDOWS\\TEMP\\child.pid");
    pid_t grandchild = 0;
    // Waits up to 500 tries for the script to write the grandchild's pid. Each try waits up to 10
    // ms on the process, and the wait returns early if the process has already ended.
    for (int tries = 0; tries < 500 && !grandchild; ++tries) {
        std::istringstream(ReadBack("C:\\WINDOWS\\TEMP\\child.pid")) >> grandchild;
        if (!grandchild)
            WaitForSingleObject(started.hProcess, 10);
    }
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(Alive(grandchild));
    ASSERT_TRUE(TerminateProcess(started.hProcess, 5));
    EXPECT_EQ(ExitCodeAfterEnd(started), 5u);
    // The grandchild may need a moment to die after its group is ended, so it is polled for up to
    // 500 times 10 ms.
    for (int tries = 0; tries < 500 && Alive(grandchild); ++tries)
        usleep(10000);
    EXPECT_FALSE(Alive(grandchild));
}

TEST_F(Process, TheSnapshotListsProcessesWithWindowsNames)
{
    const PROCESS_INFORMATION started = Start("sleep 300");
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    char ownName[MAX_PATH];
    GetModuleFileNameA(0, ownName, sizeof ownName);
    PROCESSENTRY32 entry;
    bool foundSelf = false;
    bool foundChild = false;
    // Walks every entry. The test's own entry must carry its module file name, and the started
    // child must name this process as its parent.
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID == static_cast<DWORD>(getpid())) {
            foundSelf = true;
            EXPECT_STREQ(entry.szExeFile, ownName);
            EXPECT_GE(entry.cntThreads, 1u);
        }
        if (entry.th32ProcessID == started.dwProcessId) {
            foundChild = true;
            EXPECT_EQ(entry.th32ParentProcessID, static_cast<DWORD>(getpid()));
        }
    }
    // A finished walk leaves ERROR_NO_MORE_FILES.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(foundSelf);
    EXPECT_TRUE(foundChild);
    // A dwSize too small for the entry must be refused.
    entry.dwSize = 10;
    EXPECT_FALSE(Process32First(snapshot, &entry));
    EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
    CloseHandle(snapshot);
    EXPECT_EQ(CreateToolhelp32Snapshot(0x8, 0), INVALID_HANDLE_VALUE);
    // Ends and reaps the sleeping child so it does not outlive the test.
    TerminateProcess(started.hProcess, 0);
    ExitCodeAfterEnd(started);
}
