/*
 * Tests the rule that starts at most one instance of the program per CD drive. When the instance
 * mutex is absent the program always starts. Otherwise it starts only if some CD drive in
 * Velmorin.ini's "Instance" section lacks a live window handle. Restoring the running instance
 * shows its window and posts WM_RESTOREINSTANCE to it. A hidden window of the main window's class
 * stands in for that instance, and its window procedure records the message in a global vector.
 */
#include "cdcommon/OnePerDrive.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/Mutex.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowClass.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shared by every test. The fake window's constructor clears it, so messages from earlier tests do
// not count.
std::vector<UINT> Received;

LRESULT RecordingProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // Only the exact message with both parameters zero is recorded. Anything else goes to the
    // default procedure only.
    if (Msg == WM_RESTOREINSTANCE && WParam == 0 && LParam == 0)
        Received.push_back(Msg);
    return DefWindowProcA(Window, Msg, WParam, LParam);
}

// A hidden window of the main window's class standing for a running
// instance. The class is the test's own while it lives.
class TRunningMainWindow {
public:
    TRunningMainWindow()
    {
        // Any earlier registration of the class is removed first, so the name resolves to
        // RecordingProc for this test.
        UnregisterClassA(MainWindowClassName, 0);
        WNDCLASSA Class;
        Class.lpfnWndProc = RecordingProc;
        Class.lpszClassName = MainWindowClassName;
        RegisterClassA(&Class);
        // Without WS_VISIBLE the window starts hidden, which the restore test relies on.
        Handle = CreateWindowExA(0, MainWindowClassName, "Velmorin", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0,
                                 nullptr);
        Received.clear();
    }
    ~TRunningMainWindow()
    {
        DestroyWindow(Handle);
        UnregisterClassA(MainWindowClassName, 0);
    }
    HWND Handle;
};

void HoldDrive(char Letter, HWND Window)
{
    TIniFile Ini(kVelmorinIni);
    // The handle is stored as an integer under the drive letter with a colon, for example "D:", in
    // the "Instance" section.
    Ini.WriteInteger("Instance", std::string(1, Letter) + ":", static_cast<int32_t>(Window));
}

class OnePerDriveTest : public ::testing::Test {
protected:
    // Another instance runs: the mutex exists.
    void OtherInstanceRuns() { otherMutex = CreateMutexA(nullptr, FALSE, InstanceMutexName); }
    ~OnePerDriveTest() override
    {
        if (otherMutex)
            CloseHandle(otherMutex);
    }

    // Members are destroyed in reverse order, so the window and the application scope go before
    // the machine they use.
    TTemporaryMachine machine{"[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nE=cdrom\r\nZ=fixed,/\r\n"};
    TApplicationScope scope;
    TRunningMainWindow running;
    HANDLE otherMutex = 0;
};

TEST_F(OnePerDriveTest, FirstInstanceStartsWithoutTestingDrives)
{
    HoldDrive('D', running.Handle);
    HoldDrive('E', running.Handle);
    // Both drives are held by a live window, yet with no mutex the first instance starts at once.
    EXPECT_TRUE(MayStartInstance());
}

TEST_F(OnePerDriveTest, LaterInstanceStartsWhileADriveIsFree)
{
    HWND Stale = 0;
    {
        // The form is destroyed at the end of the block, leaving a handle that no longer names a
        // window.
        TForm Gone(nullptr);
        Stale = Gone.Handle();
    }
    struct Case {
        const char* What;
        HWND D, E;
        bool Starts;
    };
    const Case Cases[] = {
        {"E free", running.Handle, 0, true},
        {"D held by a window that is gone", Stale, running.Handle, true},
        {"every drive held", running.Handle, running.Handle, false},
    };
    OtherInstanceRuns();
    for (const Case& C : Cases) {
        HoldDrive('D', C.D);
        HoldDrive('E', C.E);
        EXPECT_EQ(MayStartInstance(), C.Starts) << C.What;
    }
}

TEST_F(OnePerDriveTest, RunningWindowIsShownAndAskedToRestore)
{
    ASSERT_FALSE(IsWindowVisible(running.Handle));
    EXPECT_TRUE(RestoreRunningInstance());
    EXPECT_TRUE(IsWindowVisible(running.Handle));
    // The restore request is posted, not sent, so it reaches the procedure only once the queue is
    // pumped.
    Application->ProcessMessages();
    EXPECT_EQ(Received, std::vector<UINT>{WM_RESTOREINSTANCE});
}

} // namespace
