#include "player/OnePerDrive.h"

#include "platform/win/LastError.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Mutex.h"
#include "platform/win/WindowPlacement.h"
#include "platform/win/Window.h"
#include "platform/win/MachineSettings.h"
#include "platform/win/ShowCommands.h"
#include "player/Cdmain.h"
#include "player/Globalv.h"
#include "player/Win95.h"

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
