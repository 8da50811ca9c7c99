// Each program of the system started out of process, as a user starts it,
// with $DISPLAY naming a virtual X server: its first window is mapped on that
// server (none waits unseen on a headless display).
#include "platform/classes/core/Registry.h"
#include "tests/programs/StartedProgram.h"
#include "tests/support/Eventually.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/x11/XUser.h"
#include "tests/support/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Lists a product named Velmorin with the machine's removable programs.
void ListProduct()
{
    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Registry.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmorin", true));
    Registry.WriteString("DisplayName", "Velmorin");
}

struct TProgramCase {
    const char* Name;
    const char* Program;
    std::vector<std::string> Arguments;
    std::function<void()> Prepare;
    const char* FirstWindow;
};

void PrintTo(const TProgramCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class ProgramWindowsTest : public ::testing::TestWithParam<TProgramCase> {};

} // namespace

TEST_P(ProgramWindowsTest, FirstWindowIsMappedOnTheDisplay)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb (scripts/deps.sh installs it)");
    const TProgramCase& Case = GetParam();
    TTemporaryMachine Machine;
    if (Case.Prepare)
        Case.Prepare();
    TXvfbServer Server(800, 600);
    ASSERT_FALSE(Server.Name().empty()) << "Xvfb did not start";
    TXUser User(Server.Name());
    TStartedProgram Program(std::string(VELMORIN_BINARY_DIR "/") + Case.Program, Case.Arguments, Server.Name(),
                            Machine.Folder().string());
    ASSERT_TRUE(Program.Started());
    EXPECT_TRUE(Eventually([&] { return User.FindWindow(Case.FirstWindow) != 0; }))
        << Case.Program << " shows \"" << Case.FirstWindow << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, ProgramWindowsTest,
    ::testing::Values(
        TProgramCase{"Player", "programs/Velmorin32", {}, {}, "Velmorin"},
        TProgramCase{"Setup", "programs/Fendrel32", {}, {}, "Welcome to Setup..."},
        TProgramCase{"UninstallerAsksFirst", "installer/uninstaller/uninstall", {"Velmorin"}, ListProduct, "Confirm"},
        TProgramCase{"UninstallerOfNoProduct", "installer/uninstaller/uninstall", {"Velmorin"}, {}, "Error"}),
    [](const ::testing::TestParamInfo<TProgramCase>& Info) { return Info.param.Name; });
