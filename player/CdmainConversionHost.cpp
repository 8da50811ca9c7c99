/*
 * Lends the CD drive to the conversion batch and takes it back. An adapter gives TConversionBatch
 * the window's titles, track lengths, disc section, options and save dialog, and forwards its
 * hand-over calls to the window. HandCdOver sets unsaved titles aside, closes the device, marks it
 * closed and disables the drive commands. TakeCdBack restores those commands, reopens the device,
 * and shows the set-aside titles again only if the same disc is still in.
 */
#include "player/Cdmain.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "controls/RHTabBox.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/Dialogs.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/rtl/ScopeGuard.h"
#include "player/AudioCDEvents.h"
#include "player/CdmainParts.h"
#include "player/ConversionBatch.h"
#include "player/DriveCommands.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using detail::TFlagScope;

namespace {

// The main window as the conversion batch sees it.
class TMainWindowConversionHost : public IConversionHost {
public:
    explicit TMainWindowConversionHost(TCDMainFrm& Form) : form_(Form) {}

    std::string Artist() const override { return form_.ArtistNameEB->Text(); }
    std::string Album() const override { return form_.TitleNameEB->Text(); }
    // Track numbers start at 1 and list items start at 0, so track 1 is item 0.
    std::string TrackItem(uint8_t Track) const override { return form_.TrackNameTCB->Items()->Strings(Track - 1); }
    // Lengths[0] holds track 1. The scope object puts the player in milliseconds while the lengths
    // are read.
    std::vector<uint32_t> TrackLengths() override
    {
        TQuenmarkMediaPlayer& Player = *form_.MediaPlayer1;
        const TTimeFormatScope Milliseconds(Player, tfMilliseconds);
        std::vector<uint32_t> Lengths(Player.Tracks());
        for (uint32_t Track = 1; Track <= Lengths.size(); ++Track)
            Lengths[Track - 1] = Player.TrackLength(Track);
        return Lengths;
    }
    // A disc key of 1234 gives the section name CD1234.
    std::string DiscSection() override { return "CD" + std::to_string(ComputeDiscKey(*form_.MediaPlayer1)); }
    TAudioCDOptions& AudioCDOptions() override { return *form_.AudioCDEvents1->OptionsAudioCD(); }
    void HandCdOver(const std::string& Caption) override { form_.HandCdOver(Caption); }
    void KeepCdHandedOver() override { form_.KeepCdHandedOver(); }
    void TakeCdBack() override { form_.TakeCdBack(); }
    void ShowSettings() override { form_.SettingsMenuClick(nullptr); }
    TSaveDialog& LogSaveDialog() override { return *form_.SaveDialog1; }

private:
    TCDMainFrm& form_;
};

} // namespace

// conversionRunning_ stays true for the whole run and is reset by the scope object however Run
// ends.
void TCDMainFrm::RunConversionBatch(const std::string& Mode)
{
    const TFlagScope Running(conversionRunning_, true);
    TMainWindowConversionHost Host(*this);
    TConversionBatch(Host).Run(Mode);
}

// Unsaved titles are set aside first, while the device is still open and its disc key can be read.
// The mode is kept in RecordState before the device is closed.
void TCDMainFrm::HandCdOver(const std::string& Caption)
{
    SetUnsavedDiscInfoAside();
    KeepCdHandedOver();
    RecordState = uint8_t(MediaPlayer1->Mode());
    formReady_ = false;
    if (MediaPlayer1->DeviceID() != 0)
        MediaPlayer1->Close();
    tickBusy_ = true;
    ClearDisplay();
    TrkInfo->SetCaption(Caption);
    TDriveCommands& Commands = parts_->driveCommands;
    // These are disabled through driveCommands, which then reports Holding; TakeCdBack calls its
    // Restore.
    for (TControl* Command :
         std::initializer_list<TControl*>{Play, Pause, Stop, Back, nextBtn, Eject, RecordBtn, EditTrk, SaveIni,
                                          AttachPic, ArtistNameEB, TitleNameEB, TrackNameTCB, DriveCB})
        Commands.Disable(*Command);
    Commands.Disable(*ImportfromCDPLAYERINI1);
    Commands.Disable(*StartPosPm);
}

// A Tag of kDeviceClosed makes FollowsDiscEvents ignore arrivals and removals.
void TCDMainFrm::KeepCdHandedOver()
{
    UpDateTmr->SetEnabled(false);
    MediaPlayer1->SetTag(kDeviceClosed);
}

void TCDMainFrm::TakeCdBack()
{
    // Reopening loads the disc's section, and a change of drive would ask
    // about these: they are shown again once the disc is back, and stay
    // aside when it can't be taken back.
    std::optional<TSetAsideDiscInfo> SetAside = std::exchange(setAside_, std::nullopt);
    // If anything below throws, the guard puts the set-aside titles back into setAside_. Once the
    // last line has emptied SetAside, the guard does nothing.
    const ScopeGuard KeptOnFailure([&] {
        if (SetAside)
            setAside_ = std::move(SetAside);
    });
    parts_->driveCommands.Restore();
    // A Tag of -1 differs from any selected index, so DriveCBChange does not return early and
    // reopens the device through a full drive change.
    if (DriveCB->Enabled()) {
        DriveCB->SetTag(-1);
        DriveCBChange(nullptr);
    } else {
        MediaPlayer1->Open();
        MediaPlayer1->SetTag(kDeviceReady);
        tickBusy_ = false;
        UpDateTmr->SetEnabled(true);
        formReady_ = true;
        if (DiscPresent()) {
            SyncDiscData(false);
            UpdateTimeDisplay();
            UpdateButtons();
        }
    }
    ShowSetAsideDiscInfo(std::exchange(SetAside, std::nullopt));
}

// After being set aside, the titles count as saved, so nothing asks about them while the drive is
// handed over.
void TCDMainFrm::SetUnsavedDiscInfoAside()
{
    if (!discInfoUnsaved_ || MediaPlayer1->DeviceID() == 0)
        return;
    setAside_ = TSetAsideDiscInfo{ComputeDiscKey(*MediaPlayer1), ShownDiscTitles()};
    SetDiscInfoUnsaved(false);
}

void TCDMainFrm::ShowSetAsideDiscInfo(const std::optional<TSetAsideDiscInfo>& SetAside)
{
    // Another disc came meanwhile: the information was that of the one that went.
    if (!SetAside || SetAside->Key == 0 || MediaPlayer1->DeviceID() == 0 || !DiscPresent() ||
        ComputeDiscKey(*MediaPlayer1) != SetAside->Key)
        return;
    // The selected track survives ShowDiscTitles, and the restored titles count as unsaved again.
    const int32_t Selected = TrackNameTCB->ItemIndex();
    ShowDiscTitles(SetAside->Titles);
    TrackNameTCB->SetItemIndex(Selected);
    SetDiscInfoUnsaved(true);
}
