// TQuenmarkMediaPlayer: a bar of up to nine bitmap buttons over one MCI
// device (open, close, play, pause, stop, next, previous, step, back,
// record, eject and the status queries). With CDbyDrive it opens the CD audio
// device of one drive letter by a command string under the alias "mydevice".
// Only Open raises on MCI errors (EMCIDeviceError); every command keeps its
// result in Error.
#pragma once

#include "platform/classes/controls/CustomControl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/mm/Mci.h"

#include <array>
#include <memory>
#include <optional>

class TBitmap;

class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

enum TMPBtnType { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };
// Bit n = button n.
using TButtonSet = uint16_t;
constexpr TButtonSet ButtonBit(TMPBtnType Button)
{
    return TButtonSet(1u << Button);
}
constexpr TButtonSet kAllButtons = 0x1FF;
constexpr int kButtonCount = 9;

enum TMPDeviceTypes {
    dtAutoSelect,
    dtAVIVideo,
    dtCDAudio,
    dtDAT,
    dtDigitalVideo,
    dtMMMovie,
    dtOther,
    dtOverlay,
    dtScanner,
    dtSequencer,
    dtVCR,
    dtVideodisc,
    dtWaveAudio
};
// The MCI mode less 524.
enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };
enum TMPTimeFormats {
    tfMilliseconds,
    tfHMS,
    tfMSF,
    tfFrames,
    tfSMPTE24,
    tfSMPTE25,
    tfSMPTE30,
    tfSMPTE30Drop,
    tfBytes,
    tfSamples,
    tfTMSF
};
enum TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

const TEnumType& MPBtnTypeType();
const TEnumType& MPDeviceTypesType();
// The MCI type name of a device type ("CDAudio"); "" for dtAutoSelect.
const char* MciDeviceTypeName(TMPDeviceTypes Type);

using EMPNotify = std::function<void(TObject* Sender, TMPBtnType Button, bool& DoDefault)>;
using EMPPostNotify = std::function<void(TObject* Sender, TMPBtnType Button)>;

class TQuenmarkMediaPlayer : public TCustomControl {
public:
    explicit TQuenmarkMediaPlayer(TComponent* AOwner);
    ~TQuenmarkMediaPlayer() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Published.
    bool AutoEnable() const { return autoEnable_; }
    void SetAutoEnable(bool Value) { autoEnable_ = Value; }
    bool AutoOpen() const { return autoOpen_; }
    void SetAutoOpen(bool Value) { autoOpen_ = Value; }
    bool AutoRewind() const { return autoRewind_; }
    void SetAutoRewind(bool Value) { autoRewind_ = Value; }
    bool CDbyDrive() const { return cdByDrive_; }
    void SetCDbyDrive(bool Value) { cdByDrive_ = Value; }
    TButtonSet ColoredButtons() const { return coloredButtons_; }
    void SetColoredButtons(TButtonSet Value);
    TButtonSet EnabledButtons() const { return enabledButtons_; }
    void SetEnabledButtons(TButtonSet Value);
    TButtonSet VisibleButtons() const { return visibleButtons_; }
    void SetVisibleButtons(TButtonSet Value);
    TMPDeviceTypes DeviceType() const { return deviceType_; }
    void SetDeviceType(TMPDeviceTypes Value) { deviceType_ = Value; }
    TWinControl* Display() const { return display_; }
    void SetDisplay(TWinControl* Value);
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& Value) { fileName_ = Value; }
    bool Shareable() const { return shareable_; }
    void SetShareable(bool Value) { shareable_ = Value; }

    EMPNotify OnClick;
    EMPPostNotify OnPostClick;
    TNotifyEvent OnNotify;

    // Run time.
    MCIDEVICEID DeviceID() const { return deviceId_; }
    MCIERROR Error() const { return error_; }
    // The text of Error: MCI's, or "Unknown error code".
    std::string ErrorMessage() const;
    TMPModes Mode();
    uint32_t Position();
    void SetPosition(uint32_t Value);
    uint32_t Start();
    uint32_t Length();
    uint32_t Tracks();
    uint32_t TrackLength(uint32_t Track);
    uint32_t TrackPosition(uint32_t Track);
    TMPTimeFormats TimeFormat();
    void SetTimeFormat(TMPTimeFormats Value);
    // One-shot: the next command that uses the value takes it.
    void SetFrom(uint32_t Value) { from_ = Value; }
    void SetTo(uint32_t Value) { to_ = Value; }
    void SetWait(bool Value) { wait_ = Value; }
    void SetNotify(bool Value) { notify_ = Value; }
    uint32_t Frames() const { return frames_; }
    void SetFrames(uint32_t Value) { frames_ = Value; }
    TMPNotifyValues NotifyValue() const { return notifyValue_; }
    bool CanPlay() const { return canPlay_; }
    bool CanRecord() const { return canRecord_; }
    bool CanEject() const { return canEject_; }
    bool CanStep() const { return canStep_; }
    bool HasVideo() const { return hasVideo_; }

    void Open();
    void Close();
    void Play();
    // Pauses while playing, resumes while paused.
    void Pause();
    void Stop();
    void Next();
    void Previous();
    void Step();
    void Back();
    void StartRecording();
    void Eject();

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
    struct TButtonBitmaps;

    void CheckIfOpen() const;
    // The wait and notify flags of a command, consuming the one-shot marks.
    // Play and resume notify unless told not to and wait only when told to;
    // other commands the other way round.
    DWORD CommandFlags(bool PlayLike);
    // Sends a command to the open device and keeps its result in Error.
    MCIERROR Send(UINT Command, DWORD Flags, void* Params);
    uint32_t Status(DWORD Item, DWORD Flags = 0, uint32_t Track = 0);
    void OpenByDrive();
    void OpenByCommand();
    void ReadCapabilities();
    void SeekTo(uint32_t Position, bool Playing);
    bool AtEnd();
    void Resume();
    // Button states after a button's command ran.
    void AutoButtonSet(TMPBtnType Button);
    void DoClick(TMPBtnType Button);
    void RunButton(TMPBtnType Button);
    // The visible button at X, or -1.
    int ButtonAt(int32_t X) const;
    int VisibleCount() const;
    const TBitmap& ButtonBitmap(TMPBtnType Button) const;

    bool autoEnable_ = true;
    bool autoOpen_ = false;
    bool autoRewind_ = true;
    bool cdByDrive_ = false;
    TButtonSet coloredButtons_ = kAllButtons;
    TButtonSet enabledButtons_ = kAllButtons;
    TButtonSet visibleButtons_ = kAllButtons;
    TMPDeviceTypes deviceType_ = dtAutoSelect;
    TWinControl* display_ = nullptr;
    std::string fileName_;
    bool shareable_ = false;

    MCIDEVICEID deviceId_ = 0;
    MCIERROR error_ = 0;
    std::optional<uint32_t> from_;
    std::optional<uint32_t> to_;
    std::optional<bool> wait_;
    std::optional<bool> notify_;
    uint32_t frames_ = 0;
    TMPNotifyValues notifyValue_ = nvSuccessful;
    bool canPlay_ = false;
    bool canRecord_ = false;
    bool canEject_ = false;
    bool canStep_ = false;
    bool hasVideo_ = false;
    int pressed_ = -1;
    int focusedButton_ = 0;
    std::unique_ptr<TButtonBitmaps> bitmaps_;
};

// The device's time format for a scope, put back however the scope ends.
class TTimeFormatScope {
public:
    TTimeFormatScope(TQuenmarkMediaPlayer& Player, TMPTimeFormats Format);
    ~TTimeFormatScope();
    TTimeFormatScope(const TTimeFormatScope&) = delete;
    TTimeFormatScope& operator=(const TTimeFormatScope&) = delete;

private:
    TQuenmarkMediaPlayer& player_;
    TMPTimeFormats saved_;
};
