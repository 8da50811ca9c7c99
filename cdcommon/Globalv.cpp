/*
 * Globals shared by the player's programs. ProgramVersion is filled once per process by
 * InitializeGlobalv, which also installs the hand cursor. TempPath is filled lazily by
 * TempFolderPath. DriveInUse reads the per-drive instance handle from "Velmorin.ini" and tests
 * whether that window still exists.
 */
#include "cdcommon/Globalv.h"

#include "cdcommon/Misc.h"
#include "cdcommon/VelmorinSettings.h"
#include "cdcommon/Win95.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/MachineSettings.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/Cursors.h"
#include "platform/win/user/Window.h"

#include <cstring>

std::string ProgramVersion;
std::string TempPath;

namespace {

constexpr DWORD kTempPathBufferSize = 254;
int initializationCount = 0;

} // namespace

const std::string& TempFolderPath()
{
    // The path is read only while TempPath is empty, so a failed GetTempPathA, which leaves the
    // buffer empty, is tried again on the next call.
    if (TempPath.empty()) {
        // One byte more than the size passed to GetTempPathA and zero-filled, so the text is
        // always terminated; strnlen bounds it again.
        char buffer[kTempPathBufferSize + 1] = {};
        GetTempPathA(kTempPathBufferSize, buffer);
        TempPath = std::string(buffer, strnlen(buffer, kTempPathBufferSize));
    }
    return TempPath;
}

void InitializeGlobalv()
{
    // The count only grows: only the first call does the work, and FinalizeGlobalv does not reset
    // it.
    if (initializationCount++ != 0)
        return;
    Screen->SetCursors(crHandPointer, LoadCursorA(HInstance, "HANDPOINTER"));
    ProgramVersion = Trim(GetFileVersionStr(Application->ExeName()));
}

void FinalizeGlobalv()
{
    ProgramVersion.clear();
}

bool IsWindowAlive(HWND Handle)
{
    return IsWindow(Handle) != FALSE;
}

bool DriveInUse(char Letter)
{
    // Drives that are not CD-ROM drives are never in use, and the ini file is not opened for them.
    if (DriveTypeOf(Letter) != DRIVE_CDROM)
        return false;
    TIniFile Ini(kVelmorinIni);
    // A missing key reads as kFreeInstance and counts as free.
    const int32_t Value = Ini.ReadInteger(kInstanceSection, InstanceKeyOf(Letter), kFreeInstance);
    // Handles are stored as signed numbers; 0 and -1 both mean free.
    if (Value == 0 || Value == kFreeInstance)
        return false;
    return IsWindowAlive(static_cast<HWND>(Value));
}
