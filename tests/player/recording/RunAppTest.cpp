/*
 * Tests for TRunApp, which starts a program, records how it ended and looks for its window, and
 * for ProcessSnapshotProblem. The fixture copies a fake converter into a folder whose path
 * contains a blank and creates C:\Out. TFakeDesktop supplies the windows that TRunApp searches.
 * Its BeforeListing hook lets a test add a window at the moment of listing, so a window can appear
 * only after the process id is known. RunToEnd sets the command line, starts the program and waits
 * for it to end before Outcome is read.
 */
#include "player/recording/RunApp.h"
#include "player/recording/myTLHelp32.h"

#include "platform/rtl/HostPath.h"
#include "tests/player/recording/FakeDesktop.h"
#include "tests/support/FormTestSupport.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class Runner : public FormTest {
protected:
    Runner()
    {
        fs::create_directories(machine.DriveC() / "Program Files/Fake Tools");
        fs::create_directories(machine.DriveC() / "Out");
        fs::copy_file(VELMORIN_FAKE_CONVERTER, machine.DriveC() / "Program Files/Fake Tools/fake conv");
    }

    // Waits at most 10000 ms for the process; it returns only whether the start succeeded, and the
    // test reads the exit status from Outcome afterwards.
    bool RunToEnd(const std::string& Parameters)
    {
        runApp.SetCommandLine(Parameters);
        const bool started = runApp.Run();
        if (started)
            WaitForSingleObject(runApp.ProcessHandle(), 10000);
        return started;
    }

    TFakeDesktop desktop;
    TRunApp runApp{nullptr};
};

TEST_F(Runner, StartsAProgramWithABlankInItsPathInTheChosenFolder)
{
    runApp.SetExecutable("C:\\Program Files\\Fake Tools\\fake conv");
    runApp.SetDefaultDir("C:\\Out");
    // The fake converter creates the file named by --out in its current folder and exits with the
    // code given by --exit.
    ASSERT_TRUE(RunToEnd("--out made.wav --exit 4"));
    EXPECT_TRUE(fs::exists(machine.DriveC() / "Out/made.wav")) << "the current folder is DefaultDir";
    EXPECT_EQ(runApp.Outcome().status, TProcessStatus::Exited);
    EXPECT_EQ(runApp.Outcome().exitCode, 4u);
    EXPECT_EQ(runApp.AppWindow(), 0u) << "a console program shows no window, and still started";

    runApp.SetDefaultDir("");
    ASSERT_TRUE(RunToEnd("--out beside.wav"));
    EXPECT_TRUE(fs::exists(machine.DriveC() / "Program Files/Fake Tools/beside.wav"))
        << "without DefaultDir the program runs in its own folder";
}

TEST_F(Runner, FindsTheProgramsOwnWindowByItsProcess)
{
    // Window 5 belongs to process 1, so it must be skipped as not the started program's window.
    desktop.Add(5, 1, "Someone else's");
    desktop.BeforeListing = [this] {
        // The size check adds the program's window only once, on the first listing after the
        // process id exists.
        if (desktop.windows.size() == 1 && runApp.ProcessId())
            desktop.Add(77, runApp.ProcessId(), "Ripper");
    };
    runApp.SetExecutable("C:\\Program Files\\Fake Tools\\fake conv");
    ASSERT_TRUE(RunToEnd(""));
    EXPECT_EQ(runApp.AppWindow(), 77u);
}

TEST_F(Runner, AWindowThatComesLaterIsFoundWithinTwoSecondsOfTheStart)
{
    runApp.SetExecutable("C:\\Program Files\\Fake Tools\\fake conv");
    // The window appears at the second listing, after Run has already returned without it. After
    // 1500 ms on the fake clock the search is still within two seconds of the start and finds
    // window 88; after 2500 ms it has given up and reports 0.
    for (const uint64_t later : {1500u, 2500u}) {
        // Clears the previous round's window so it cannot be found again.
        desktop.windows.clear();
        int listings = 0;
        desktop.BeforeListing = [&] {
            if (++listings == 2)
                desktop.Add(88, runApp.ProcessId(), "Late");
        };
        ASSERT_TRUE(RunToEnd(""));
        EXPECT_EQ(runApp.AppWindow(), 0u) << "the start does not wait for a window";
        clock.Advance(later);
        runApp.LookForAppWindow();
        EXPECT_EQ(runApp.AppWindow(), later <= 2000 ? 88u : 0u) << later;
    }
}

// A successful run leaves a handle behind; a failed start must reset the handle, process id,
// window and outcome rather than keep the old program's values.
TEST_F(Runner, AFailedStartForgetsTheLastProgram)
{
    runApp.SetExecutable("C:\\Program Files\\Fake Tools\\fake conv");
    ASSERT_TRUE(RunToEnd(""));
    ASSERT_NE(runApp.ProcessHandle(), 0u);
    runApp.SetExecutable("C:\\Program Files\\Fake Tools\\missing");
    EXPECT_FALSE(runApp.Run());
    EXPECT_EQ(runApp.ProcessHandle(), 0u);
    EXPECT_EQ(runApp.ProcessId(), 0u);
    EXPECT_EQ(runApp.AppWindow(), 0u);
    EXPECT_EQ(runApp.Outcome().status, TProcessStatus::Unknown);
}

// Only a readable process folder gives an empty result. A missing folder gives a message naming
// the folder and the program to be terminated, and an existing but empty folder is also rejected.
TEST(ProcessSnapshotCheck, NeedsAReadableProcFolder)
{
    EXPECT_EQ(ProcessSnapshotProblem("/proc", "C:\\VELMORIN\\VELMORIN32.EXE"), "");
    EXPECT_EQ(ProcessSnapshotProblem("/no/such/proc", "C:\\VELMORIN\\VELMORIN32.EXE"),
              "Could not load the dynamic link library /no/such/proc.\r\nC:\\VELMORIN\\VELMORIN32.EXE will be "
              "terminated!");
    // The process id in the name keeps concurrent test runs from sharing the folder.
    const fs::path empty = fs::temp_directory_path() / ("empty-proc-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    EXPECT_NE(ProcessSnapshotProblem(empty.string(), "x"), "") << "a folder that is not the process folder";
    fs::remove_all(empty);
}

} // namespace
