// velmachine's disc commands, run as another process: a window here hears of
// every disc they insert or eject.
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/kernel/DiscImage.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/DeviceChange.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowClass.h"
#include "platform/win/user/WindowStyles.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/support/Velmachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// One media broadcast: event is the WM_DEVICECHANGE wParam, and unitMask has one bit per drive
// letter, bit 0 for A:, so D: is bit 3.
struct TMediaChange {
    WPARAM event;
    DWORD unitMask;
};

// A global because the window procedure has no other way to reach the fixture; the fixture's
// constructor clears it so each test starts empty.
std::vector<TMediaChange> changes;

LRESULT ListeningProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Records only volume broadcasts flagged as media changes; every message still goes on to
    // DefWindowProcA.
    if (message == WM_DEVICECHANGE)
        if (const auto* volume = PointerFromParam<DEV_BROADCAST_VOLUME>(lParam))
            if (volume->dbcv_flags == DBTF_MEDIA && volume->dbcv_devicetype == DBT_DEVTYP_VOLUME)
                changes.push_back({wParam, volume->dbcv_unitmask});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class DiscCommands : public ::testing::Test {
protected:
    DiscCommands()
    {
        WNDCLASSA windowClass;
        windowClass.lpfnWndProc = &ListeningProcedure;
        windowClass.lpszClassName = "TMediaListener";
        RegisterClassA(&windowClass);
        // A real top-level window, so broadcasts sent by velmachine from another process reach
        // this one.
        window = CreateWindowExA(0, "TMediaListener", "Listener", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
        changes.clear();
    }
    ~DiscCommands() override
    {
        // The window goes before its class, since a class can't be unregistered while a window of
        // it exists.
        DestroyWindow(window);
        UnregisterClassA("TMediaListener", 0);
    }

    // Pumps messages until `count` media changes arrived; false after ten seconds.
    static bool WaitForChanges(size_t count)
    {
        // Sleeps only while changes are still missing, so it returns as soon as enough have
        // arrived.
        for (int round = 0; round < 2000 && changes.size() < count; ++round) {
            MSG msg;
            while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            if (changes.size() < count)
                Sleep(5);
        }
        return changes.size() >= count;
    }

    // Declared before window, so the temporary machine exists before the class is registered and
    // outlives the destructor body.
    TTemporaryMachine machine;
    HWND window = 0;
};

} // namespace

TEST_F(DiscCommands, InsertAndEjectReachTheWindowsOfOtherProcesses)
{
    // The demo command inserts the demo disc into D: and leaves its sheet in discs/demo.cue.
    ASSERT_EQ(RunVelmachine("demo"), 0u);
    ASSERT_TRUE(WaitForChanges(1));
    EXPECT_EQ(changes[0].event, DBT_DEVICEARRIVAL);
    EXPECT_EQ(changes[0].unitMask, 1u << 3) << "D:, the first CD-ROM drive";
    const fs::path demo = machine.Folder() / "discs" / "demo.cue";
    const TDiscToc toc = LoadDiscImage(demo).toc;
    ASSERT_EQ(toc.TrackCount(), 4);
    // Each track length is a whole number of seconds, counted in frames at kFramesPerSecond.
    for (const auto& [track, seconds] : {std::pair{1, 8u}, {2, 6u}, {3, 10u}, {4, 7u}})
        EXPECT_EQ(toc.TrackLength(track), seconds * kFramesPerSecond) << "track " << track << ", whole seconds";
    char label[32];
    ASSERT_TRUE(GetVolumeInformationA("D:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "Audio CD");

    ASSERT_EQ(RunVelmachine("eject D:"), 0u);
    // changes keeps growing, so each step waits for one more entry and checks the newest.
    ASSERT_TRUE(WaitForChanges(2));
    EXPECT_EQ(changes[1].event, DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(changes[1].unitMask, 1u << 3);
    EXPECT_FALSE(GetVolumeInformationA("D:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));

    ASSERT_EQ(RunVelmachine("insert D: \"" + demo.string() + "\""), 0u);
    ASSERT_TRUE(WaitForChanges(3));
    EXPECT_EQ(changes[2].event, DBT_DEVICEARRIVAL);
}

TEST_F(DiscCommands, ABadImageOrDriveIsRefusedAndChangesNothing)
{
    const fs::path bad = machine.Folder() / "bad.cue";
    std::ofstream(bad, std::ios::binary) << "FILE \"bad.bin\" BINARY\nTRACK 01 AUDIO\n";
    // 2352 bytes is one raw CD sector, so the data file holds ten sectors; the sheet is still
    // refused.
    std::ofstream(machine.Folder() / "bad.bin", std::ios::binary) << std::string(2352 * 10, '\0');
    // machine.ini as it was, byte for byte, before the refused commands; it is compared
    // afterwards.
    const std::string before = [&] {
        std::ifstream in(machine.Folder() / "machine.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // A sheet that is refused, a drive that is not the CD-ROM drive, and a missing file each end
    // with exit code 1.
    EXPECT_EQ(RunVelmachine("insert D: \"" + bad.string() + "\""), 1u);
    EXPECT_EQ(RunVelmachine("insert C: \"" + bad.string() + "\""), 1u);
    EXPECT_EQ(RunVelmachine("insert D: \"" + (machine.Folder() / "none.cue").string() + "\""), 1u);
    std::ifstream in(machine.Folder() / "machine.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

namespace {

struct TSaid {
    std::string text;
    // Stays -1 when popen fails or the program didn't exit normally.
    int exitCode = -1;
};

// velmachine run through the shell with the environment given before it:
// what it said on stderr and its exit code.
TSaid VelmachineSays(const std::string& environment, const std::string& arguments)
{
    // Redirections apply left to right: stderr first joins the pipe, then stdout goes to
    // /dev/null, so only stderr is read. The environment text prefixes the command and sets
    // variables for that run only.
    const std::string command = environment + " \"" VELMORIN_BINARY_DIR "/tools/velmachine/velmachine\" " + arguments +
        " 2>&1 >/dev/null";
    TSaid said;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return said;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        said.text.append(buffer, read);
    const int status = pclose(pipe);
    said.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return said;
}

} // namespace

// What is no disc image is refused with one line that names the file and
// the reason; a bad line of a sheet shows escaped and cut.
TEST_F(DiscCommands, ARefusedMediumOrMachineIsOneLineWithTheReason)
{
    const fs::path folder = machine.Folder();
    std::ofstream(folder / "cover.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0" << std::string(100, 'j');
    // 100 KiB, over the 65536-byte limit the message names.
    std::ofstream(folder / "garbage.cue", std::ios::binary) << std::string(100 * 1024, '\x9B');
    // The second line holds 15 characters of escape text and 20480 x's; the message shows it
    // escaped and cut after 40 characters, the 15 plus 25 x's, then "...".
    std::ofstream(folder / "escapes.cue", std::ios::binary)
        << "FILE \"a.bin\" BINARY\n\x1B]0;owned\x07\x1B[31m" << std::string(20 * 1024, 'x') << "\n";
    std::ofstream(folder / "not-a-folder") << "a file";
    // A path below a regular file can't become a folder, which the system reports as "Not a
    // directory".
    const std::string unusable = (folder / "not-a-folder" / "machine").string();
    // Each case gives an environment prefix, the arguments, and the single line expected after
    // "velmachine: ".
    const struct {
        std::string environment;
        std::string arguments;
        std::string line;
    } cases[] = {
        {"", "insert D: \"" + (folder / "cover.jpg").string() + "\"",
         (folder / "cover.jpg").string() + ": not a disc image (.cue), a CD-ROM device or a folder"},
        {"", "insert D: \"" + (folder / "garbage.cue").string() + "\"",
         (folder / "garbage.cue").string() + ": is no CUE sheet: longer than 65536 bytes"},
        {"", "insert D: \"" + (folder / "escapes.cue").string() + "\"",
         (folder / "escapes.cue").string() + ": CUE sheet, line 2: \"\\x1B]0;owned\\x07\\x1B[31m" +
             std::string(25, 'x') + "\"... is not supported"},
        {"VELMORIN_MACHINE=\"" + unusable + "\"", "drives",
         "the machine folder \"" + unusable + "\" can't be used: Not a directory"},
    };
    for (const auto& c : cases) {
        const TSaid said = VelmachineSays(c.environment, c.arguments);
        EXPECT_EQ(said.text, "velmachine: " + c.line + "\n") << c.arguments;
        EXPECT_EQ(said.exitCode, 1) << c.arguments;
    }
}

TEST_F(DiscCommands, AMachineIniThatCantBeWrittenIsReportedWithTheReason)
{
    const fs::path image = MakeDiscImage(machine.Folder() / "discs", {300, 450, 900});
    // Removing every write bit makes the insert fail when it writes machine.ini.
    fs::permissions(machine.Folder() / "machine.ini",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    const TSaid said = VelmachineSays("", "insert D: \"" + image.string() + "\"");
    EXPECT_EQ(said.text, "velmachine: machine.ini can't be written: access is denied\n");
    EXPECT_EQ(said.exitCode, 1);
}
