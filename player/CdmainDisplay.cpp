/*
 * Refreshes buttons, labels, gauge and track list from the player's state. UpdateTimeDisplay
 * writes TrkInfo as " [nn] mm:ss ", and UpdateButtons reads the position back from that caption,
 * so the two must keep the same format. The current track's length is relabelled only when the
 * track changes from lastTrack_. The total label is written only when its caption has no '[',
 * which happens after ClearDisplay.
 */
#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "controls/RHTabBox.h"
#include "pictures/Cdimgfrm.h"
#include "pictures/DiscPictureShow.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/Gauges.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/rtl/Format.h"
#include "player/CdmainParts.h"
#include "player/UpdateTimerRules.h"

#include <string>

using detail::kNoDisc;

void TCDMainFrm::UpdateButtons()
{
    // The conversion batch has the drive: its commands stay disabled.
    if (parts_->driveCommands.Holding())
        return;
    const TMPModes Mode = MediaPlayer1->Mode();
    if (Mode == mpNotReady)
        return;
    const bool Present = DiscPresent();
    // With 12 tracks the mark is " [12]". Finding it in TrkInfo means the last track is showing,
    // so Next is disabled. Back is disabled only at track 1, 00:00.
    const std::string LastTrackMark = Format(" [%.2d]", {int32_t(Present ? MediaPlayer1->Tracks() : 0)});
    const bool AtFirst = TrkInfo->Caption() == " [01] 00:00 ";
    const bool OnLastTrack = TrkInfo->Caption().find(LastTrackMark) != std::string::npos;
    if (Mode != TMPModes(RecordState) && !Dubbing() && Present) {
        nextBtn->SetEnabled(!OnLastTrack);
        Back->SetEnabled(!AtFirst);
        Eject->SetEnabled(true);
        RecordBtn->SetEnabled(true);
        if (Mode == mpStopped || Mode == mpPaused) {
            Play->SetEnabled(true);
            Stop->SetEnabled(false);
            Pause->SetEnabled(false);
        } else if (Mode == mpOpen) {
            for (TBitBtn* Button : {Play, Stop, Pause, nextBtn, Back, RecordBtn, AttachPic})
                Button->SetEnabled(false);
            Eject->SetEnabled(true);
        } else if (Mode != mpRecording) {
            Pause->SetEnabled(true);
            Stop->SetEnabled(true);
            Play->SetEnabled(false);
        }
    }
    // With a disc in, Next and Back follow the caption in every mode, whatever the branch above
    // set.
    if (Present) {
        nextBtn->SetEnabled(!OnLastTrack);
        Back->SetEnabled(!AtFirst);
        return;
    }
    for (TBitBtn* Button : {Play, Stop, Pause, nextBtn, Back, RecordBtn})
        Button->SetEnabled(false);
    Eject->SetEnabled(true);
}

void TCDMainFrm::ClearDisplay()
{
    // CurTrkT is emptied before DiscPresent is called below, and DiscPresent calls ClearDisplay
    // when it finds no disc. This check ends that nested call at once.
    if (CurTrkT->Caption().empty())
        return;
    for (TLabel* Label : {TrkInfo, CurTrkT, TotalT})
        Label->SetCaption("");
    TimeGauge->SetProgress(0);
    for (TEdit* Edit : {ArtistNameEB, TitleNameEB}) {
        Edit->SetText("");
        Edit->SetEnabled(false);
    }
    TrackNameTCB->Items()->Clear();
    TrackNameTCB->SetEnabled(false);
    SetDiscInfoUnsaved(false);
    for (TBitBtn* Button : {AttachPic, EditTrk})
        Button->SetEnabled(false);
    TDiscPictureShow::EnsurePictureWindow();
    CDImageFrm->Hide();
    if (!DiscPresent())
        parts_->discPicture.PutUsersWallpaperBack();
    if (!DiscPresent())
        TrkInfo->SetCaption(kNoDisc);
    Invalidate();
}

void TCDMainFrm::UpdateTimeDisplay()
{
    if (!MediaPlayer1->DeviceID() || MediaPlayer1->Mode() == mpNotReady || !DiscPresent())
        return;
    // In TMSF the position packs track, minutes and seconds, so track 3 at 1:05 gives " [03] 01:05
    // ".
    const TTimeFormatScope Tmsf(*MediaPlayer1, tfTMSF);
    const uint32_t Position = MediaPlayer1->Position();
    const uint32_t Track = MCI_TMSF_TRACK(Position);
    const uint32_t Tracks = MediaPlayer1->Tracks();
    const bool TrackChanged = Track != lastTrack_;
    if (TrackChanged) {
        lastTrack_ = uint16_t(Track);
        const uint32_t Length = MediaPlayer1->TrackLength(Track);
        CurTrkT->SetCaption(Format("[%.2d] %.2d:%.2d ",
                                   {int32_t(Track), int32_t(MCI_MSF_MINUTE(Length)), int32_t(MCI_MSF_SECOND(Length))}));
    }
    if (Tracks >= Track && Track != 0) {
        TrkInfo->SetCaption(
            Format(" [%.2d] %.2d:%.2d ",
                   {int32_t(Track), int32_t(MCI_TMSF_MINUTE(Position)), int32_t(MCI_TMSF_SECOND(Position))}));
        UpdateGauge(Track);
    }
    // The list follows the track playing, and a track stepped to while
    // stopped (Next, Previous, Stop).
    const auto Item = int32_t(Track) - 1;
    if ((MediaPlayer1->Mode() == mpPlaying || TrackChanged) && focusedTrackList_ == 0 &&
        Item != TrackNameTCB->ItemIndex() && Item < TrackNameTCB->Items()->Count())
        TrackNameTCB->SetItemIndex(Item);
    // The total time is read in MSF just once per cleared display.
    if (TotalT->Caption().find('[') == std::string::npos) {
        const TTimeFormatScope Msf(*MediaPlayer1, tfMSF);
        const uint32_t Length = MediaPlayer1->Length();
        TotalT->SetCaption(Format(" [%.2d] %.2d:%.2d ",
                                  {int32_t(Tracks), int32_t(MCI_MSF_MINUTE(Length)), int32_t(MCI_MSF_SECOND(Length))}));
    }
    if (formReady_)
        Invalidate();
}

// TrackProgressPercent gets the absolute position, the track's start and its length, all in
// milliseconds.
void TCDMainFrm::UpdateGauge(uint32_t Track)
{
    const TTimeFormatScope Milliseconds(*MediaPlayer1, tfMilliseconds);
    TimeGauge->SetProgress(TrackProgressPercent(MediaPlayer1->Position(), MediaPlayer1->TrackPosition(Track),
                                                MediaPlayer1->TrackLength(Track)));
}
