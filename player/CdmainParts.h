// What the files of TCDMainFrm share: the window's parts (the update timer's
// rules, the tape sequencer, the drive choice) and the helpers more than one
// of them uses. Only TCDMainFrm's own files include it.
#pragma once

#include "player/Cdmain.h"

#include "cdcommon/Globalv.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "pictures/DiscPictureShow.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "player/AudioCDEvents.h"
#include "player/DriveChoice.h"
#include "player/DriveCommands.h"
#include "player/TapeSequencer.h"
#include "player/UpdateTimerRules.h"

#include <cstdint>
#include <memory>
#include <string>

namespace detail {

inline constexpr char kNoDisc[] = " No Disc!";
inline constexpr char kEjectHint[] = "Eject";
inline constexpr char kCloseDrawerHint[] = "Close Drawer";
inline constexpr char kSideTwoPrompt[] = "Ready to record Side 2.\rPlease position the media for Side 2!";
// A drive item's text starts this far after the drive bitmap's width.
inline constexpr int32_t kDriveTextGap = 6;

inline void ShowMessage(const std::string& Text)
{
    MessageDlg(Text, mtCustom, MsgDlgButton(mbOK), 0);
}

// A confirmation with the buttons Yes and No: true for Yes.
inline bool Confirmed(const std::string& Text)
{
    return MessageDlg(Text, mtConfirmation, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) == mrYes;
}

// Opens the device on drive Drive ("E:"), waiting; EMCIDeviceError when it
// fails.
inline void OpenCDDrive(TQuenmarkMediaPlayer& Player, const std::string& Drive)
{
    Player.SetFileName(Drive);
    Player.SetDeviceType(dtCDAudio);
    Player.SetCDbyDrive(true);
    Player.SetWait(true);
    Player.Open();
}

// A flag given a value for a scope and the other one when the scope ends.
class TFlagScope {
public:
    TFlagScope(bool& Flag, bool Value) : flag_(Flag), value_(Value) { Flag = Value; }
    ~TFlagScope() { flag_ = !value_; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
    bool value_;
};

// The drive combo box as the drive list: the drive open is its Tag.
class TComboDriveList : public IDriveList {
public:
    explicit TComboDriveList(TComboBox& Drives) : drives_(Drives) {}
    int32_t Count() const override { return drives_.Items()->Count(); }
    std::string Item(int32_t Index) const override { return drives_.Items()->Strings(Index); }
    void SetItem(int32_t Index, const std::string& Text) override { drives_.Items()->SetStrings(Index, Text); }
    int32_t ItemIndex() const override { return drives_.ItemIndex(); }
    void SetItemIndex(int32_t Index) override { drives_.SetItemIndex(Index); }
    int32_t OpenIndex() const override { return drives_.Tag(); }
    void SetOpenIndex(int32_t Index) override { drives_.SetTag(Index); }

private:
    TComboBox& drives_;
};

} // namespace detail

// The window's side of the update timer's rules, the tape sequencer and the
// drive choice.
struct TCDMainFrm::TParts : ITapeDeck, IDriveDevice {
    explicit TParts(TCDMainFrm& Form)
        : form(Form), timer(*Form.UpDateTmr), timerRules(timer, [&Form] { return Form.MediaPlayer1->Mode(); }),
          sequencer(*this, timer, RecordState), drives(*Form.DriveCB), driveChoice(drives, *this)
    {
    }

    // ITapeDeck
    class THold : public TTimeFormatHold {
    public:
        explicit THold(TQuenmarkMediaPlayer& Player) : scope_(Player, tfMilliseconds) {}

    private:
        TTimeFormatScope scope_;
    };
    std::unique_ptr<TTimeFormatHold> HoldMilliseconds() override { return std::make_unique<THold>(*form.MediaPlayer1); }
    void Stop() override { form.MediaPlayer1->Stop(); }
    void PlayFirstTrack(uint32_t Track) override
    {
        form.SetTrackRange(Track);
        form.MediaPlayer1->Play();
    }
    void PlayTrack(uint32_t Track) override { form.PlayTrack(Track); }
    void Pause() override { form.PauseClick(nullptr); }
    bool ConfirmSideTwo() override
    {
        return MessageDlg(detail::kSideTwoPrompt, mtConfirmation, MsgDlgButton(mbOK) | MsgDlgButton(mbAbort), 0) !=
            mrAbort;
    }

    // IDriveDevice
    bool OpenItem(const std::string& Item) override
    {
        TQuenmarkMediaPlayer& Player = *form.MediaPlayer1;
        Player.SetFileName(Item);
        Player.SetDeviceType(dtCDAudio);
        Player.SetCDbyDrive(true);
        if (Player.DeviceID())
            Player.Close();
        try {
            Player.Open();
        } catch (const EMCIDeviceError&) {
            Player.SetTag(kDeviceClosed);
            return false;
        }
        form.UpdateButtons();
        return true;
    }
    bool OpenDrive(const std::string& Drive) override
    {
        try {
            detail::OpenCDDrive(*form.MediaPlayer1, Drive);
        } catch (const EMCIDeviceError&) {
            return false;
        }
        return true;
    }
    uint32_t Error() const override { return form.MediaPlayer1->Error(); }
    std::string ErrorMessage() const override { return form.MediaPlayer1->ErrorMessage(); }
    bool HoldsAudioCD(const std::string& Drive) override
    {
        return !Drive.empty() && form.AudioCDEvents1->IsAudioCD(Drive[0]);
    }
    bool TakenByInstance(char Letter) override { return DriveInUse(Letter); }
    void Tell(const std::string& Text) override { detail::ShowMessage(Text); }

    TCDMainFrm& form;
    TUpdateTimerOf timer;
    TUpdateTimerRules timerRules;
    // The disc's picture in its window and on the desktop; the user's
    // wallpaper saved at creation.
    TDiscPictureShow discPicture;
    TTapeSequencer sequencer;
    detail::TComboDriveList drives;
    TDriveChoice driveChoice;
    // Disabled while the conversion batch has the drive.
    TDriveCommands driveCommands;
};
