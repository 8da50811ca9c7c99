/*
 * A button-bar control that drives an MCI device and paints one push button per visible button
 * type. Open opens the device, by an MCI command string for a drive letter or by MCI_OPEN, then
 * reads its capabilities and sets the enabled buttons. All commands go through Send, which stores
 * error_; ErrorMessage, Mode and Tracks read it later. The one-shot options wait_, notify_, from_
 * and to_ apply to the next command only: CommandFlags and Play reset them. Mouse and keyboard
 * input reach a button through ButtonAt or focusedButton_, and RunButton then calls OnClick, the
 * command, the automatic enabling and OnPostClick in that order. MM_MCINOTIFY messages set
 * notifyValue_ and raise OnNotify.
 */
#include "cdcommon/Mplayer_TQ_Win32.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/rtl/Format.h"
#include "platform/win/gdi/FrameControls.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowFocus.h"

#include <algorithm>
#include <vector>

namespace {

// Commands and flags of devices that record or step (none of this machine's).
constexpr UINT MCI_RECORD = 0x080F;
constexpr DWORD MCI_ANIM_STEP_REVERSE = 0x00010000;
constexpr DWORD MCI_ANIM_STEP_FRAMES = 0x00020000;
constexpr DWORD MCI_DEVTYPE_VCR = 513;
constexpr DWORD MCI_DEVTYPE_OVERLAY = 515;
constexpr DWORD MCI_DEVTYPE_ANIMATION = 519;
constexpr DWORD MCI_DEVTYPE_DIGITAL_VIDEO = 520;

struct MCI_STEP_PARMS {
    DWORD_PTR dwCallback = 0;
    DWORD dwFrames = 0;
};

// Indexed by TMPBtnType in the order MPBtnTypeType lists, so the bitmap arrays, Paint and the
// button sets all line up with it.
constexpr const char* kButtonNames[kButtonCount] = {"MPPLAY", "MPPAUSE", "MPSTOP",   "MPNEXT", "MPPREV",
                                                    "MPSTEP", "MPBACK",  "MPRECORD", "MPEJECT"};
// Indexed by TMPDeviceTypes. dtAutoSelect maps to "", so both open paths replace or omit it.
constexpr const char* kDeviceTypeNames[] = {"",        "AVIVideo",  "CDAudio",  "DAT",     "DigitalVideo",
                                            "MMMovie", "Other",     "Overlay",  "Scanner", "Sequencer",
                                            "VCR",     "Videodisc", "WaveAudio"};
// OpenByDrive cuts the command string to this many characters.
constexpr size_t kCommandLimit = 255;
constexpr UINT kReplyLength = 149;
constexpr UINT kErrorTextLength = 4096;

// A bitmap resource of the program (a packed DIB) as a bitmap; an empty one
// when the program has none of that name.
std::unique_ptr<TBitmap> LoadBitmapResource(const std::string& Name)
{
    // SetHandle takes whatever LoadBitmapA returns; a missing resource gives an empty bitmap
    // rather than an error.
    auto Result = std::make_unique<TBitmap>();
    Result->SetHandle(LoadBitmapA(HInstance, Name));
    return Result;
}

bool Has(TButtonSet Set, TMPBtnType Button)
{
    return Set & ButtonBit(Button);
}

TButtonSet With(TButtonSet Set, TMPBtnType Button, bool On)
{
    return On ? TButtonSet(Set | ButtonBit(Button)) : TButtonSet(Set & ~ButtonBit(Button));
}

} // namespace

// The enabled, disabled and coloured look of each button.
struct TQuenmarkMediaPlayer::TButtonBitmaps {
    std::array<std::unique_ptr<TBitmap>, kButtonCount> Enabled;
    std::array<std::unique_ptr<TBitmap>, kButtonCount> Disabled;
    std::array<std::unique_ptr<TBitmap>, kButtonCount> Colored;

    // Each button has three resources named by prefix and button, for example "EN_MPPLAY",
    // "DI_MPPLAY" and "CL_MPPLAY".
    TButtonBitmaps()
    {
        for (int I = 0; I < kButtonCount; ++I) {
            Enabled[I] = LoadBitmapResource(Format("%s_%s", {"EN", kButtonNames[I]}));
            Disabled[I] = LoadBitmapResource(Format("%s_%s", {"DI", kButtonNames[I]}));
            Colored[I] = LoadBitmapResource(Format("%s_%s", {"CL", kButtonNames[I]}));
        }
    }
};

const TEnumType& MPBtnTypeType()
{
    static const TEnumType Type(
        "TMPBtnType", {"btPlay", "btPause", "btStop", "btNext", "btPrev", "btStep", "btBack", "btRecord", "btEject"});
    return Type;
}

const TEnumType& MPDeviceTypesType()
{
    static const TEnumType Type("TMPDeviceTypes",
                                {"dtAutoSelect", "dtAVIVideo", "dtCDAudio", "dtDAT", "dtDigitalVideo", "dtMMMovie",
                                 "dtOther", "dtOverlay", "dtScanner", "dtSequencer", "dtVCR", "dtVideodisc",
                                 "dtWaveAudio"});
    return Type;
}

const char* MciDeviceTypeName(TMPDeviceTypes Type)
{
    return kDeviceTypeNames[Type];
}

const TMetaClass& TQuenmarkMediaPlayer::StaticClass()
{
    using P = TQuenmarkMediaPlayer;
    // Built once on first use. The defaults listed are the values that are not stored in the form.
    static const TMetaClass Class =
        TClassBuilder<P>("TQuenmarkMediaPlayer", &TCustomControl::StaticClass())
            .Boolean("AutoEnable", &P::AutoEnable, &P::SetAutoEnable)
            .Default(true)
            .Boolean("AutoOpen", &P::AutoOpen, &P::SetAutoOpen)
            .Default(false)
            .Boolean("AutoRewind", &P::AutoRewind, &P::SetAutoRewind)
            .Default(true)
            .Boolean("CDbyDrive", &P::CDbyDrive, &P::SetCDbyDrive)
            .Default(false)
            .Set("ColoredButtons", MPBtnTypeType(), &P::ColoredButtons, &P::SetColoredButtons)
            .Default(kAllButtons)
            .Set("EnabledButtons", MPBtnTypeType(), &P::EnabledButtons, &P::SetEnabledButtons)
            .Default(kAllButtons)
            .Set("VisibleButtons", MPBtnTypeType(), &P::VisibleButtons, &P::SetVisibleButtons)
            .Default(kAllButtons)
            .Enum("DeviceType", MPDeviceTypesType(), &P::DeviceType, &P::SetDeviceType)
            .Default(dtAutoSelect)
            .Component("Display", &P::Display, &P::SetDisplay)
            .String("FileName", &P::FileName, &P::SetFileName)
            .Boolean("Shareable", &P::Shareable, &P::SetShareable)
            .Default(false)
            .Boolean("TabStop", &P::TabStop, &P::SetTabStop)
            .Default(true)
            .Event("OnClick", &P::OnClick)
            .Event("OnPostClick", &P::OnPostClick)
            .Event("OnNotify", &P::OnNotify)
            .Build();
    return Class;
}

namespace {
// Forces registration during static initialization, so forms can create the class by name.
const bool Registered = (RegisterClass(TQuenmarkMediaPlayer::StaticClass()), true);
}

TQuenmarkMediaPlayer::TQuenmarkMediaPlayer(TComponent* AOwner) : TCustomControl(AOwner)
{
    // The initial size is 240 by 30 pixels.
    StoreBounds(0, 0, 240, 30);
    SetTabStop(true);
}

TQuenmarkMediaPlayer::~TQuenmarkMediaPlayer()
{
    // The device is closed directly rather than through Close, so the destructor neither throws
    // nor touches error_ or the one-shot flags.
    if (deviceId_ != 0) {
        MCI_GENERIC_PARMS Params;
        mciSendCommandA(deviceId_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&Params));
    }
}

void TQuenmarkMediaPlayer::SetColoredButtons(TButtonSet Value)
{
    coloredButtons_ = Value;
    Invalidate();
}

void TQuenmarkMediaPlayer::SetEnabledButtons(TButtonSet Value)
{
    enabledButtons_ = Value;
    Invalidate();
}

void TQuenmarkMediaPlayer::SetVisibleButtons(TButtonSet Value)
{
    visibleButtons_ = Value;
    Invalidate();
}

void TQuenmarkMediaPlayer::SetDisplay(TWinControl* Value)
{
    // With FreeNotification, Notification clears display_ when the display component is destroyed,
    // so no dangling pointer remains.
    display_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TQuenmarkMediaPlayer::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == display_)
        display_ = nullptr;
}

void TQuenmarkMediaPlayer::Loaded()
{
    TCustomControl::Loaded();
    // Opens only at run time, not while designing. An error from Open propagates out of Loaded.
    if (autoOpen_ && !ComponentState().Contains(csDesigning))
        Open();
}

std::string TQuenmarkMediaPlayer::ErrorMessage() const
{
    // Reports on error_, the code of the last command sent. The text is cut at its first NUL.
    std::string Text(kErrorTextLength, '\0');
    if (!mciGetErrorStringA(error_, Text.data(), kErrorTextLength))
        return "Unknown error code";
    Text.resize(Text.find('\0'));
    return Text;
}

void TQuenmarkMediaPlayer::CheckIfOpen() const
{
    if (deviceId_ == 0)
        throw EMCIDeviceError("No MCI device open");
}

DWORD TQuenmarkMediaPlayer::CommandFlags(bool PlayLike)
{
    // Unless overridden, play-like commands notify and return at once, and all other commands wait
    // without notifying. Both overrides are cleared here, so they last for one command only.
    const bool Wait = wait_.value_or(!PlayLike);
    const bool Notify = notify_.value_or(PlayLike);
    wait_.reset();
    notify_.reset();
    return (Wait ? MCI_WAIT : 0) | (Notify ? MCI_NOTIFY : 0);
}

MCIERROR TQuenmarkMediaPlayer::Send(UINT Command, DWORD Flags, void* Params)
{
    // Every parameter record starts with the callback window.
    *static_cast<DWORD_PTR*>(Params) = Flags & MCI_NOTIFY ? Handle() : 0;
    // Every command overwrites error_, so a later command hides an earlier failure.
    error_ = mciSendCommandA(deviceId_, Command, Flags, reinterpret_cast<DWORD_PTR>(Params));
    return error_;
}

uint32_t TQuenmarkMediaPlayer::Status(DWORD Item, DWORD Flags, uint32_t Track)
{
    MCI_STATUS_PARMS Params;
    Params.dwItem = Item;
    Params.dwTrack = Track;
    // Status always waits and never goes through CommandFlags, so a query between setting an
    // override and the next command does not consume it.
    Send(MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM | Flags, &Params);
    return uint32_t(Params.dwReturn);
}

void TQuenmarkMediaPlayer::Open()
{
    // Reopening closes the current device first; if that close fails, Close does not clear
    // deviceId_.
    if (deviceId_ != 0)
        Close();
    if (cdByDrive_)
        OpenByDrive();
    else
        OpenByCommand();
    if (error_ != 0)
        throw EMCIDeviceError(ErrorMessage());
    // Measured before the switch to TMSF, so the step size is a tenth of the length in the
    // device's opening format.
    frames_ = Length() / 10;
    ReadCapabilities();
    // CD audio and videodiscs use track/minute/second/frame, which Next and Previous need in order
    // to find track boundaries.
    if (deviceType_ == dtCDAudio || deviceType_ == dtVideodisc)
        SetTimeFormat(tfTMSF);
    // Next and Previous are always enabled. Step, Back, Play, Record and Eject follow the
    // capabilities, and Pause and Stop stay off until playing starts.
    enabledButtons_ = ButtonBit(btNext) | ButtonBit(btPrev);
    enabledButtons_ = With(enabledButtons_, btStep, canStep_);
    enabledButtons_ = With(enabledButtons_, btBack, canStep_);
    enabledButtons_ = With(enabledButtons_, btPlay, canPlay_);
    enabledButtons_ = With(enabledButtons_, btRecord, canRecord_);
    enabledButtons_ = With(enabledButtons_, btEject, canEject_);
    // A device that is already playing gets the playing button state right away.
    if (Mode() == mpPlaying)
        AutoButtonSet(btPlay);
    Invalidate();
}

void TQuenmarkMediaPlayer::OpenByDrive()
{
    // Only the first character of FileName is used as the drive letter. Example: FileName "D:"
    // with default flags gives "open D: type cdaudio alias mydevice wait".
    const std::string Letter = fileName_.empty() ? std::string() : fileName_.substr(0, 1);
    const char* Type = deviceType_ == dtAutoSelect ? "cdaudio" : MciDeviceTypeName(deviceType_);
    const DWORD Flags = CommandFlags(false);
    std::string Command = "open " + Letter + ": type " + Type + " alias mydevice";
    if (Flags & MCI_WAIT)
        Command += " wait";
    if (Flags & MCI_NOTIFY)
        Command += " notify";
    Command.resize(std::min(Command.size(), kCommandLimit));
    char Reply[kReplyLength] = {};
    error_ = mciSendStringA(Command.c_str(), Reply, kReplyLength, Handle());
    // The device id is looked up by the fixed alias used in the command.
    if (error_ == 0)
        deviceId_ = mciGetDeviceIDA("mydevice");
}

void TQuenmarkMediaPlayer::OpenByCommand()
{
    MCI_OPEN_PARMSA Params;
    DWORD Flags = CommandFlags(false);
    // The type and the element are sent only when they are set, so MCI can choose the device from
    // the file name alone.
    if (deviceType_ != dtAutoSelect) {
        Params.lpstrDeviceType = MciDeviceTypeName(deviceType_);
        Flags |= MCI_OPEN_TYPE;
    }
    if (!fileName_.empty()) {
        Params.lpstrElementName = fileName_.c_str();
        Flags |= MCI_OPEN_ELEMENT;
    }
    if (shareable_)
        Flags |= MCI_OPEN_SHAREABLE;
    Params.dwCallback = Flags & MCI_NOTIFY ? Handle() : 0;
    // MCI_OPEN is sent to device 0 because no device is open yet.
    error_ = mciSendCommandA(0, MCI_OPEN, Flags, reinterpret_cast<DWORD_PTR>(&Params));
    if (error_ == 0)
        deviceId_ = Params.wDeviceID;
}

void TQuenmarkMediaPlayer::ReadCapabilities()
{
    // Each query goes through Send and so overwrites error_; a rejected query reads as 0, meaning
    // the device lacks that capability.
    const auto Capability = [this](DWORD Item) {
        MCI_GETDEVCAPS_PARMS Params;
        Params.dwItem = Item;
        Send(MCI_GETDEVCAPS, MCI_WAIT | MCI_GETDEVCAPS_ITEM, &Params);
        return Params.dwReturn;
    };
    canPlay_ = Capability(MCI_GETDEVCAPS_CAN_PLAY) != 0;
    canRecord_ = Capability(MCI_GETDEVCAPS_CAN_RECORD) != 0;
    canEject_ = Capability(MCI_GETDEVCAPS_CAN_EJECT) != 0;
    hasVideo_ = Capability(MCI_GETDEVCAPS_HAS_VIDEO) != 0;
    const DWORD Type = Capability(MCI_GETDEVCAPS_DEVICE_TYPE);
    // Only those four device types can step; CD audio never can, so Step and Back do nothing for
    // it.
    canStep_ = Type == MCI_DEVTYPE_ANIMATION || Type == MCI_DEVTYPE_DIGITAL_VIDEO || Type == MCI_DEVTYPE_OVERLAY ||
        Type == MCI_DEVTYPE_VCR;
    // Clearing error_ keeps a rejected capability query from making Tracks return 0 afterwards.
    error_ = 0;
}

void TQuenmarkMediaPlayer::Close()
{
    CheckIfOpen();
    MCI_GENERIC_PARMS Params;
    // On failure the device stays open and error_ holds the reason.
    if (Send(MCI_CLOSE, CommandFlags(false), &Params) == 0) {
        deviceId_ = 0;
        enabledButtons_ = 0;
        Invalidate();
    }
}

bool TQuenmarkMediaPlayer::AtEnd()
{
    return Position() == Length();
}

void TQuenmarkMediaPlayer::Play()
{
    CheckIfOpen();
    // Rewinds only for a plain play at the end; an explicit from or to position is played as
    // given.
    if (autoRewind_ && !from_ && !to_ && AtEnd()) {
        MCI_SEEK_PARMS Seek;
        Send(MCI_SEEK, MCI_WAIT | MCI_SEEK_TO_START, &Seek);
    }
    MCI_PLAY_PARMS Params;
    // Plays notify by default and do not wait, so the window keeps running and MM_MCINOTIFY
    // arrives when playing stops.
    DWORD Flags = CommandFlags(true);
    if (from_) {
        Params.dwFrom = *from_;
        Flags |= MCI_FROM;
    }
    if (to_) {
        Params.dwTo = *to_;
        Flags |= MCI_TO;
    }
    // Cleared before the command is sent, so they do not carry over to a later play even if this
    // one fails.
    from_.reset();
    to_.reset();
    Send(MCI_PLAY, Flags, &Params);
}

void TQuenmarkMediaPlayer::Pause()
{
    CheckIfOpen();
    // Pause acts as a toggle: a paused device is resumed instead.
    if (Mode() == mpPaused) {
        Resume();
        return;
    }
    MCI_GENERIC_PARMS Params;
    Send(MCI_PAUSE, CommandFlags(false), &Params);
}

void TQuenmarkMediaPlayer::Resume()
{
    // The flags stay for the play that stands in when resuming fails.
    const std::optional<bool> Wait = wait_;
    const std::optional<bool> Notify = notify_;
    MCI_GENERIC_PARMS Params;
    // A successful resume ends here; otherwise playing from the current position stands in for it.
    if (Send(MCI_RESUME, CommandFlags(true), &Params) == 0)
        return;
    wait_ = Wait;
    notify_ = Notify;
    Play();
}

void TQuenmarkMediaPlayer::Stop()
{
    CheckIfOpen();
    MCI_GENERIC_PARMS Params;
    Send(MCI_STOP, CommandFlags(false), &Params);
    // Stop also rewinds, unless the device is already at its start.
    if (Position() != Start()) {
        MCI_SEEK_PARMS Seek;
        Send(MCI_SEEK, MCI_WAIT | MCI_SEEK_TO_START, &Seek);
    }
}

void TQuenmarkMediaPlayer::SeekTo(uint32_t Target, bool Playing)
{
    if (Playing) {
        MCI_GENERIC_PARMS Pause;
        // The pause waits, and its flags are explicit, so the one-shot overrides are left for the
        // seek that follows.
        Send(MCI_PAUSE, MCI_WAIT, &Pause);
    }
    MCI_SEEK_PARMS Params;
    Params.dwTo = Target;
    // The seek waits by default, so Play starts from the new position.
    Send(MCI_SEEK, CommandFlags(false) | MCI_TO, &Params);
    if (Playing)
        Play();
}

void TQuenmarkMediaPlayer::Next()
{
    CheckIfOpen();
    // Without TMSF there are no track numbers, so Next seeks to the end of the medium.
    if (TimeFormat() != tfTMSF) {
        MCI_SEEK_PARMS Params;
        Send(MCI_SEEK, CommandFlags(false) | MCI_SEEK_TO_END, &Params);
        return;
    }
    const bool Playing = Mode() == mpPlaying;
    const uint32_t Track = MCI_TMSF_TRACK(Position());
    // On the last track nothing happens.
    if (Track < Tracks())
        SeekTo(TrackPosition(Track + 1), Playing);
}

void TQuenmarkMediaPlayer::Previous()
{
    CheckIfOpen();
    if (TimeFormat() != tfTMSF) {
        MCI_SEEK_PARMS Params;
        Send(MCI_SEEK, CommandFlags(false) | MCI_SEEK_TO_START, &Params);
        return;
    }
    const bool Playing = Mode() == mpPlaying;
    const uint32_t Here = Position();
    uint32_t Track = MCI_TMSF_TRACK(Here);
    // Example: in track 3 at 0:00:40 the player goes to track 2; at 0:05:00 it goes back to the
    // start of track 3. Track 1 always returns to its own start.
    const bool WithinFirstSecond = MCI_TMSF_MINUTE(Here) == 0 && MCI_TMSF_SECOND(Here) == 0;
    if (WithinFirstSecond && Track > 1)
        --Track;
    SeekTo(TrackPosition(Track), Playing);
}

void TQuenmarkMediaPlayer::Step()
{
    CheckIfOpen();
    if (!canStep_)
        return;
    MCI_STEP_PARMS Params;
    // frames_ is set by Open to a tenth of the length.
    Params.dwFrames = frames_;
    Send(MCI_STEP, CommandFlags(false) | MCI_ANIM_STEP_FRAMES, &Params);
}

void TQuenmarkMediaPlayer::Back()
{
    CheckIfOpen();
    if (!canStep_)
        return;
    MCI_STEP_PARMS Params;
    Params.dwFrames = frames_;
    Send(MCI_STEP, CommandFlags(false) | MCI_ANIM_STEP_FRAMES | MCI_ANIM_STEP_REVERSE, &Params);
}

void TQuenmarkMediaPlayer::StartRecording()
{
    CheckIfOpen();
    MCI_PLAY_PARMS Params;
    // Record takes play-like flags and uses the play parameter record.
    Send(MCI_RECORD, CommandFlags(true), &Params);
}

void TQuenmarkMediaPlayer::Eject()
{
    CheckIfOpen();
    if (!canEject_)
        return;
    MCI_SET_PARMS Params;
    Send(MCI_SET, CommandFlags(false) | MCI_SET_DOOR_OPEN, &Params);
}

TMPModes TQuenmarkMediaPlayer::Mode()
{
    const uint32_t Value = Status(MCI_STATUS_MODE);
    // MCI modes from not-ready to open map onto TMPModes starting at mpNotReady. A failed query or
    // a value outside that range reads as mpNotReady. Mode does not check that a device is open.
    if (error_ != 0 || Value < MCI_MODE_NOT_READY || Value > MCI_MODE_OPEN)
        return mpNotReady;
    return TMPModes(Value - MCI_MODE_NOT_READY);
}

uint32_t TQuenmarkMediaPlayer::Position()
{
    return Status(MCI_STATUS_POSITION);
}

void TQuenmarkMediaPlayer::SetPosition(uint32_t Value)
{
    CheckIfOpen();
    MCI_SEEK_PARMS Params;
    Params.dwTo = Value;
    Send(MCI_SEEK, CommandFlags(false) | MCI_TO, &Params);
}

uint32_t TQuenmarkMediaPlayer::Start()
{
    CheckIfOpen();
    return Status(MCI_STATUS_POSITION, MCI_STATUS_START);
}

uint32_t TQuenmarkMediaPlayer::Length()
{
    CheckIfOpen();
    return Status(MCI_STATUS_LENGTH);
}

uint32_t TQuenmarkMediaPlayer::Tracks()
{
    CheckIfOpen();
    // The previous command's failure makes this return 0 without asking the device.
    if (error_ != 0)
        return 0;
    return Status(MCI_STATUS_NUMBER_OF_TRACKS);
}

uint32_t TQuenmarkMediaPlayer::TrackLength(uint32_t Track)
{
    CheckIfOpen();
    return Status(MCI_STATUS_LENGTH, MCI_TRACK, Track);
}

uint32_t TQuenmarkMediaPlayer::TrackPosition(uint32_t Track)
{
    return Status(MCI_STATUS_POSITION, MCI_TRACK, Track);
}

TMPTimeFormats TQuenmarkMediaPlayer::TimeFormat()
{
    CheckIfOpen();
    // The device's format number is cast straight to TMPTimeFormats.
    return TMPTimeFormats(Status(MCI_STATUS_TIME_FORMAT));
}

void TQuenmarkMediaPlayer::SetTimeFormat(TMPTimeFormats Value)
{
    CheckIfOpen();
    MCI_SET_PARMS Params;
    Params.dwTimeFormat = Value;
    // A format change never notifies, and it waits because of the non-play default.
    notify_ = false;
    Send(MCI_SET, CommandFlags(false) | MCI_SET_TIME_FORMAT, &Params);
}

void TQuenmarkMediaPlayer::AutoButtonSet(TMPBtnType Button)
{
    TButtonSet Set = enabledButtons_;
    switch (Button) {
    case btPlay:
    case btRecord:
        // Once playing or recording, Pause and Stop are on, and Play and Record are off.
        Set |= ButtonBit(btPause) | ButtonBit(btStop);
        Set &= ~(ButtonBit(btPlay) | ButtonBit(btRecord));
        break;
    // After a pause, Play and Record follow the capabilities again; Pause and Stop keep their
    // state.
    case btPause: Set = With(With(Set, btPlay, canPlay_), btRecord, canRecord_); break;
    default:
        // Every other button, Next and Previous included, turns Pause and Stop off and restores
        // Play and Record by capability.
        Set = With(With(Set, btPlay, canPlay_), btRecord, canRecord_);
        Set &= ~(ButtonBit(btPause) | ButtonBit(btStop));
        break;
    }
    SetEnabledButtons(Set);
}

void TQuenmarkMediaPlayer::DoClick(TMPBtnType Button)
{
    switch (Button) {
    case btPlay: Play(); break;
    case btPause: Pause(); break;
    case btStop: Stop(); break;
    case btNext: Next(); break;
    case btPrev: Previous(); break;
    case btStep: Step(); break;
    case btBack: Back(); break;
    case btRecord: StartRecording(); break;
    case btEject: Eject(); break;
    }
}

void TQuenmarkMediaPlayer::RunButton(TMPBtnType Button)
{
    bool DoDefault = true;
    // OnClick can clear DoDefault to skip both the command and the automatic enabling. OnPostClick
    // runs either way.
    if (OnClick)
        OnClick(this, Button, DoDefault);
    if (DoDefault) {
        DoClick(Button);
        if (autoEnable_)
            AutoButtonSet(Button);
    }
    if (OnPostClick)
        OnPostClick(this, Button);
}

void TQuenmarkMediaPlayer::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case MM_MCINOTIFY:
        // When the device has stopped, the buttons take the stopped state, as AutoButtonSet's
        // default case would set them.
        if (autoEnable_ && Mode() == mpStopped) {
            TButtonSet Set = With(With(enabledButtons_, btPlay, canPlay_), btRecord, canRecord_);
            SetEnabledButtons(Set & ~(ButtonBit(btPause) | ButtonBit(btStop)));
        }
        switch (Message.WParam) {
        case MCI_NOTIFY_SUPERSEDED: notifyValue_ = nvSuperseded; break;
        case MCI_NOTIFY_ABORTED: notifyValue_ = nvAborted; break;
        case MCI_NOTIFY_FAILURE: notifyValue_ = nvFailure; break;
        // Any other notification code counts as successful.
        default: notifyValue_ = nvSuccessful; break;
        }
        if (OnNotify)
            OnNotify(this);
        // Handled messages do not reach the base class.
        return;
    // Asks the dialog manager to deliver arrow keys, so KeyDown can move the focus between
    // buttons.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    }
    TCustomControl::WndProc(Message);
}

int TQuenmarkMediaPlayer::VisibleCount() const
{
    int Count = 0;
    for (int I = 0; I < kButtonCount; ++I)
        Count += Has(visibleButtons_, TMPBtnType(I));
    return Count;
}

int TQuenmarkMediaPlayer::ButtonAt(int32_t X) const
{
    const int Count = VisibleCount();
    if (Count == 0 || X < 0 || X >= Width())
        return -1;
    // The width is split into equal cells, one per visible button. Example: Width 240 with 9
    // visible buttons and X 100 gives cell 100*9/240 = 3, the fourth visible button.
    int Cell = X * Count / Width();
    for (int I = 0; I < kButtonCount; ++I) {
        if (!Has(visibleButtons_, TMPBtnType(I)))
            continue;
        if (Cell-- == 0)
            return I;
    }
    return -1;
}

const TBitmap& TQuenmarkMediaPlayer::ButtonBitmap(TMPBtnType Button) const
{
    // A disabled button shows its disabled bitmap even if it is also in the coloured set.
    if (!Has(enabledButtons_, Button))
        return *bitmaps_->Disabled[Button];
    return Has(coloredButtons_, Button) ? *bitmaps_->Colored[Button] : *bitmaps_->Enabled[Button];
}

void TQuenmarkMediaPlayer::Paint()
{
    const int Count = VisibleCount();
    if (Count == 0)
        return;
    if (!bitmaps_)
        bitmaps_ = std::make_unique<TButtonBitmaps>();
    const HDC DC = Canvas()->Handle();
    int Cell = 0;
    for (int I = 0; I < kButtonCount; ++I) {
        const auto Button = TMPBtnType(I);
        if (!Has(visibleButtons_, Button))
            continue;
        // The same integer division as ButtonAt, so clicks land on the cell drawn. Example: 240
        // pixels and 9 buttons give cells 0 to 26, 26 to 53, and so on.
        RECT R{Cell * Width() / Count, 0, (Cell + 1) * Width() / Count, Height()};
        ++Cell;
        DrawFrameControl(DC, &R, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_ == I ? DFCS_PUSHED : 0));
        TBitmap& Bitmap = const_cast<TBitmap&>(ButtonBitmap(Button));
        // A pressed button's bitmap moves one pixel right and down.
        const int32_t Shift = pressed_ == I ? 1 : 0;
        Canvas()->Draw((R.left + R.right - Bitmap.Width()) / 2 + Shift,
                       (R.top + R.bottom - Bitmap.Height()) / 2 + Shift, &Bitmap);
        // The focus rectangle, inset 3 pixels, is drawn only while the control itself has focus.
        if (I == focusedButton_ && Focused()) {
            InflateRect(&R, -3, -3);
            Canvas()->DrawFocusRect(R);
        }
    }
}

void TQuenmarkMediaPlayer::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    const int Hit = ButtonAt(X);
    // Only a left click on an enabled button starts a press.
    if (Button != mbLeft || Hit < 0 || !Has(enabledButtons_, TMPBtnType(Hit)))
        return;
    pressed_ = Hit;
    focusedButton_ = Hit;
    // With the mouse captured, MouseUp arrives even when the button is released outside the
    // control.
    SetCapture(Handle());
    Invalidate();
}

void TQuenmarkMediaPlayer::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    const int Pressed = pressed_;
    if (Button == mbLeft && Pressed >= 0) {
        pressed_ = -1;
        ReleaseCapture();
        Invalidate();
        // A press counts only if it is released over the same button and within the control's
        // height; releasing anywhere else cancels it.
        if (ButtonAt(X) == Pressed && Y >= 0 && Y < Height())
            RunButton(TMPBtnType(Pressed));
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TQuenmarkMediaPlayer::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const int Step = Key == VK_LEFT ? -1 : Key == VK_RIGHT ? 1 : 0;
    // Space runs the focused button only if it is both visible and enabled.
    if (Key == VK_SPACE && Has(visibleButtons_ & enabledButtons_, TMPBtnType(focusedButton_))) {
        RunButton(TMPBtnType(focusedButton_));
        return;
    }
    if (Step == 0)
        return;
    // The arrows move to the next visible button in their direction and stop at either end without
    // wrapping.
    for (int I = focusedButton_ + Step; I >= 0 && I < kButtonCount; I += Step) {
        if (Has(visibleButtons_, TMPBtnType(I))) {
            focusedButton_ = I;
            Invalidate();
            return;
        }
    }
}

TTimeFormatScope::TTimeFormatScope(TQuenmarkMediaPlayer& Player, TMPTimeFormats Format)
    : player_(Player), saved_(Player.TimeFormat())
{
    Player.SetTimeFormat(Format);
}

TTimeFormatScope::~TTimeFormatScope()
{
    // Restores the format only while a device is open: SetTimeFormat throws on a closed device,
    // and a throw from a destructor would terminate the program.
    if (player_.DeviceID() != 0)
        player_.SetTimeFormat(saved_);
}
