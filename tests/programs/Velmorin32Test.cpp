// Velmorin32 started as real processes on a temporary machine: one instance
// per CD-ROM drive.
#include "cdcommon/OnePerDrive.h"
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/win/kernel/DiscImageWriter.h"
#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/Eventually.h"
#include "tests/support/HeldByChild.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <sys/wait.h>

#include <X11/keysym.h>

namespace {

// A program started on the machine, ended when the test is done with it.
class TStarted {
public:
    TStarted()
    {
        std::string CommandLine = "\"" VELMORIN_BINARY_DIR "/programs/Velmorin32\"";
        STARTUPINFOA Startup;
        started_ = CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup,
                                  &info_);
    }
    ~TStarted()
    {
        if (!started_)
            return;
        if (Running())
            TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, INFINITE);
        CloseHandle(info_.hProcess);
        CloseHandle(info_.hThread);
    }
    bool Started() const { return started_; }
    bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code once the program has ended within a minute; STILL_ACTIVE
    // otherwise.
    DWORD ExitCode() const
    {
        WaitForSingleObject(info_.hProcess, 60000);
        DWORD Code = STILL_ACTIVE;
        GetExitCodeProcess(info_.hProcess, &Code);
        return Code;
    }

private:
    PROCESS_INFORMATION info_;
    bool started_ = false;
};

HWND InstanceOf(char Drive)
{
    TIniFile Ini(kVelmorinIni);
    return HWND(Ini.ReadInteger("Instance", std::string(1, Drive) + ":", 0));
}

// A machine whose CD-ROM drives (D, then E when asked) hold a short disc.
class Velmorin32Test : public ::testing::Test {
protected:
    explicit Velmorin32Test(const char* Drives = "D=cdrom,discs/test.cue\r\n")
        : machine("[Drives]\r\nC=fixed,drives/c\r\n" + std::string(Drives) + "Z=fixed,/\r\n")
    {
        std::filesystem::create_directories(machine.Folder() / "discs");
        WriteDiscImage(machine.Folder() / "discs" / "test.cue", {75 * 20, 75 * 30},
                       [](int, uint32_t) { return TStereoSample{}; });
    }

    TTemporaryMachine machine;
};

class TwoDrivesTest : public Velmorin32Test {
protected:
    TwoDrivesTest() : Velmorin32Test("D=cdrom,discs/test.cue\r\nE=cdrom,discs/test.cue\r\n") {}
};

TEST_F(Velmorin32Test, SecondStartOnTheOnlyDriveRestoresTheFirstAndEnds)
{
    TStarted First;
    ASSERT_TRUE(First.Started());
    ASSERT_TRUE(Eventually([] { return InstanceOf('D') != 0; })) << "the first instance holds D:";
    const HWND Running = FindWindowA(MainWindowClassName, nullptr);
    ASSERT_EQ(Running, InstanceOf('D'));
    ShowWindow(Running, SW_MINIMIZE);

    TStarted Second;
    ASSERT_TRUE(Second.Started());
    EXPECT_EQ(Second.ExitCode(), 0u);
    EXPECT_TRUE(First.Running());
    EXPECT_TRUE(Eventually([&] { return IsWindowVisible(Running) && !IsIconic(Running); }))
        << "the running window is shown normally";
}

TEST_F(TwoDrivesTest, SecondStartTakesTheFreeDrive)
{
    TStarted First;
    ASSERT_TRUE(Eventually([] { return InstanceOf('D') != 0; }));
    TStarted Second;
    EXPECT_TRUE(Eventually([] { return InstanceOf('E') != 0; })) << "the second instance holds E:";
    EXPECT_TRUE(Second.Running());
    EXPECT_NE(InstanceOf('D'), InstanceOf('E'));
}

// A player killed while its lookup showed the animation or the desktop its
// disc's picture left their files in the temporary folder: the next start
// deletes them, but not what a running instance holds, nor other programs'
// temporary files.
TEST_F(Velmorin32Test, AStartDeletesTheTemporaryFilesAKilledPlayerLeft)
{
    const struct {
        const char* Name;
        bool Held;
        bool Kept;
    } Files[] = {
        {"VLN1A2B.AVI", false, false}, {"VLN3C4D.AVI", true, true}, {"VLN5E6F.BMP", false, false},
        {"VLN7.TMP", false, true},     {"ANIM.AVI", false, true},
    };
    const std::string Folder = "C:\\WINDOWS\\TEMP\\";
    for (const auto& File : Files)
        std::ofstream(Machine()->HostPath(Folder + File.Name)) << "left";
    THeldByChild RunningInstance([&] {
        for (const auto& File : Files)
            if (File.Held)
                CreateFileA((Folder + File.Name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    });
    TStarted Player;
    ASSERT_TRUE(Eventually([] { return InstanceOf('D') != 0; }));
    for (const auto& File : Files)
        EXPECT_EQ(std::filesystem::exists(Machine()->HostPath(Folder + File.Name)), File.Kept) << File.Name;
}

// What a start said on stderr and its exit code, the environment given
// before the command (through the shell).
struct TOutcome {
    std::string Said;
    int ExitCode = -1;
};

TOutcome StartWith(const std::string& Environment)
{
    const std::string Command = Environment + " \"" VELMORIN_BINARY_DIR "/programs/Velmorin32\" 2>&1 >/dev/null";
    TOutcome Outcome;
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe)
        return Outcome;
    char Buffer[512];
    while (std::fgets(Buffer, sizeof Buffer, Pipe))
        Outcome.Said += Buffer;
    const int Status = pclose(Pipe);
    Outcome.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Outcome;
}

// A display that can't be opened or a machine folder that can't be made
// ends the start at once with one clear line and a failing exit code; no
// instance keeps the drive unseen.
TEST_F(Velmorin32Test, StartUpErrorsAreOneClearLineAndAFailingExitCode)
{
    const std::filesystem::path NotAFolder = machine.Folder() / "not-a-folder";
    std::ofstream(NotAFolder) << "a file";
    const struct {
        std::string Environment;
        std::string Line;
    } Cases[] = {
        {"DISPLAY=unix:987654", "Velmorin32: the X display \"unix:987654\" can't be opened\n"},
        {"DISPLAY= VELMORIN_MACHINE=" + (NotAFolder / "machine").string(),
         "Velmorin32: the machine folder \"" + (NotAFolder / "machine").string() +
             "\" can't be used: Not a directory\n"},
    };
    for (const auto& Case : Cases) {
        const TOutcome Outcome = StartWith(Case.Environment);
        EXPECT_EQ(Outcome.Said, Case.Line) << Case.Environment;
        EXPECT_NE(Outcome.ExitCode, 0) << Case.Environment;
        EXPECT_EQ(InstanceOf('D'), 0u) << Case.Environment;
    }
}

// With a display, a machine folder that can't be used is also shown there,
// and the program ends when the user has answered.
TEST_F(Velmorin32Test, AMachineFolderThatCantBeUsedIsShownOnTheDisplayUntilAnswered)
{
    if (!TXvfbServer::Installed())
        GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
    const std::filesystem::path Unusable = machine.Folder() / "not-a-folder" / "machine";
    std::ofstream(Unusable.parent_path()) << "a file";
    // Declared before the server, so that a failed test ends the server
    // first and the waiting program with it.
    std::future<TOutcome> Outcome;
    TXvfbServer Server(640, 480);
    ASSERT_FALSE(Server.Name().empty()) << "Xvfb did not start";
    TXUser User(Server.Name());
    Outcome = std::async(std::launch::async, [&] {
        return StartWith("DISPLAY=" + Server.Name() + " VELMORIN_MACHINE=" + Unusable.string());
    });
    unsigned long Window = 0;
    ASSERT_TRUE(Eventually([&] { return (Window = User.FindWindow("Velmorin32")) != 0; })) << "no message shown";
    EXPECT_EQ(Outcome.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "it waits";
    const RECT Bounds = User.Bounds(Window);
    User.MoveTo({Bounds.left + 4, Bounds.top + 4});
    User.Type(XK_Return);
    ASSERT_EQ(Outcome.wait_for(std::chrono::minutes(1)), std::future_status::ready) << "Enter answered";
    const TOutcome Ended = Outcome.get();
    EXPECT_EQ(Ended.Said,
              "Velmorin32: the machine folder \"" + Unusable.string() + "\" can't be used: Not a directory\n");
    EXPECT_EQ(Ended.ExitCode, 1);
}

} // namespace
