// The whole life of the product on a fresh machine, out of process and on a
// virtual X server with a window manager, as a user goes through it: the
// setup built by scripts/build-setup.sh, started with "velmachine start",
// every page answered by mouse and keyboard, the installed player started
// from its Start menu link, then "Uninstall Velmorin". The machine is then
// as it was before the install.
#include "tests/programs/StartedProgram.h"
#include "tests/support/Eventually.h"
#include "tests/support/MachineState.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

const std::string kVelmachine = VELMORIN_BINARY_DIR "/tools/velmachine/velmachine";
const std::string kLinks = "C:\\WINDOWS\\Start Menu\\Programs\\Quenmark\\Velmorin32\\";

// Builds the setup on a machine of its own; the host path of setup.exe.
std::string BuildSetup(const fs::path& Builder)
{
    const std::string Command = "VELMORIN_MACHINE='" + Builder.string() +
        "' VELMORIN_BUILD_DIR='" VELMORIN_BINARY_DIR "' '" VELMORIN_SOURCE_DIR "/scripts/build-setup.sh' 2>&1";
    std::string Output;
    if (FILE* Pipe = popen(Command.c_str(), "r")) {
        char Line[4096];
        while (fgets(Line, sizeof Line, Pipe))
            Output = Line;
        if (pclose(Pipe) != 0)
            return "";
    }
    while (!Output.empty() && (Output.back() == '\n' || Output.back() == '\r'))
        Output.pop_back();
    return Output;
}

class WholeSetupTest : public ::testing::Test {
protected:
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
    // Waits for the window and gives it a key.
    void Answer(const std::string& Caption, unsigned long Keysym)
    {
        if (!Shown(Caption))
            return;
        user_->Type(Keysym);
        user_->Sync();
        EXPECT_TRUE(Eventually([&] { return user_->FindWindow(Caption) == 0; }, std::chrono::seconds(30)))
            << "\"" << Caption << "\" goes on its key";
    }

    TTemporaryMachine machine_;
    std::unique_ptr<TXvfbServer> server_;
    std::unique_ptr<TXUser> user_;
};

} // namespace

TEST_F(WholeSetupTest, InstallPlayAndUninstallLeaveTheMachineAsItWas)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb and openbox (scripts/deps.sh installs them)");
#ifdef VELMORIN_SANITIZED
    // Compressing and extracting the sanitized programs takes minutes; the
    // plain and Clang builds run this test.
    GTEST_SKIP() << "the whole setup is too slow under the sanitizers";
#endif
    const fs::path Builder = machine_.Folder().parent_path() / (machine_.Folder().filename().string() + "-builder");
    const std::string Setup = BuildSetup(Builder);
    ASSERT_TRUE(fs::exists(Setup)) << "scripts/build-setup.sh made no setup: " << Setup;
    fs::create_directories(machine_.DriveC() / "Setup");
    fs::copy_file(Setup, machine_.DriveC() / "Setup" / "setup.exe");
    fs::permissions(machine_.DriveC() / "Setup" / "setup.exe", fs::perms::owner_all);
    fs::remove_all(Builder);
    const std::set<std::string> Before = MachineState(machine_.Folder());

    server_ = std::make_unique<TXvfbServer>(800, 600, TXvfbServer::TWindowManager::Openbox);
    ASSERT_FALSE(server_->Name().empty()) << "Xvfb with openbox did not start";
    user_ = std::make_unique<TXUser>(server_->Name());

    auto Install = Start({"start", "C:\\Setup\\setup.exe"});
    const unsigned long Landing = Shown("Welcome to Setup...");
    ASSERT_NE(Landing, 0u);
    const RECT Screen = user_->Bounds(Landing);
    user_->Click({Screen.right - 112, Screen.bottom - 52}); // "Continue with Setup"
    Answer("Warning", XK_n);                                // no download of the common controls
    for (const char* Page : {"Welcome", "Select components to install", "Select folder in start menu"})
        Answer(Page, XK_Return);
    Answer("Confirm", XK_n); // not the machine's CD player
    Answer("Setup complete", XK_Return);
    EXPECT_EQ(Install->ExitCode(std::chrono::minutes(1)), 0);

    // The player is closed as a user would close it: its close box clicked
    // again while a window still starting up has not taken the first click.
    auto Player = Start({"start", kLinks + "Velmorin32.lnk"});
    int PlayerExit = -1;
    if (const unsigned long Window = Shown("Velmorin"))
        for (int Click = 0; Click < 12 && PlayerExit == -1; ++Click) {
            user_->AskToClose(Window);
            PlayerExit = Player->ExitCode(std::chrono::seconds(10));
        }
    EXPECT_EQ(PlayerExit, 0);

    auto Uninstall = Start({"start", kLinks + "Uninstall Velmorin.lnk"});
    Answer("Confirm", XK_y);
    EXPECT_EQ(Uninstall->ExitCode(), 0);

    std::set<std::string> After = MachineState(machine_.Folder());
    EXPECT_EQ(After, Before);
}
