// Windows seen from another process: a probe process (this test program
// started again with VELMORIN_WINDOW_PROBE set) keeps a window open; the test
// finds it, posts to it, shows it, and sees it vanish when the probe is killed.
#include "tests/support/WindowTestSupport.h"

#include "platform/win/kernel/MachineFolder.h"
#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn is handed this process's environment, so the probe sees kProbeVariable, which is set
// just before the spawn.
extern char** environ;

namespace {

// Its presence in the environment is what turns a started copy of this program into the probe.
constexpr const char* kProbeVariable = "VELMORIN_WINDOW_PROBE";
constexpr const char* kProbeClass = "TWindowProbe";
constexpr UINT kAsk = WM_USER + 1;    // wParam: the asker's window, lParam: a number
constexpr UINT kAnswer = WM_USER + 2; // lParam: twice the number
constexpr UINT kCall = WM_USER + 4;   // broadcast; wParam: the caller's window
constexpr UINT kHere = WM_USER + 5;
constexpr UINT kRecord = WM_USER + 6; // lParam: a record whose first byte the probe answers with kHere

// The probe's window procedure answers kAsk with twice lParam, kCall with kHere, and kRecord with
// kHere carrying the record's first byte, each posted to the window named in wParam. Every message
// still goes on to DefWindowProcA.
LRESULT ProbeProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kAsk)
        PostMessageA(HWND(wParam), kAnswer, 0, lParam * 2);
    if (message == kCall)
        PostMessageA(HWND(wParam), kHere, 0, 0);
    // The pointer is taken for every message, but it is read only for kRecord with a non-null
    // record.
    if (const uint8_t* record = PointerFromParam<const uint8_t>(lParam); message == kRecord && record)
        PostMessageA(HWND(wParam), kHere, 0, record[0]);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The probe runs before the test program's main and never returns.
[[maybe_unused]] const bool probeRan = [] {
    // In the test process the variable is unset, so this returns false and the tests run as usual.
    if (!std::getenv(kProbeVariable))
        return false;
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &ProbeProcedure;
    windowClass.lpszClassName = kProbeClass;
    RegisterClassA(&windowClass);
    // The window is created without WS_VISIBLE, which the test relies on when it finds the window
    // hidden. The loop ends only when GetMessageA returns zero.
    CreateWindowExA(0, kProbeClass, "Probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0))
        DispatchMessageA(&msg);
    // std::_Exit ends the probe without returning to main or running exit handlers.
    std::_Exit(0);
}();

class CrossProcessTest : public WindowTest {
protected:
    CrossProcessTest() { InstallClock(nullptr); } // real waits for a real process

    ~CrossProcessTest() override
    {
        // The probe is killed and reaped, whether or not the test already killed it, so no process
        // or window outlives the test.
        if (probe > 0) {
            kill(probe, SIGKILL);
            waitpid(probe, nullptr, 0);
        }
    }

    void StartProbe()
    {
        // The variable is set only around the spawn, so the test process's own environment is left
        // as it was.
        setenv(kProbeVariable, "1", 1);
        char name[] = "window-probe";
        char* arguments[] = {name, nullptr};
        // /proc/self/exe names the running executable, so the probe is this same test program.
        ASSERT_EQ(posix_spawn(&probe, "/proc/self/exe", nullptr, nullptr, arguments, environ), 0);
        unsetenv(kProbeVariable);
    }

    // Runs the loop until the condition holds; false after ten seconds.
    bool RunUntil(const std::function<bool()>& condition)
    {
        // 2000 rounds with a 5 ms sleep after each give the ten seconds. The condition is checked
        // after each pump, so a condition that already holds returns after one pump.
        for (int round = 0; round < 2000; ++round) {
            PumpQueued();
            if (condition())
                return true;
            Sleep(5);
        }
        return false;
    }

    bool Received(HWND hwnd, UINT message, LPARAM lParam)
    {
        // A match needs the same window, message and lParam; wParam is not compared.
        for (const LoggedMessage& entry : log)
            if (entry.hwnd == hwnd && entry.message == message && entry.lParam == lParam)
                return true;
        return false;
    }

    pid_t probe = 0;
};

TEST_F(CrossProcessTest, AnotherProcessFindsPostsToShowsAndLosesAWindow)
{
    HWND mine = CreateTopLevel(WS_POPUP);
    StartProbe();
    HWND found = 0;
    // Class names match without regard to case. The probe's window may take a while to appear,
    // hence the wait.
    ASSERT_TRUE(RunUntil([&] { return (found = FindWindowA("twindowprobe", nullptr)) != 0; }));
    EXPECT_TRUE(IsWindow(found));
    DWORD pid = 0;
    // Both the return value and the out parameter give the probe's process id.
    EXPECT_EQ(GetWindowThreadProcessId(found, &pid), DWORD(probe));
    EXPECT_EQ(pid, DWORD(probe));
    char text[32];
    // "TWindowProbe" is 12 characters and "Probe" is 5; the counts exclude the terminating zero.
    EXPECT_EQ(GetClassNameA(found, text, sizeof text), 12);
    EXPECT_STREQ(text, kProbeClass);
    EXPECT_EQ(GetWindowTextA(found, text, sizeof text), 5);
    EXPECT_STREQ(text, "Probe");
    EXPECT_EQ(GetWindowTextLengthA(found), 5);
    // Titles also match without regard to case.
    EXPECT_EQ(FindWindowA(nullptr, "probe"), found);

    // 21 goes to the probe, which posts back 2 x 21 = 42 to mine.
    EXPECT_TRUE(PostMessageA(found, kAsk, mine, 21));
    EXPECT_TRUE(RunUntil([&] { return Received(mine, kAnswer, 42); }));
    EXPECT_TRUE(PostMessageA(HWND_BROADCAST, kCall, mine, 0));
    EXPECT_TRUE(RunUntil([&] { return Received(mine, kHere, 0); })) << "broadcasts reach other processes";
    EXPECT_TRUE(Received(mine, kCall, LPARAM(0))) << "and this one's own windows";
    const uint8_t record[] = {7, 8, 9};
    std::vector<uint8_t> seen;
    // The hook copies the three record bytes when kRecord arrives at this process's window and
    // returns nullopt for every message.
    react = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == kRecord)
            seen.assign(PointerFromParam<const uint8_t>(lParam), PointerFromParam<const uint8_t>(lParam) + 3);
        return std::nullopt;
    };
    // Windows in this process get the record during the call, so seen is filled when it returns.
    // The probe answers with kHere carrying the first byte, 7.
    EXPECT_TRUE(BroadcastRecordMessage(kRecord, mine, record));
    EXPECT_EQ(seen, (std::vector<uint8_t>{7, 8, 9})) << "this process's windows get it at once";
    EXPECT_TRUE(RunUntil([&] { return Received(mine, kHere, 7); })) << "another process reads the record";

    EXPECT_FALSE(IsWindowVisible(found));
    // ShowWindow returns the previous visibility, false here. The window becomes visible only once
    // the probe's own loop has handled the request.
    EXPECT_FALSE(ShowWindow(found, SW_SHOWNORMAL));
    EXPECT_TRUE(RunUntil([&] { return IsWindowVisible(found) != FALSE; }));
    // The window goes to (-30, 40) at 250 x 90, so its rect ends at -30 + 250 = 220 and 40 + 90 =
    // 130.
    EXPECT_TRUE(SetWindowPos(found, 0, -30, 40, 250, 90, SWP_NOZORDER | SWP_NOACTIVATE));
    RECT bounds{};
    EXPECT_TRUE(RunUntil([&] {
        return GetWindowRect(found, &bounds) && bounds.left == -30 && bounds.top == 40 && bounds.right == 220 &&
            bounds.bottom == 130;
    })) << "its own loop placed it, and its bounds are published";
    EXPECT_TRUE(SetForegroundWindow(found));
    bool listed = false;
    // The callback returns TRUE to keep the enumeration going through every listed window, the
    // other process's included.
    EnumWindows(
        [&](HWND hwnd, LPARAM) {
            listed = listed || hwnd == found;
            return TRUE;
        },
        0);
    EXPECT_TRUE(listed);

    ASSERT_EQ(kill(probe, SIGKILL), 0);
    // Once the probe is dead its window stops existing: IsWindow turns false, posting to it fails
    // and the class can no longer be found.
    EXPECT_TRUE(RunUntil([&] { return !IsWindow(found); })) << "a killed process's window is gone";
    EXPECT_FALSE(PostMessageA(found, kAsk, mine, 1));
    EXPECT_EQ(FindWindowA(kProbeClass, nullptr), 0u);

    // An entry half written by a process killed before its rename goes; one
    // that a live process is writing stays.
    const std::filesystem::path folder = RunPath(MachineFolder(), kRunWindows);
    // Each entry name carries a writer's process id before ".tmp": one uses the killed probe's id,
    // the other this process's.
    const auto killedWriters = folder / ("00020010." + std::to_string(probe) + ".tmp");
    const auto liveWriters = folder / ("00020011." + std::to_string(getpid()) + ".tmp");
    for (const auto& entry : {killedWriters, liveWriters})
        std::ofstream(entry) << "half";
    // A FindWindowA scan removes the dead writer's leftover and keeps the live writer's file,
    // which the test then removes itself.
    EXPECT_EQ(FindWindowA(kProbeClass, nullptr), 0u);
    EXPECT_FALSE(std::filesystem::exists(killedWriters));
    EXPECT_TRUE(std::filesystem::exists(liveWriters));
    std::filesystem::remove(liveWriters);
}

TEST(WindowRegisterEntry, EntriesReadBackAndMalformedOnesAreRefused)
{
    // A value is set for each part of an entry, including a negative left edge, to check that
    // formatting then parsing gives the same values back.
    detail::RegisteredWindow window{0x20010,
                                    4242,
                                    987654,
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    WS_EX_TOPMOST,
                                    0x20001,
                                    "TCDMainFrm",
                                    "Velmorin",
                                    RECT{-8, 20, 400, 300}};
    std::string text = detail::FormatWindowEntry(window);
    std::optional<detail::RegisteredWindow> back = detail::ParseWindowEntry(window.hwnd, text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pid, window.pid);
    EXPECT_EQ(back->startTime, window.startTime);
    EXPECT_EQ(back->style, window.style);
    EXPECT_EQ(back->exStyle, window.exStyle);
    EXPECT_EQ(back->owner, window.owner);
    EXPECT_EQ(back->className, window.className);
    EXPECT_EQ(back->title, window.title);
    EXPECT_EQ(back->rect.left, -8);
    EXPECT_EQ(back->rect.bottom, 300);
    // Apart from the empty text, each is the same five-line layout with one change, such as a
    // missing final newline, a word or a zero where a number goes, a missing field or line, an
    // extra line, or a number too large for its field. Each must be refused.
    for (const char* bad :
         {"", "12 34\n1 2 3\n0 0 1 1\nA\nB", "x 34\n1 2 3\n0 0 1 1\nA\nB\n", "12\n1 2 3\n0 0 1 1\nA\nB\n",
          "0 34\n1 2 3\n0 0 1 1\nA\nB\n", "12 34\n1 2 99999999999\n0 0 1 1\nA\nB\n", "12 34\n1 2 3\n0 0 1 1\nA\nB\nC\n",
          "12 34\n1 2 3\nA\nB\n", "12 34\n1 2 3\n0 0 1 99999999999\nA\nB\n"})
        EXPECT_FALSE(detail::ParseWindowEntry(1, bad)) << bad;
}

TEST(RemotePlacementPacket, APlacementTravelsWithinSixteenSignedBitsAPart)
{
    const struct {
        detail::RemotePlacement sent;
        detail::RemotePlacement arrived;
    } cases[] = {
        {{10, 20, 300, 120, SWP_NOZORDER}, {10, 20, 300, 120, SWP_NOZORDER}},
        {{-40, -1, 0, 1, SWP_NOSIZE}, {-40, -1, 0, 1, SWP_NOSIZE}},
        {{100000, -100000, 70000, 5, 0}, {32767, -32768, 32767, 5, 0}},
    };
    // Parts outside the 16-bit signed range are clamped: 100000 and 70000 arrive as 32767, and
    // -100000 as -32768. In-range values and the flags pass unchanged.
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = detail::EncodePacket(detail::PackPlacement(0x20010, c.sent));
        const std::optional<detail::RemotePacket> packet = detail::DecodePacket(bytes);
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->request, detail::RemoteRequest::Place);
        EXPECT_EQ(packet->hwnd, 0x20010u);
        const detail::RemotePlacement got = detail::UnpackPlacement(*packet);
        EXPECT_EQ(got.x, c.arrived.x);
        EXPECT_EQ(got.y, c.arrived.y);
        EXPECT_EQ(got.cx, c.arrived.cx);
        EXPECT_EQ(got.cy, c.arrived.cy);
        EXPECT_EQ(got.flags, c.arrived.flags);
    }
}

} // namespace
