/*
 * Opens the CD device on the first tick. It clears the display, ties the record dialog to the
 * player, and fills the drive box with CD-ROM drives. It then opens by a PLAY command line, by the
 * single device when the drive box is disabled, or by walking the drives through driveChoice.
 * EndTick stops the tick after the process ends, after a retry is scheduled, or when all drives
 * are busy. Otherwise FinishOpening sets the eject hint, reloads a disc when RecordState asks for
 * it, and registers the window under the drive's two-letter key.
 */
#include "player/Cdmain.h"

#include "cdcommon/Misc.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/VelmorinSettings.h"
#include "cdcommon/Win95.h"
#include "pictures/DiscPictureShow.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/MachineSettings.h"
#include "player/AudioCDEvents.h"
#include "player/CdmainParts.h"
#include "player/DriveChoice.h"
#include "player/recording/Recrddlg.h"

#include <algorithm>
#include <string>

using detail::kCloseDrawerHint;
using detail::kEjectHint;
using detail::kNoDisc;
using detail::ShowMessage;

namespace {

constexpr MCIERROR kDriverMissing = MCIERR_CANNOT_LOAD_DRIVER;
constexpr MCIERROR kDeviceInUse = MCIERR_MUST_USE_SHAREABLE;

} // namespace

TCDMainFrm::TFirstTick TCDMainFrm::FirstTick()
{
    ClearDisplay();
    if (!RecordDlg)
        Application->CreateForm(RecordDlg);
    RecordDlg->FMediaPlayer = MediaPlayer1;
    TDiscPictureShow::EnsurePictureWindow();
    // The Audio CD verb the stored form switched on goes back to what it was.
    AudioCDEvents1->OptionsAudioCD()->ApplyReset();
    lastTrack_ = 0;
    UpDateTmr->SetEnabled(false);
    // The drive items must exist before PlayFromCommandLine looks its drive up among them.
    FillDriveItems();
    RecordDlg->FNotifyWnd = Handle();
    PumpMessages();
    bool Opened = PlayFromCommandLine();
    if (!Opened && !DriveCB->Enabled()) {
        if (OpenSingleDevice() == TFirstTick::EndTick)
            return TFirstTick::EndTick;
        Opened = MediaPlayer1->DeviceID() != 0;
    } else if (!Opened && OpenDriveByChoice(Opened) == TFirstTick::EndTick) {
        return TFirstTick::EndTick;
    }
    FinishOpening(Opened);
    return TFirstTick::Opened;
}

void TCDMainFrm::FillDriveItems()
{
    TStrings& Items = *DriveCB->Items();
    Items.Clear();
    const auto IsCDROM = [](char Letter) { return DriveTypeOf(Letter) == DRIVE_CDROM; };
    for (const std::string& Item : TDriveChoice::CDROMDriveItems(IsCDROM))
        Items.Add(Item);
    DriveCB->SetItemIndex(0);
    // The box is enabled only under IsWin95 with more than one drive. Otherwise FirstTick opens
    // the single device.
    DriveCB->SetEnabled(IsWin95() && Items.Count() > 1);
}

std::string TCDMainFrm::DriveItem(int32_t Index) const
{
    return DriveCB->Items()->Strings(Index);
}

bool TCDMainFrm::PlayFromCommandLine()
{
    for (size_t I = 0; I + 1 < CommandLine.size(); ++I) {
        if (UpperCase(CommandLine[I].substr(std::min<size_t>(1, CommandLine[I].size()))) != "PLAY")
            continue;
        const std::string Path = UpperCase(CommandLine[I + 1]);
        const std::string Folder = ExtractFilePath(Path);
        const std::string Drive = Folder.substr(0, Folder.empty() ? 0 : Folder.size() - 1);
        const int32_t Item = DriveCB->Items()->IndexOf(Drive);
        // A track file on no listed drive: start as without a command line.
        if (Item < 0)
            return false;
        DriveCB->SetItemIndex(Item);
        const size_t TrackAt = Path.find("TRACK");
        const size_t ExtensionAt = Path.find(".CDA");
        // For D:\TRACK03.CDA, TRACK starts at 3, so the number starts at 8. .CDA starts at 10,
        // which gives "03". Without both marks, the whole path is parsed.
        const std::string TrackText = TrackAt != std::string::npos && ExtensionAt != std::string::npos
            ? Path.substr(TrackAt + 5, ExtensionAt - std::min(ExtensionAt, TrackAt + 5))
            : Path;
        if (MediaPlayer1->DeviceID())
            MediaPlayer1->Close();
        MediaPlayer1->SetFileName(Drive);
        MediaPlayer1->SetDeviceType(dtCDAudio);
        MediaPlayer1->SetCDbyDrive(true);
        MediaPlayer1->Open();
        UpdateButtons();
        // A track number that is not positive plays no single track; PlayClick below still starts
        // play if the player is not playing.
        if (const int32_t Track = StrToIntLenient(TrackText); Track > 0)
            PlayTrack(uint32_t(Track));
        if (DiscPresent())
            SyncDiscData(false);
        PumpMessages();
        if (MediaPlayer1->Mode() != mpPlaying)
            PlayClick(nullptr);
        return true;
    }
    return false;
}

void TCDMainFrm::PlayTrack(uint32_t Track)
{
    const TTimeFormatScope Milliseconds(*MediaPlayer1, tfMilliseconds);
    SetTrackRange(Track);
    PlayClick(nullptr);
}

// The caller sets milliseconds. From is the track's start and To is the start plus the track's
// length.
void TCDMainFrm::SetTrackRange(uint32_t Track)
{
    const uint32_t From = MediaPlayer1->TrackPosition(Track);
    MediaPlayer1->SetFrom(From);
    MediaPlayer1->SetTo(From + MediaPlayer1->TrackLength(Track));
}

TCDMainFrm::TFirstTick TCDMainFrm::OpenSingleDevice()
{
    MediaPlayer1->SetDeviceType(dtCDAudio);
    try {
        MediaPlayer1->Open();
        return TFirstTick::Opened;
    } catch (const EMCIDeviceError&) {
        MediaPlayer1->SetTag(kDeviceClosed);
    }
    const MCIERROR Error = MediaPlayer1->Error();
    const std::string Text = MediaPlayer1->ErrorMessage();
    const std::string Number = IntToStr(Error);
    // A device in use ends the process with code 0.
    if (Error == kDeviceInUse) {
        ShowMessage("Your CDROM device is already in use. Velmorin be terminated. \nExact Message: \n" + Text);
        EndProcess(0);
        return TFirstTick::EndTick;
    }
    // Any error other than a missing driver is shown, and the first tick goes on as opened.
    if (Error != kDriverMissing) {
        ShowMessage("MMSystem error #" + Number + " " + Text);
        return TFirstTick::Opened;
    }
    if (IsWin95()) {
        EndForMissingDriver();
        return TFirstTick::EndTick;
    }
    // When the error text contains "undetectable", the display just shows no disc. Otherwise the
    // user may end the process with the error code. Both paths mark the device for a retry through
    // timerRules.
    if (Text.find("undetectable") == std::string::npos) {
        const std::string Drive = DriveCB->ItemIndex() >= 0 ? DriveItem(DriveCB->ItemIndex()) : std::string();
        if (MessageDlg("Drive " + Drive + " - MMSystem error #" + Number + " " + Text +
                           "\r\rIt may be possible to continue " + "using this program. Do you wish to " +
                           "terminate this application now?",
                       mtWarning, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) == mrYes) {
            EndProcess(Error);
            return TFirstTick::EndTick;
        }
    } else {
        ClearDisplay();
        TrkInfo->SetCaption(kNoDisc);
    }
    MediaPlayer1->SetTag(kDeviceRetry);
    parts_->timerRules.Retry();
    return TFirstTick::EndTick;
}

void TCDMainFrm::EndForMissingDriver()
{
    ShowMessage("The Audio CD Drivers are not installed on this system. Velmorin has been terminated! "
                "\n\nExact Message: \n" +
                MediaPlayer1->ErrorMessage());
    EndProcess(kDriverMissing);
}

// When every drive is busy, the timer stops, the open drive is forgotten, and the device and form
// count as ready without FinishOpening.
TCDMainFrm::TFirstTick TCDMainFrm::OpenDriveByChoice(bool& Opened)
{
    switch (parts_->driveChoice.Walk()) {
    case TDriveWalk::Opened: Opened = true; return TFirstTick::Opened;
    case TDriveWalk::NotOpened: return TFirstTick::Opened;
    case TDriveWalk::DriverMissing: EndForMissingDriver(); return TFirstTick::EndTick;
    case TDriveWalk::AllBusy: break;
    }
    UpDateTmr->SetEnabled(false);
    parts_->driveChoice.ForgetOpenDrive();
    MediaPlayer1->SetTag(kDeviceReady);
    formReady_ = true;
    return TFirstTick::EndTick;
}

void TCDMainFrm::FinishOpening(bool Opened)
{
    if (Opened) {
        const TMPModes Mode = MediaPlayer1->Mode();
        if (Mode == mpOpen && !DiscPresent()) {
            Eject->SetHint(kCloseDrawerHint);
            Eject->SetEnabled(true);
        } else {
            Eject->SetHint(kEjectHint);
        }
        Eject->SetShowHint(true);
        // The disc is reloaded only when RecordState is kRecordReload, the drawer is closed and a
        // disc is in.
        if (RecordState == kRecordReload && Mode != mpOpen && Mode != mpNotReady && DiscPresent())
            SyncDiscData(false);
        DriveCB->SetTag(DriveCB->ItemIndex());
        RegisterInstance();
    }
    MediaPlayer1->SetTag(kDeviceReady);
    UpDateTmr->SetEnabled(true);
}

// Writes this window's handle under the selected drive's key and clears it from any other drive's
// key that holds it. Moving from D: to E: zeroes D: and sets E:, while entries of other windows
// stay.
void TCDMainFrm::RegisterInstance()
{
    if (DriveCB->ItemIndex() < 0 || MediaPlayer1->DeviceID() == 0)
        return;
    const auto Own = int32_t(Handle());
    TIniFile Ini(kVelmorinIni);
    const std::string OwnKey = DriveItem(DriveCB->ItemIndex()).substr(0, 2);
    for (int32_t I = 0; I < DriveCB->Items()->Count(); ++I) {
        const std::string Key = DriveItem(I).substr(0, 2);
        if (Key != OwnKey && Ini.ReadInteger(kInstanceSection, Key, 0) == Own)
            Ini.WriteInteger(kInstanceSection, Key, 0);
    }
    Ini.WriteInteger(kInstanceSection, OwnKey, Own);
}

// Zeroes every drive key that holds this window's handle.
void TCDMainFrm::ClearInstance()
{
    if (!HandleAllocated())
        return;
    const auto Own = int32_t(Handle());
    TIniFile Ini(kVelmorinIni);
    for (int32_t I = 0; I < DriveCB->Items()->Count(); ++I) {
        const std::string Key = DriveItem(I).substr(0, 2);
        if (Ini.ReadInteger(kInstanceSection, Key, 0) == Own)
            Ini.WriteInteger(kInstanceSection, Key, 0);
    }
}
