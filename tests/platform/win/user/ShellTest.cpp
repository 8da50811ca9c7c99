/*
 * Tests ShellExecuteA and ExtractAssociatedIconA on a temporary machine. Its drive C holds
 * WINDOWS\readme.txt and an executable script, with C:\WINDOWS as the current folder. Requests are
 * either caught by a TShellRecorder, which lists each request handed on, or routed through
 * TScopedShellOpener to OpenWithHostProgram, which starts the script. The script's output file,
 * named opened beside it, is read back to see what the host program was given.
 */
#include "platform/win/user/Shell.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Writes its folder and its arguments, a line each, to a file beside itself,
// through a temporary name so that the file appears whole.
constexpr const char* kOpener = "#!/bin/sh\n"
                                "out=\"$(dirname \"$0\")/opened\"\n"
                                "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                                "mv \"$out.tmp\" \"$out\"\n";

// Builds the machine's files before each test; the script gets owner read, write and execute
// permission so the host can run it.
class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(machine.DriveC() / "WINDOWS");
        std::ofstream(machine.DriveC() / "WINDOWS/readme.txt") << "text";
        const fs::path Program = machine.DriveC() / "opener";
        std::ofstream(Program) << kOpener;
        fs::permissions(Program, fs::perms::owner_all);
        // Relative names such as readme.txt are resolved against this folder, as the readme.txt
        // case expects.
        SetCurrentDir("C:\\WINDOWS");
    }

    TTemporaryMachine machine;
};

// URLs, and existing files or folders, are handed on once, with the window, folder and show
// command unchanged and paths made absolute. This holds for open in any case and for a null
// operation. Any other operation gives SE_ERR_NOASSOC. An empty, null or missing file gives
// SE_ERR_FNF, and a missing folder gives SE_ERR_PNF. Refused calls hand on no request.
TEST_F(Shell, OpensUrlsAndExistingFilesAndRefusesTheRest)
{
    struct Case {
        const char* Operation;
        const char* File;
        HINSTANCE Result; // 42 stands for any success
        const char* Opened;
    };
    const Case Cases[] = {
        {"Open", "http://www.quenmark.example/", 42, "http://www.quenmark.example/"},
        {nullptr, "mailto:dub@quenmark.example", 42, "mailto:dub@quenmark.example"},
        {"open", "readme.txt", 42, "C:\\WINDOWS\\readme.txt"},
        {"OPEN", "c:\\windows", 42, "C:\\windows"},
        {"Open", "", SE_ERR_FNF, nullptr},
        {"Open", nullptr, SE_ERR_FNF, nullptr},
        {"Open", "C:\\WINDOWS\\missing.txt", SE_ERR_FNF, nullptr},
        {"Open", "C:\\NOFOLDER\\readme.txt", SE_ERR_PNF, nullptr},
        {"print", "readme.txt", SE_ERR_NOASSOC, nullptr},
        {"explore", "http://www.quenmark.example/", SE_ERR_NOASSOC, nullptr},
    };
    for (const Case& C : Cases) {
        // Names the case in failure output, writing (null) for null strings.
        const std::string What = std::string(C.Operation ? C.Operation : "(null)") + " " + (C.File ? C.File : "(null)");
        TShellRecorder Recorder;
        const HINSTANCE Result = ShellExecuteA(7, C.Operation, C.File, nullptr, ".", SW_SHOWNORMAL);
        if (!C.Opened) {
            EXPECT_EQ(Result, C.Result) << What;
            EXPECT_TRUE(Recorder.Requests().empty()) << What;
            continue;
        }
        // Success is any result above 32, so the 42 in the table is never compared.
        EXPECT_GT(Result, 32u) << What;
        ASSERT_EQ(Recorder.Requests().size(), 1u) << What;
        const TShellRequest& Request = Recorder.Requests()[0];
        // SameText ignores case, so the drive letter and folder spelling need not match exactly.
        EXPECT_TRUE(SameText(Request.File, C.Opened)) << What << ": " << Request.File;
        EXPECT_EQ(Request.Window, 7u);
        EXPECT_EQ(Request.Directory, ".");
        EXPECT_EQ(Request.ShowCmd, SW_SHOWNORMAL);
    }
}

// The host's opener gets the file or URL as one argument, literally (no
// shell sees it), a file as its host path, and starts in the given folder.
TEST_F(Shell, TheHostProgramGetsOneLiteralArgument)
{
    const fs::path Opened = machine.DriveC() / "opened";
    // The host path of drive C, resolved so it matches what pwd prints in the script.
    const std::string C = fs::weakly_canonical(machine.DriveC()).string();

    struct Case {
        const char* File;
        std::string Argument;
    };
    const Case Cases[] = {
        {"http://quenmark.example/a b;echo \"$(id)\"&x=`id`", "http://quenmark.example/a b;echo \"$(id)\"&x=`id`"},
        {"readme.txt", C + "/WINDOWS/readme.txt"},
    };
    // Removing the old output first makes the wait below see only this case's file.
    for (const Case& Each : Cases) {
        fs::remove(Opened);
        TScopedShellOpener Opener(
            [](const TShellRequest& Request) { return OpenWithHostProgram(Request, "C:\\opener"); });
        EXPECT_GT(ShellExecuteA(0, "open", Each.File, nullptr, "C:\\", SW_SHOWNORMAL), 32u) << Each.File;
        // Waits up to about 10 seconds (1000 × 10 ms) for the script, which runs apart from
        // ShellExecuteA; the file appears only when whole, since the script renames it into place.
        for (int Wait = 0; Wait < 1000 && !fs::exists(Opened); ++Wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream In(Opened);
        std::stringstream Text;
        Text << In.rdbuf();
        // The working folder comes first, then exactly one argument line. A URL with spaces,
        // quotes and command characters therefore arrives unsplit and unexpanded, and a file
        // arrives as its host path.
        EXPECT_EQ(Text.str(), C + "\n" + Each.Argument + "\n") << Each.File;
    }
}

// A program that cannot be found maps to SE_ERR_NOASSOC, and a start folder that does not exist
// maps to SE_ERR_PNF.
TEST_F(Shell, HostProgramFailuresAreErrorResults)
{
    struct Case {
        const char* What;
        const char* Program;
        const char* Directory;
        HINSTANCE Result;
    };
    const Case Cases[] = {
        {"no such program", "velmorin-no-such-opener", ".", SE_ERR_NOASSOC},
        {"no such folder", "C:\\opener", "C:\\NOFOLDER", SE_ERR_PNF},
    };
    for (const Case& C : Cases) {
        TScopedShellOpener Opener(
            [&C](const TShellRequest& Request) { return OpenWithHostProgram(Request, C.Program); });
        EXPECT_EQ(ShellExecuteA(0, "open", "http://www.quenmark.example/", nullptr, C.Directory, SW_SHOWNORMAL), C.Result)
            << C.What;
    }
}

// An existing file, named by full or relative path, gets a 32-pixel-wide icon at index 0, with a
// new handle per call; a missing file gets 0.
TEST_F(Shell, AFileThatExistsShowsTheApplicationIcon)
{
    WORD Index = 7;
    const HICON Icon = ExtractAssociatedIconA(0, "C:\\WINDOWS\\readme.txt", &Index);
    ASSERT_NE(Icon, 0u);
    EXPECT_EQ(Index, 0);
    const detail::TIconImage* Image = detail::FindIcon(Icon);
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->colour.Width(), 32);
    EXPECT_NE(Icon, ExtractAssociatedIconA(0, "readme.txt", nullptr)) << "each call gives a new icon";
    EXPECT_TRUE(DestroyIcon(Icon));
    EXPECT_EQ(ExtractAssociatedIconA(0, "C:\\missing.exe", &Index), 0u);
}

} // namespace
