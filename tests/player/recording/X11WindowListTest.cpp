// The window list on an X desktop (Xvfb): a program's window is found by its
// process, a console program has none, it docks where it is told and a close
// request reaches it.
#include "player/recording/FindWin.h"

#include "platform/win/kernel/Process.h"
#include "tests/support/FormTestSupport.h"
#include "tests/support/x11/XvfbServer.h"

#include <filesystem>

namespace {

// Owns a virtual X server, the window list under test and every process started, which the
// destructor ends.
class X11WindowList : public FormTest {
protected:
    // Starts the command line with DISPLAY naming the virtual server.
    PROCESS_INFORMATION Start(std::string Line)
    {
        // Builds an environment block of NUL-separated entries closed by an extra NUL, holding
        // only DISPLAY and PATH.
        std::string Environment = "DISPLAY=" + server.Name();
        Environment += '\0';
        Environment += "PATH=/usr/bin:/bin";
        Environment += '\0';
        Environment += '\0';
        STARTUPINFOA Startup;
        PROCESS_INFORMATION Started;
        EXPECT_TRUE(CreateProcessA(nullptr, Line.data(), nullptr, nullptr, FALSE, 0, Environment.data(), nullptr,
                                   &Startup, &Started));
        // Recorded before any check uses it, so the destructor ends the process even when the test
        // fails early.
        started.push_back(Started);
        return Started;
    }

    // The list's window of the process, looked for until Limit ms passed.
    HWND WindowOf(DWORD ProcessId, int Limit)
    {
        // Polls every 50 ms; a Limit of 0 means a single look without waiting.
        for (int Waited = 0;; Waited += 50) {
            list.Refresh();
            if (const HWND Found = FindProcessWindow(ProcessId, list); Found || Waited >= Limit)
                return Found;
            // Waiting on the most recently started process doubles as a 50 ms pause that ends
            // early if that process exits.
            WaitForSingleObject(started.back().hProcess, 50);
        }
    }

    ~X11WindowList() override
    {
        // Clears the desktop source first, because the object set by the test lived only in the
        // test body.
        SetDesktopWindows(nullptr);
        for (const PROCESS_INFORMATION& Started : started) {
            TerminateProcess(Started.hProcess, 1);
            // Each process is killed and waited for, up to five seconds, before its handles are
            // closed.
            WaitForSingleObject(Started.hProcess, 5000);
            CloseHandle(Started.hThread);
            CloseHandle(Started.hProcess);
        }
    }

    TXvfbServer server{640, 480};
    TWinList list{nullptr};
    std::vector<PROCESS_INFORMATION> started;
};

TEST_F(X11WindowList, FindsAWindowedProgramByItsProcessAndClosesIt)
{
    REQUIRE_TOOL(TXvfbServer::Installed(), "Xvfb");
    REQUIRE_TOOL(std::filesystem::exists("/usr/bin/xmessage"), "xmessage");
    ASSERT_FALSE(server.Name().empty());
    std::optional<TX11Desktop> desktop = TX11Desktop::Open(server.Name());
    ASSERT_TRUE(desktop);
    TX11DesktopWindows source(std::move(*desktop));
    // From here on the window list reads its windows from this X desktop.
    SetDesktopWindows(&source);

    const PROCESS_INFORMATION console = Start(std::string(VELMORIN_FAKE_CONVERTER) + " --delay 10000");
    const PROCESS_INFORMATION windowed = Start("/usr/bin/xmessage -title Velmorin-Test Hello");
    const HWND window = WindowOf(windowed.dwProcessId, 5000);
    ASSERT_NE(window, 0u) << "xmessage's window by its process";
    EXPECT_TRUE(source.IsLive(window));
    const int32_t Index = list.WindowList()->IndexOf("Velmorin-Test");
    ASSERT_GE(Index, 0);
    EXPECT_EQ(list.ProcessId(Index), windowed.dwProcessId);
    EXPECT_EQ(WindowOf(console.dwProcessId, 0), 0u) << "a console program shows no window";

    source.Dock(window, 10, 300, 250);
    // The geometry is read back through a second connection, as any other client of the server
    // would see it.
    const auto geometry = TX11Desktop::Open(server.Name())->Geometry(window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ((*geometry)[0], 10);
    EXPECT_EQ((*geometry)[1], 300);
    EXPECT_EQ((*geometry)[2], 250) << "docked below a job window, as wide";

    // A close request rather than a kill, so the process ending shows the window accepted it.
    source.AskToClose(window);
    EXPECT_EQ(WaitForSingleObject(windowed.hProcess, 5000), WAIT_OBJECT_0) << "xmessage takes the close request";
}

} // namespace
