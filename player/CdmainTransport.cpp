/*
 * Handles the transport buttons: play, pause, stop, the track steps, rewind to start, eject or
 * close the drawer, and a click in the track name list. The handlers that change what plays set
 * RecordState to idle and refresh the buttons; play, pause and stop also run a tick at once when
 * the device tag is ready. Where a handler switches the time format to TMSF, it puts the earlier
 * format back before it returns.
 */
#include "player/Cdmain.h"

#include "cdcommon/Misc.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "controls/RHTabBox.h"
#include "pictures/Cdimgfrm.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/Timer.h"
#include "platform/rtl/StrUtils.h"
#include "player/CdmainParts.h"
#include "player/recording/Recrddlg.h"

#include <algorithm>
#include <string>

using detail::Confirmed;
using detail::kCloseDrawerHint;
using detail::kEjectHint;
using detail::TFlagScope;

namespace {

constexpr char kEjectQuestion[] =
    "Ejecting this CD now will cause your CD information to be lost.\nDo you really want to eject this CD?";

} // namespace

void TCDMainFrm::PlayClick(TObject*)
{
    // The timer is switched on only for a ready device; any other tag leaves it as it is.
    const bool Ready = MediaPlayer1->Tag() == kDeviceReady;
    if (!UpDateTmr->Enabled() && Ready)
        UpDateTmr->SetEnabled(true);
    MediaPlayer1->SetNotify(true);
    MediaPlayer1->Play();
    RecordState = kRecordIdle;
    UpdateButtons();
    if (Ready)
        UpDateTmrTimer(nullptr);
}

void TCDMainFrm::PauseClick(TObject*)
{
    MediaPlayer1->SetNotify(true);
    MediaPlayer1->Pause();
    RecordState = kRecordIdle;
    UpdateButtons();
    if (MediaPlayer1->Tag() == kDeviceReady)
        UpDateTmrTimer(nullptr);
}

void TCDMainFrm::StopClick(TObject*)
{
    MediaPlayer1->SetWait(true);
    MediaPlayer1->Stop();
    RecordState = kRecordIdle;
    {
        // The position is read in TMSF before the device is closed and reopened, then set back, so
        // the stop keeps its place; a device that is not ready gives its start instead.
        const TMPTimeFormats Saved = MediaPlayer1->TimeFormat();
        MediaPlayer1->SetTimeFormat(tfTMSF);
        const uint32_t Position = MediaPlayer1->Mode() == mpNotReady ? MediaPlayer1->Start() : MediaPlayer1->Position();
        // A fresh device forgets the stopped play's From and To.
        MediaPlayer1->Close();
        MediaPlayer1->SetAutoEnable(true);
        MediaPlayer1->SetAutoOpen(true);
        MediaPlayer1->SetDeviceType(dtCDAudio);
        MediaPlayer1->SetWait(true);
        MediaPlayer1->Open();
        MediaPlayer1->SetPosition(Position);
        MediaPlayer1->SetTimeFormat(Saved);
    }
    // A stop while stopped moves no position a tick would notice.
    UpdateTimeDisplay();
    UpdateButtons();
    if (MediaPlayer1->Tag() == kDeviceReady)
        UpDateTmrTimer(nullptr);
}

void TCDMainFrm::BackClick(TObject*)
{
    StepTrack(false);
}

void TCDMainFrm::nextBtnClick(TObject*)
{
    StepTrack(true);
}

void TCDMainFrm::StepTrack(bool Forward)
{
    if (MediaPlayer1->DeviceID() == 0)
        return;
    {
        const TTimeFormatScope Tmsf(*MediaPlayer1, tfTMSF);
        const uint32_t Track = MCI_TMSF_TRACK(MediaPlayer1->Position());
        // The steps stop at the ends: forward at the last track and back at track 1.
        // MCI_TMSF_TRACK takes the track from the position's low byte.
        if (Forward ? Track >= MediaPlayer1->Tracks() : Track <= 1)
            return;
        if (Forward)
            MediaPlayer1->Next();
        else
            MediaPlayer1->Previous();
    }
    RecordState = kRecordIdle;
    UpdateTimeDisplay();
    UpdateButtons();
    UpDateTmr->SetEnabled(true);
}

void TCDMainFrm::StartPosPmClick(TObject*)
{
    const bool WasPlaying = MediaPlayer1->Mode() == mpPlaying;
    {
        // No tick runs in between.
        const TFlagScope Busy(tickBusy_, true);
        MediaPlayer1->Stop();
        MediaPlayer1->SetPosition(MediaPlayer1->Start());
        UpdateTimeDisplay();
    }
    if (WasPlaying)
        MediaPlayer1->Play();
}

void TCDMainFrm::EjectClick(TObject*)
{
    // With unsaved disc names, the drawer moves only after the user answers Yes.
    if (DiscInfoUnsaved() && !Confirmed(kEjectQuestion))
        return;
    // The drawer closes only when the device is open and the hint no longer contains "EJECT" in
    // any case, as with "Close Drawer"; every other case ejects.
    if (MediaPlayer1->Mode() == mpOpen && UpperCase(Eject->Hint()).find("EJECT") == std::string::npos)
        CloseDrawer();
    else
        OpenDrawer();
}

void TCDMainFrm::CloseDrawer()
{
    // With the drive list enabled, the device is closed and the chosen drive reopened before the
    // door command.
    if (DriveCB->Enabled()) {
        MediaPlayer1->Close();
        RecordState = uint8_t(MediaPlayer1->Mode());
        OpenDrive(DriveCB->ItemIndex());
    }
    // The command names the alias mydevice when the device is opened by drive and cdaudio
    // otherwise; the record dialog's window, when there is one, is passed as the MCI callback
    // window.
    const char* Command = MediaPlayer1->CDbyDrive() ? "set mydevice door closed" : "set cdaudio door closed";
    mciSendStringA(Command, nullptr, 0, RecordDlg ? RecordDlg->Handle() : 0);
    RecordState = kRecordReload;
    Eject->SetHint(kEjectHint);
    UpdateButtons();
    UpdateTimeDisplay();
    UpDateTmr->SetEnabled(true);
}

void TCDMainFrm::OpenDrawer()
{
    if (CDImageFrm)
        CDImageFrm->Hide();
    MediaPlayer1->SetWait(true);
    MediaPlayer1->Eject();
    // The timer stops and tickBusy_ is cleared, so the first tick after a restart is not skipped
    // as re-entered.
    UpDateTmr->SetEnabled(false);
    tickBusy_ = false;
    UpdateButtons();
    UpdateTimeDisplay();
    Eject->SetHint(kCloseDrawerHint);
    RecordState = kRecordIdle;
    lastTrack_ = 0;
    ClearDisplay();
    UpdateButtons();
    UpdateTimeDisplay();
}

void TCDMainFrm::TrackNameTCBClick(TObject*)
{
    const int32_t Index = TrackNameTCB->ItemIndex();
    // While playing, a click only moves the selection; otherwise the position jumps to the start
    // of the track numbered in the item's first column, clamped at 0.
    if (MediaPlayer1->Mode() == mpPlaying || Index < 0)
        return;
    {
        const TTimeFormatScope Tmsf(*MediaPlayer1, tfTMSF);
        const int32_t Track = StrToIntLenient(TrackNameTCB->GetColumnText(Index, 0));
        MediaPlayer1->SetPosition(MCI_MAKE_TMSF(BYTE(std::max(Track, 0)), 0, 0, 0));
    }
    UpdateTimeDisplay();
    UpdateButtons();
    // The clicked index is kept in the list's Tag.
    TrackNameTCB->SetTag(Index);
}

void TCDMainFrm::TrackNameTCBEnter(TObject*)
{
    // The handle is held only while the list has the focus.
    focusedTrackList_ = TrackNameTCB->Handle();
}

void TCDMainFrm::TrackNameTCBExit(TObject*)
{
    focusedTrackList_ = 0;
}
