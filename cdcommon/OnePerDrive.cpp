#include "cdcommon/OnePerDrive.h"

#include "cdcommon/Globalv.h"
#include "cdcommon/Win95.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/MachineSettings.h"
#include "platform/win/kernel/Mutex.h"
#include "platform/win/kernel/ShowCommands.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"

bool MayStartInstance()
{
    // The handle is never closed: the mutex shows this instance to later
    // ones for as long as it runs.
    CreateMutexA(nullptr, FALSE, InstanceMutexName);
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return true;
    for (char Letter = 'A'; Letter <= 'Z'; ++Letter)
        if (DriveTypeOf(Letter) == DRIVE_CDROM && !DriveInUse(Letter))
            return true;
    return false;
}

bool RestoreRunningInstance()
{
    const HWND Running = FindWindowA(MainWindowClassName, nullptr);
    if (!Running)
        return false;
    ShowWindow(Running, SW_SHOWNORMAL);
    PostMessageA(Running, WM_RESTOREINSTANCE, 0, 0);
    return true;
}
