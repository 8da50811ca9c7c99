/*
 * Tests for StartProgram, which runs a program by its drive-C path or through a shortcut and
 * returns its exit code. The fixture installs a shell script as tool.exe. Its output file and its
 * exit code 7 show what ran, with which arguments and in which folder.
 */
#include "tools/velmachine/StartProgram.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/MachineSettings.h"
#include "platform/win/user/ShellLink.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A program in "C:\Program Files\Tool" that notes its arguments and its
// folder in C:\said.txt and ends with 7.
class StartProgramTest : public ::testing::Test {
protected:
    StartProgramTest()
    {
        const fs::path Folder = machine.DriveC() / "Program Files" / "Tool";
        fs::create_directories(Folder);
        // "$@" is echoed joined by spaces and $(pwd) gives the working folder; the output path is
        // resolved on the host because the script runs there.
        std::ofstream(Folder / "tool.exe")
            << "#!/bin/sh\necho \"$@|$(pwd)\" > '" << HostPathOf("C:\\said.txt") << "'\nexit 7\n";
        fs::permissions(Folder / "tool.exe", fs::perms::owner_exec, fs::perm_options::add);
    }
    std::string Said() const
    {
        std::ifstream In(machine.DriveC() / "said.txt");
        std::string Line;
        std::getline(In, Line);
        return Line;
    }
    void WriteLink(const std::string& Below, const TShellLinkData& Data) const
    {
        // The link is serialized by ShellLinkBytes and written in binary.
        const std::vector<uint8_t> Bytes = ShellLinkBytes(Data);
        std::ofstream(machine.DriveC() / Below, std::ios::binary)
            .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    }

    TTemporaryMachine machine;
};

} // namespace

TEST_F(StartProgramTest, ProgramByItsPathRunsInItsFolderWithItsArguments)
{
    // Arguments are passed separately, so "a b" stays one argument even though echo joins it with
    // a space.
    EXPECT_EQ(StartProgram("C:\\Program Files\\Tool\\tool.exe", {"a b", "c"}), 7u);
    EXPECT_EQ(Said(), "a b c|" + HostPathOf("C:\\Program Files\\Tool"));
}

TEST_F(StartProgramTest, ShortcutGivesTargetArgumentsAndWorkingFolder)
{
    fs::create_directories(machine.DriveC() / "Work");
    TShellLinkData Link;
    Link.Path = "C:\\Program Files\\Tool\\tool.exe";
    Link.Arguments = "-play";
    Link.WorkingDirectory = "C:\\Work";
    WriteLink("Tool.lnk", Link);
    EXPECT_EQ(StartProgram("C:\\Tool.lnk", {"x"}), 7u);
    // The shortcut's arguments come before the caller's, and its working folder replaces the
    // program's own.
    EXPECT_EQ(Said(), "-play x|" + HostPathOf("C:\\Work"));
}

TEST_F(StartProgramTest, BadShortcutsAndMissingProgramsAreRefused)
{
    std::ofstream(machine.DriveC() / "Broken.lnk") << "not a link";
    EXPECT_THROW(StartProgram("C:\\Broken.lnk", {}), EMachineError);
    EXPECT_THROW(StartProgram("C:\\Missing.lnk", {}), EMachineError);
    // A shortcut that can't be read raises EMachineError, while a missing program gives exit code
    // 1.
    EXPECT_EQ(StartProgram("C:\\Program Files\\Tool\\missing.exe", {}), 1u);
}
