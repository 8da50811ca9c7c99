// The whole life of the product on a fresh machine, out of process and on a
// virtual X server with a window manager, as a user goes through it: the
// setup built by scripts/build-setup.sh, started with "velmachine start",
// every page answered by mouse and keyboard, the installed player started
// from its Start menu link, then "Uninstall Velmorin". The machine is then
// as it was before the install.
#include "tests/programs/StartedProgram.h"
#include "tests/support/Eventually.h"
#include "tests/support/MachineState.h"
#include "tests/support/PeWriter.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

const std::string kVelmachine = VELMORIN_BINARY_DIR "/tools/velmachine/velmachine";
const std::string kLinks = "C:\\WINDOWS\\Start Menu\\Programs\\Quenmark\\Velmorin32\\";

// What building the setup gave: the host path of setup.exe (the script's
// last line) when it was built, and all the script said.
struct TBuiltSetup {
    std::string Setup;
    std::string Output;
};

// Builds the setup on a machine of its own. A build that hangs is stopped,
// with everything it started, so that the test ends with what it said.
TBuiltSetup BuildSetup(const fs::path& Builder)
{
    const std::string Command = "VELMORIN_MACHINE='" + Builder.string() +
        "' VELMORIN_BUILD_DIR='" VELMORIN_BINARY_DIR "' timeout 240 '" VELMORIN_SOURCE_DIR
        "/scripts/build-setup.sh' 2>&1";
    TBuiltSetup Built;
    std::string Last;
    if (FILE* Pipe = popen(Command.c_str(), "r")) {
        char Line[4096];
        while (fgets(Line, sizeof Line, Pipe)) {
            Built.Output += Line;
            Last = Line;
        }
        if (pclose(Pipe) != 0)
            return Built;
    }
    while (!Last.empty() && (Last.back() == '\n' || Last.back() == '\r'))
        Last.pop_back();
    Built.Setup = Last;
    return Built;
}

class WholeSetupTest : public ::testing::Test {
protected:
    // The setup, built by scripts/build-setup.sh, in the folder Setup of
    // drive C.
    void SetUp() override
    {
        REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb and openbox (scripts/deps.sh installs them)");
#ifdef VELMORIN_SANITIZED
        // Compressing and extracting the sanitized programs takes minutes;
        // the plain and Clang builds run these tests.
        GTEST_SKIP() << "the whole setup is too slow under the sanitizers";
#endif
        ASSERT_TRUE(PutSetup());
    }
    // Starts velmachine with Arguments on the test's display and machine.
    std::unique_ptr<TStartedProgram> Start(const std::vector<std::string>& Arguments)
    {
        return std::make_unique<TStartedProgram>(kVelmachine, Arguments, server_->Name(), machine_.Folder().string());
    }
    unsigned long Shown(const std::string& Caption)
    {
        unsigned long Window = 0;
        EXPECT_TRUE(Eventually([&] { return (Window = user_->FindWindow(Caption)) != 0; }, std::chrono::minutes(3)))
            << "\"" << Caption << "\" is shown";
        return Window;
    }
    // The window once it holds the keyboard focus.
    unsigned long Focused(const std::string& Caption)
    {
        unsigned long Window = 0;
        EXPECT_TRUE(
            Eventually([&] { return (Window = user_->FocusedWindowNamed(Caption)) != 0; }, std::chrono::minutes(3)))
            << "\"" << Caption << "\" is shown and has the focus";
        return Window;
    }
    // Waits for the window's focus and gives it a key.
    void Answer(const std::string& Caption, unsigned long Keysym)
    {
        if (!Focused(Caption))
            return;
        user_->Type(Keysym);
        user_->Sync();
        EXPECT_TRUE(Eventually([&] { return user_->FindWindow(Caption) == 0; }, std::chrono::seconds(30)))
            << "\"" << Caption << "\" goes on its key";
    }

    // Builds the setup on a machine of its own and puts it into the folder
    // Setup of drive C; false, with what the build said, when there is none.
    ::testing::AssertionResult PutSetup()
    {
        const fs::path Builder = machine_.Folder().parent_path() / (machine_.Folder().filename().string() + "-builder");
        const TBuiltSetup Built = BuildSetup(Builder);
        const bool Made = !Built.Setup.empty() && fs::exists(Built.Setup);
        if (Made) {
            fs::create_directories(machine_.DriveC() / "Setup");
            fs::copy_file(Built.Setup, machine_.DriveC() / "Setup" / "setup.exe");
            fs::permissions(machine_.DriveC() / "Setup" / "setup.exe", fs::perms::owner_all);
        }
        fs::remove_all(Builder);
        if (!Made)
            return ::testing::AssertionFailure() << "scripts/build-setup.sh made no setup:\n" << Built.Output;
        return ::testing::AssertionSuccess();
    }

    // Starts the X server with openbox and the setup on it, and clicks
    // "Continue with Setup" on the landing screen; false when that never
    // shows.
    bool ContinueSetup(int32_t Width, int32_t Height)
    {
        server_ = std::make_unique<TXvfbServer>(Width, Height, TXvfbServer::TWindowManager::Openbox);
        if (server_->Name().empty())
            return false;
        user_ = std::make_unique<TXUser>(server_->Name());
        install_ = Start({"start", "C:\\Setup\\setup.exe"});
        const unsigned long Landing = Shown("Welcome to Setup...");
        if (!Landing)
            return false;
        const RECT Screen = user_->Bounds(Landing);
        user_->Click({Screen.right - 112, Screen.bottom - 52});
        return true;
    }

    TTemporaryMachine machine_;
    std::unique_ptr<TXvfbServer> server_;
    std::unique_ptr<TXUser> user_;
    std::unique_ptr<TStartedProgram> install_;
};

} // namespace

TEST_F(WholeSetupTest, InstallPlayAndUninstallLeaveTheMachineAsItWas)
{
    const std::set<std::string> Before = MachineState(machine_.Folder());

    ASSERT_TRUE(ContinueSetup(800, 600)) << "the landing screen is shown";
    Answer("Warning", XK_n); // no download of the common controls
    for (const char* Page : {"Welcome", "Select components to install", "Select folder in start menu"})
        Answer(Page, XK_Return);
    Answer("Confirm", XK_n); // not the machine's CD player
    Answer("Setup complete", XK_Return);
    EXPECT_EQ(install_->ExitCode(std::chrono::minutes(1)), 0);

    // The player is closed as a user would close it, at once: the main
    // window, not the splash window of the same name before it.
    auto Player = Start({"start", kLinks + "Velmorin32.lnk"});
    unsigned long Main = 0;
    EXPECT_TRUE(Eventually([&] { return (Main = user_->FindManagedWindow("Velmorin")) != 0; }, std::chrono::minutes(3)))
        << "the player's main window is shown";
    if (Main)
        user_->AskToClose(Main);
    EXPECT_EQ(Player->ExitCode(), 0);

    auto Uninstall = Start({"start", kLinks + "Uninstall Velmorin.lnk"});
    Answer("Confirm", XK_y);
    EXPECT_EQ(Uninstall->ExitCode(), 0);

    const std::set<std::string> After = MachineState(machine_.Folder());
    EXPECT_TRUE(After == Before) << MachineStateChanges(Before, After);
}

// With an old common-controls library the setup asks to reach the Internet
// while its borderless status window ("Reading file information...") shows:
// the question comes above the status window, which stays over the landing
// screen.
TEST_F(WholeSetupTest, AQuestionAskedWhileTheStatusWindowShowsComesAboveIt)
{
    WriteVersionedImage("C:\\WINDOWS\\SYSTEM\\COMCTL32.DLL", "4.0");
    ASSERT_TRUE(ContinueSetup(1024, 768)) << "the landing screen is shown";
    const unsigned long Asked = Focused("Confirm");
    ASSERT_NE(Asked, 0u) << "the question about the old library";
    user_->Type(XK_y);
    // The status window lies centred, 300 pixels down, half under the
    // question: its grey face shows above the question.
    const auto StatusShown = [&] { return user_->Screenshot({512, 305, 513, 306}) == std::vector<uint32_t>{0xC0C0C0}; };
    const auto NextQuestion = [&] {
        const unsigned long Question = user_->FindWindow("Confirm");
        return Question != Asked ? Question : 0;
    };
    unsigned long Question = 0;
    EXPECT_TRUE(Eventually(
        [&] {
            return StatusShown() && (Question = NextQuestion()) != 0 && user_->Uncovered(Question) &&
                user_->FocusedWindow() == Question;
        },
        std::chrono::minutes(1)))
        << "the status window " << (StatusShown() ? "shows" : "does not show") << ", the next question "
        << (NextQuestion() ? "is covered or has no focus" : "does not show");
    user_->Type(XK_n); // not connected: the setup ends
    EXPECT_NE(install_->ExitCode(std::chrono::minutes(1)), -1);
}
