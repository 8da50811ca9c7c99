#include "installer/uninstaller/Uninstaller.h"

#include "installer/engine/SelfExtractProgram.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstallContainer.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/Process.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/MachineState.h"
#include "tests/support/RequiredTool.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

const std::string kProgramFolder = "C:\\Program Files\\Velmorin";
const std::string kLinkFolder = "C:\\WINDOWS\\Start Menu\\Programs\\Velmorin";
const std::string kSharedLibrary = "C:\\WINDOWS\\SYSTEM\\shared.dll";

std::string HostBytes(const std::filesystem::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& Path, const std::string& Content)
{
    ForceDirectories(ExtractFileDir(Path));
    std::ofstream(HostPathOf(Path), std::ios::binary) << Content;
}

// Every file and folder below the machine's Program Files and Start menu.
std::set<std::string> InstalledState()
{
    std::set<std::string> entries;
    for (const std::string folder : {"C:\\Program Files", "C:\\WINDOWS\\Start Menu"}) {
        const std::filesystem::path root = HostPathOf(folder);
        if (!std::filesystem::exists(root))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            entries.insert(entry.path().string());
    }
    return entries;
}

DWORD RunProgram(const std::string& Program)
{
    std::string command = "\"" + Program + "\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", nullptr, &started))
        return 255;
    WaitForSingleObject(started.hProcess, 120000);
    DWORD code = 255;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return code;
}

// The self-extracting setup C:\DIST\setup.exe of the product: the loader,
// "setup.1" with the product's installer, "files.1" with its files. Program
// gives the bytes of a built program.
void BuildSetup(const std::function<std::string(const char*)>& Program = HostBytes)
{
    WriteFile("C:\\SRC\\app.exe", "the product");
    WriteFile("C:\\SRC\\shared.dll", "a shared library");
    WriteFile("C:\\SRC\\uninstall.exe", Program(UNINSTALL_PROGRAM));
    WriteFile("C:\\BUILD\\Fendrel32.exe", Program(PRODUCT_INSTALLER));
    WriteFile("C:\\BUILD\\loader.exe", Program(LOADER_PROGRAM));
    THrvcCompress setup(nullptr);
    setup.SetCompressedFile("C:\\BUILD\\setup.1");
    TStringList installer;
    installer.Add("C:\\BUILD\\Fendrel32.exe");
    setup.SetFilesToProcess(&installer);
    setup.Compress(false, 0);
    THrvcCompress files(nullptr);
    files.SetCompressedFile("C:\\BUILD\\files.1");
    for (const auto& [name, id] : {std::pair{"C:\\SRC\\app.exe", 1}, std::pair{"C:\\SRC\\uninstall.exe", 2},
                                   std::pair{"C:\\SRC\\shared.dll", 3}}) {
        TStringList one;
        one.Add(name);
        files.SetFilesToProcess(&one);
        files.Compress(id > 1, id);
    }
    ForceDirectories("C:\\DIST");
    AssembleSelfExtractingProgram("C:\\BUILD\\loader.exe", "C:\\BUILD\\setup.1", "C:\\BUILD\\files.1",
                                  "C:\\DIST\\setup.exe");
    chmod(HostPathOf("C:\\DIST\\setup.exe").c_str(), 0755);
}

TEST(EndToEnd, SelfExtractingSetupInstallsAndTheUninstallerRemovesItAgain)
{
    TTemporaryMachine machine;
    SetCurrentDir("C:\\");
    SetProgramFilesDir();
    BuildSetup();
    // The Start menu's Programs folder is the system's, there before any
    // product and never removed with one.
    ForceDirectories("C:\\WINDOWS\\Start Menu\\Programs");
    const std::set<std::string> before = InstalledState();

    ASSERT_EQ(RunProgram("C:\\DIST\\setup.exe"), 0u);
    EXPECT_EQ(HostBytes(HostPathOf(kProgramFolder + "\\app.exe")), "the product");
    EXPECT_TRUE(FileExists(kProgramFolder + "\\uninstall.exe"));
    EXPECT_TRUE(FileExists(kSharedLibrary));
    EXPECT_TRUE(FileExists(kLinkFolder + "\\Velmorin.lnk"));
    const std::string key = UninstallKey("Velmorin");
    EXPECT_EQ(RegReadString(kHKLM, key, "DisplayName", ""), "Velmorin");
    const std::string command = RegReadString(kHKLM, key, "UninstallString", "");
    EXPECT_EQ(command, kProgramFolder + "\\uninstall.exe Velmorin");
    WriteFile(kProgramFolder + "\\My Discs.ini", "kept by the user");

    TApplicationScope scope;
    TScriptedUser user([](const std::string& Failure) { ADD_FAILURE() << Failure; });
    user.Answer("Confirm", "Are you sure you want to completely remove Velmorin and all of its components?", mrYes);
    EXPECT_EQ(RunUninstaller(command, "uninstall.exe"), kUninstallDone);

    std::set<std::string> after = InstalledState();
    EXPECT_EQ(after.erase(HostPathOf(kProgramFolder + "\\My Discs.ini")), 1u);
    EXPECT_EQ(after.erase(HostPathOf(kProgramFolder)), 1u) << "the folder stays for the user's file";
    EXPECT_EQ(after, before);
    EXPECT_FALSE(FileExists(kSharedLibrary));
    EXPECT_FALSE(KeyExists(key));
}

TEST(EndToEnd, TheInstallerBuildsItsDistributionWithB)
{
    TTemporaryMachine machine;
    SetCurrentDir("C:\\");
    WriteFile("C:\\SRC\\app.exe", "the product");
    WriteFile("C:\\SRC\\uninstall.exe", "the uninstaller");
    WriteFile("C:\\SRC\\shared.dll", "a shared library");
    WriteFile("C:\\TOOLS\\Fendrel32.exe", HostBytes(PRODUCT_INSTALLER));
    chmod(HostPathOf("C:\\TOOLS\\Fendrel32.exe").c_str(), 0755);
    WriteFile("C:\\TOOLS\\BUILD.INF", "C:\\OUT\r\n");
    WriteFile("C:\\LIB\\H32V35.TXT", "");
    WriteFile("C:\\LIB\\HarvicorLoadProgram.exe", HostBytes(LOADER_PROGRAM));
    RegWriteString(kHKLM, kInstallerLibrary, "SearchPath", "C:\\LIB");

    std::string command = "C:\\TOOLS\\Fendrel32.exe -b";
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, "C:\\", nullptr, &started));
    WaitForSingleObject(started.hProcess, 120000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);

    const TSelfExtractTrailer trailer = ReadSelfExtractTrailer("C:\\OUT\\setup.exe");
    const std::string program = HostBytes(HostPathOf("C:\\OUT\\setup.exe"));
    EXPECT_EQ(program.substr(0, trailer.SetupFirst), HostBytes(LOADER_PROGRAM));
    THrvcCompress files(nullptr);
    files.SetCompressedFile("C:\\OUT\\files.1");
    ASSERT_EQ(files.FileCount(), 3);
    EXPECT_EQ(files.GetFileStats(0).FileName, "C:\\SRC\\app.exe");
    EXPECT_EQ(files.GetFileStats(1).FileName, "C:\\SRC\\uninstall.exe");
    EXPECT_EQ(files.GetFileStats(2).FileName, "C:\\SRC\\shared.dll");
}

// A program's bytes without its debugging sections, so a kill test runs
// many installs in little time.
std::string StrippedBytes(const char* Program)
{
    const std::filesystem::path Stripped = std::filesystem::path(HostPathOf("C:\\")) /
        ("stripped-" + std::filesystem::path(Program).filename().string());
    const std::string Command = "strip -o '" + Stripped.string() + "' '" + Program + "'";
    const std::string Bytes = std::system(Command.c_str()) == 0 ? HostBytes(Stripped) : HostBytes(Program);
    std::filesystem::remove(Stripped);
    return Bytes;
}

// The process Pid and every process it started, stopped together and then
// killed: a kill of the whole setup at one moment.
void KillTree(pid_t Pid)
{
    std::vector<pid_t> Tree{Pid};
    for (size_t I = 0; I < Tree.size(); ++I) {
        kill(Tree[I], SIGSTOP);
        const std::filesystem::path Tasks = "/proc/" + std::to_string(Tree[I]) + "/task";
        std::error_code Error;
        for (const auto& Task : std::filesystem::directory_iterator(Tasks, Error)) {
            std::ifstream Children(Task.path() / "children");
            for (pid_t Child; Children >> Child;)
                Tree.push_back(Child);
        }
    }
    for (const pid_t Member : Tree)
        kill(Member, SIGKILL);
}

// Starts C:\DIST\setup.exe as a host process from C:\.
pid_t StartSetup()
{
    const std::string Program = HostPathOf("C:\\DIST\\setup.exe");
    const std::string Folder = HostPathOf("C:\\");
    const pid_t Pid = fork();
    if (Pid == 0) {
        if (chdir(Folder.c_str()) == 0)
            execl(Program.c_str(), Program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return Pid;
}

int32_t UninstallAnswered(const std::string& Command)
{
    TApplicationScope scope;
    TScriptedUser user([](const std::string& Failure) { ADD_FAILURE() << Failure; });
    user.Answer("Confirm", "Are you sure you want to completely remove Velmorin and all of its components?", mrYes);
    return RunUninstaller(Command, "uninstall.exe");
}

// Forks a process that uninstalls the product, the user answering yes.
pid_t StartUninstall(const std::string& Command)
{
    const pid_t Pid = fork();
    if (Pid == 0)
        _exit(UninstallAnswered(Command));
    return Pid;
}

// A machine with the product's self-extracting setup (its programs
// stripped, so a kill test runs many installs in little time), and what
// it holds before the first install.
class KilledRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TOOL(std::system("strip --version >/dev/null 2>&1") == 0, "strip (binutils)");
        SetCurrentDir("C:\\");
        SetProgramFilesDir();
        BuildSetup(StrippedBytes);
        ForceDirectories("C:\\WINDOWS\\Start Menu\\Programs");
        Before = MachineState(machine.Folder());
    }

    // Kills at moments within Whole ($VELMORIN_KILLS of them, a few by
    // default; $VELMORIN_KILL_SEED sets the moments): each kills the run
    // StartKilled starts, then runs the setup to its end and uninstalls the
    // product, after which the machine must be as before.
    void KillRerunAndUninstall(std::chrono::milliseconds Whole, const std::function<pid_t()>& StartKilled)
    {
        const char* Kills = std::getenv("VELMORIN_KILLS");
        const char* Seed = std::getenv("VELMORIN_KILL_SEED");
        std::mt19937 Moments(Seed ? std::stoul(Seed) : std::random_device{}());
        std::uniform_int_distribution<int64_t> Moment(0, Whole.count());
        for (int Kill = 0, Count = Kills ? std::atoi(Kills) : 10; Kill < Count; ++Kill) {
            const auto After = std::chrono::milliseconds(Moment(Moments));
            SCOPED_TRACE("kill " + std::to_string(Kill) + " after " + std::to_string(After.count()) + " ms of " +
                         std::to_string(Whole.count()));
            const pid_t Killed = StartKilled();
            std::this_thread::sleep_for(After);
            KillTree(Killed);
            waitpid(Killed, nullptr, 0);
            EXPECT_EQ(RunProgram("C:\\DIST\\setup.exe"), 0u) << "the run after the kill";
            EXPECT_EQ(UninstallAnswered(Command), kUninstallDone);
            const std::set<std::string> Now = MachineState(machine.Folder());
            std::vector<std::string> Left, Gone;
            std::copy_if(Now.begin(), Now.end(), std::back_inserter(Left),
                         [&](const std::string& Name) { return !Before.contains(Name); });
            std::set_difference(Before.begin(), Before.end(), Now.begin(), Now.end(), std::back_inserter(Gone));
            EXPECT_TRUE(Left.empty() && Gone.empty())
                << "left: " << ::testing::PrintToString(Left) << "\ngone: " << ::testing::PrintToString(Gone);
            if (::testing::Test::HasFailure())
                break;
        }
    }

    TTemporaryMachine machine;
    std::set<std::string> Before;
    const std::string Command = kProgramFolder + "\\uninstall.exe Velmorin";
};

std::chrono::milliseconds Since(std::chrono::steady_clock::time_point Start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start);
}

// The setup killed at a moment of its run, then run again to its end and
// the product uninstalled: the machine is then as before the first run, each
// time.
TEST_F(KilledRuns, KilledAnywhereRerunAndUninstallLeaveTheMachineAsItWas)
{
    const auto Start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram("C:\\DIST\\setup.exe"), 0u);
    const auto Whole = Since(Start);
    ASSERT_EQ(UninstallAnswered(Command), kUninstallDone);
    ASSERT_EQ(MachineState(machine.Folder()), Before) << "an install and its uninstall without a kill";
    KillRerunAndUninstall(Whole, StartSetup);
}

// The uninstall killed at a moment of its run, then the setup run again and
// the product uninstalled: the machine is then as before the install, each
// time, the shared library in the system folder included.
TEST_F(KilledRuns, AKilledUninstallThenSetupAndUninstallLeaveTheMachineAsItWas)
{
    ASSERT_EQ(RunProgram("C:\\DIST\\setup.exe"), 0u);
    const auto Start = std::chrono::steady_clock::now();
    ASSERT_EQ(UninstallAnswered(Command), kUninstallDone);
    const auto Whole = Since(Start);
    ASSERT_EQ(MachineState(machine.Folder()), Before) << "an install and its uninstall without a kill";
    KillRerunAndUninstall(Whole, [&] {
        EXPECT_EQ(RunProgram("C:\\DIST\\setup.exe"), 0u) << "the install before the kill";
        return StartUninstall(Command);
    });
}

// An older uninstall, killed after it took the shared library's count and
// before it deleted the library, left the product's note of the count: the
// next setup counts the library again, and the uninstall then removes it
// with the rest.
TEST(EndToEnd, ASetupAfterAKilledUninstallCountsTheSharedLibraryAgain)
{
    TTemporaryMachine machine;
    SetCurrentDir("C:\\");
    SetProgramFilesDir();
    BuildSetup();
    ForceDirectories("C:\\WINDOWS\\Start Menu\\Programs");
    const std::set<std::string> Before = MachineState(machine.Folder());

    ASSERT_EQ(RunProgram("C:\\DIST\\setup.exe"), 0u);
    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Registry.OpenKey(kSharedDLLs, false));
    ASSERT_TRUE(Registry.DeleteValue(GetShortPath(kSharedLibrary)));
    Registry.CloseKey();
    ASSERT_EQ(RunProgram("C:\\DIST\\setup.exe"), 0u);
    EXPECT_EQ(UninstallAnswered(kProgramFolder + "\\uninstall.exe Velmorin"), kUninstallDone);
    EXPECT_FALSE(FileExists(kSharedLibrary));
    EXPECT_EQ(MachineState(machine.Folder()), Before);
}

} // namespace
