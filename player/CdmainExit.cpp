/*
 * Exits through the menu, the close query or the close. ExitConfirmed asks about recording and
 * unsaved titles. ExitProgram runs once, guarded by exiting_: it clears this window's instance
 * entries, stops the CD when the setting asks for it, detaches idle and timer work, marks the
 * device closed, puts the wallpaper back and terminates.
 */
#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/IniFiles.h"
#include "player/CdmainParts.h"
#include "player/UpdateTimerRules.h"

using detail::Confirmed;

namespace {

constexpr char kRecordingExitQuestion[] =
    "Exiting this program while recording will not allow the program to correctly record your "
    "selections.\nDo you really want to abort your recording session?";
constexpr char kUnsavedExitQuestion[] =
    "Exiting this program now will cause your CD information to be lost.\nDo you really want to exit?";

} // namespace

void TCDMainFrm::Exit1Click(TObject*)
{
    if (ExitConfirmed(true))
        ExitProgram();
}

void TCDMainFrm::FormCloseQuery(TObject*, bool& CanClose)
{
    if (exiting_)
        return;
    // Without a disc, the close query asks both questions and exits itself. With a disc it asks
    // only about recording and leaves the unsaved question to FormClose.
    if (CanClose && !DiscPresent()) {
        CanClose = ExitConfirmed(true);
        if (CanClose)
            ExitProgram();
        return;
    }
    if (Dubbing() && !Confirmed(kRecordingExitQuestion))
        CanClose = false;
    if (CanClose)
        UpDateTmr->SetEnabled(true);
}

void TCDMainFrm::FormClose(TObject*, TCloseAction& Action)
{
    // The recording question was asked by FormCloseQuery just before.
    if (!exiting_ && !ExitConfirmed(false)) {
        Action = caNone;
        return;
    }
    ExitProgram();
}

bool TCDMainFrm::ExitConfirmed(bool AskRecording)
{
    if (AskRecording && Dubbing() && !Confirmed(kRecordingExitQuestion))
        return false;
    return !DiscInfoUnsaved() || Confirmed(kUnsavedExitQuestion);
}

void TCDMainFrm::ExitProgram()
{
    // Later calls return at once, so the close events raised by Terminate repeat nothing.
    if (exiting_)
        return;
    exiting_ = true;
    ClearInstance();
    TIniFile Ini(kVelmorinIni);
    if (ReadSetting(Ini, kStopCDonExit) && MediaPlayer1->DeviceID() != 0) {
        MediaPlayer1->SetWait(true);
        MediaPlayer1->Stop();
    }
    Application->OnIdle = nullptr;
    UpDateTmr->SetEnabled(false);
    formReady_ = false;
    MediaPlayer1->SetTag(kDeviceClosed);
    parts_->discPicture.PutUsersWallpaperBack();
    Application->Terminate();
}
