// TCDMainFrm: the player's main window. It follows one CD drive through its
// device component MediaPlayer1, polled by the update timer UpDateTmr: the
// first tick picks and opens a drive and handles the "-play" command line,
// every tick refreshes the readout and notices a new disc, a tape side being
// dubbed is played track by track, and while no disc is present the window
// thread waits in a loop that pumps messages.
#pragma once

#include "pictures/Cdimgfrm.h"

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/DiscIdentity.h"
#include "cdcommon/OnePerDrive.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/ListBox.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/win/user/Messages.h"
#include "player/RecordState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TAudioCDEvents;
class TBitBtn;
class TComboBox;
class TCustomListBox;
class TEdit;
class TGauge;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TrhTabComboBox;
class TrhTabComboHeader;
class TSaveDialog;
class TTimer;
class TQuenmarkMediaPlayer;

// Messages the main window receives, both parameters 0 (WM_RESTOREINSTANCE
// too, in OnePerDrive.h, and WM_ATTACHPICTURE in pictures/Cdimgfrm.h).
constexpr UINT WM_RECORDTICK = WM_USER + 2;
constexpr UINT WM_RELOADDISCDATA = WM_USER + 3;

// The window's recording state, one of the kRecord* values.
extern uint8_t RecordState;

// MediaPlayer1.Tag: the loop's device state.
constexpr int32_t kDeviceReady = 0;
constexpr int32_t kDeviceRetry = 253;     // skip one tick after a failed opening
constexpr int32_t kDeviceFirstTick = 254; // the first tick is still to run
constexpr int32_t kDeviceClosed = 255;    // closing, or no usable device

// The gauge's share of a track played, in percent: 0 to 100 whatever the
// position (a pregap lies before the track's start) and 0 for a track of
// length 0.
int32_t TrackProgressPercent(uint32_t Position, uint32_t TrackStart, uint32_t TrackLength);

class TCDMainFrm : public TForm {
public:
    explicit TCDMainFrm(TComponent* AOwner);
    ~TCDMainFrm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Components of the stored form.
    TLabel* TrkInfo = nullptr;
    TLabel* CurTrkT = nullptr;
    TLabel* TotalT = nullptr;
    TLabel* StatusLbl = nullptr;
    TGauge* TimeGauge = nullptr;
    TBitBtn* Play = nullptr;
    TBitBtn* Pause = nullptr;
    TBitBtn* Stop = nullptr;
    TBitBtn* Back = nullptr;
    TBitBtn* nextBtn = nullptr;
    TBitBtn* Eject = nullptr;
    TBitBtn* RecordBtn = nullptr;
    TBitBtn* EditTrk = nullptr;
    TBitBtn* SaveIni = nullptr;
    TBitBtn* AttachPic = nullptr;
    TBitBtn* CloseBtn = nullptr;
    TEdit* ArtistNameEB = nullptr;
    TEdit* TitleNameEB = nullptr;
    // One item per track: the number, a TAB and the name. Its Tag is the
    // index last chosen.
    TrhTabComboBox* TrackNameTCB = nullptr;
    TrhTabComboHeader* rhTabComboHeader1 = nullptr;
    // One item per CD-ROM drive ("E:", followed by " is in use by another
    // program" after a failed change to it); its Tag is the index of the
    // drive actually open.
    TComboBox* DriveCB = nullptr;
    TQuenmarkMediaPlayer* MediaPlayer1 = nullptr;
    TTimer* UpDateTmr = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* ImportfromCDPLAYERINI1 = nullptr;
    TMenuItem* SettingsMenu = nullptr;
    TPopupMenu* PrevPopup = nullptr;
    TMenuItem* StartPosPm = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    // Tells of discs arriving and leaving; holds the Audio CD autorun options.
    TAudioCDEvents* AudioCDEvents1 = nullptr;

    // The program's arguments, read by the first tick.
    std::vector<std::string> CommandLine;
    // Ends the process with an exit code (the first tick's fatal device
    // errors); tests replace it.
    std::function<void(uint32_t ExitCode)> EndProcess;

    bool FormReady() const { return formReady_; }

    // Handlers bound by the stored form.
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void UpDateTmrTimer(TObject* Sender);
    void MediaPlayer1Notify(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void PlayClick(TObject* Sender);
    void PauseClick(TObject* Sender);
    void StopClick(TObject* Sender);
    void BackClick(TObject* Sender);
    void nextBtnClick(TObject* Sender);
    void StartPosPmClick(TObject* Sender);
    void EjectClick(TObject* Sender);
    void TrackNameTCBClick(TObject* Sender);
    void TrackNameTCBEnter(TObject* Sender);
    void TrackNameTCBExit(TObject* Sender);
    void ArtistNameEBChange(TObject* Sender);
    void ArtistNameEBKeyPress(TObject* Sender, char& Key);
    void SaveIniClick(TObject* Sender);
    void EditTrkClick(TObject* Sender);
    void DriveCBChange(TObject* Sender);
    void DriveCBDrawItem(TWinControl* Control, int32_t Index, TRect Rect, TOwnerDrawState State);
    void ImportfromCDPLAYERINI1Click(TObject* Sender);
    // The settings dialog, created on first need and kept, given the Audio CD
    // events component and shown without waiting.
    void SettingsMenuClick(TObject* Sender);
    void About1Click(TObject* Sender);
    void Contents1Click(TObject* Sender);
    void AttachPicClick(TObject* Sender);
    void Exit1Click(TObject* Sender);
    // The CD events of the drives: a disc arrived in or left drive Drive.
    void AudioCDEvents1AfterArrival(TObject* Sender, char Drive);
    void CDEvents1AfterRemove(TObject* Sender, char Drive);

    // The artist and title edits and the track list show Titles; the first
    // track is selected.
    void ShowDiscTitles(const TDiscTitles& Titles);
    // What the edits and the track list show now.
    TDiscTitles ShownDiscTitles() const;
    // Dubbing: the "Recording Options" dialog, the disc's plan saved, the
    // tape preparation wizard, then the sides played track by track.
    void RecordBtnClick(TObject* Sender);

    // The conversion batch of a "CD ->" tape size (upper-cased): the chosen
    // tracks extracted, and in the MP3 mode encoded and tagged. Record does
    // nothing until it has ended.
    void RunConversionBatch(const std::string& Mode);
    // The batch's hand-over: the update loop stops and the CD device is
    // closed while outside programs read the disc; TrkInfo shows Caption.
    // The commands that need the drive are disabled meanwhile.
    void HandCdOver(const std::string& Caption);
    // The update timer off and the device marked closed again, whatever
    // happened to them since the hand-over.
    void KeepCdHandedOver();
    // The commands back as they were, the CD device reopened (through the
    // drive box when it is enabled), the loop running and the disc loaded
    // again.
    void TakeCdBack();

    // Loads (false) or saves (true) the current disc's section of
    // "Velmorin.ini"; a disc not yet in the file gets the default entry.
    void SyncDiscData(bool Save);
    // The disc information (artist, title, track names) was changed and not
    // saved: the questions before it would be lost ask by this, and Save is
    // enabled by it.
    bool DiscInfoUnsaved() const { return discInfoUnsaved_ || setAside_.has_value(); }
    // The disc test; clears the display when there is none.
    bool DiscPresent();
    // The no-disc loop.
    void WaitForDisc();
    // Dispatches a bounded number of pending messages.
    void PumpMessages();
    // The drive open in the window's key of section "Instance".
    void RegisterInstance();

    void UpdateButtons();
    void ClearDisplay();
    void UpdateTimeDisplay();

    void WndProc(TMessage& Message) override;

private:
    // A disc new to "Velmorin.ini" goes to the lookup form, shown without
    // waiting, unless "CDPLAYER.INI" knows it (whose import comes first).
    void HandNewDiscOn(const TDiscIdentity& Disc);
    // Gives the lookup form the disc and the CD device and shows it.
    void HandDiscToLookup(const TDiscIdentity& Disc);
    // The disc information shown is (or is no longer) unsaved; Save follows.
    void SetDiscInfoUnsaved(bool Unsaved);
    // Unsaved disc information set aside while the CD is handed over, shown
    // again (still unsaved) when the same disc comes back.
    struct TSetAsideDiscInfo {
        int32_t Key;
        TDiscTitles Titles;
    };
    void SetUnsavedDiscInfoAside();
    void ShowSetAsideDiscInfo(const std::optional<TSetAsideDiscInfo>& SetAside);
    // A disc event's drive is the one the window follows.
    bool FollowsDrive(char Drive) const;
    // The drive of the open device ("E:"): its FileName, else the drive chosen.
    std::string DiscDrive() const;
    // A new disc that "CDPLAYER.INI" knows, imported from there into its
    // section with the tape planned when the user agrees.
    enum class TNewDiscImport { Imported, NotImported, DiscChanged };
    // DiscChanged: another disc came while the question was open; nothing
    // is written then.
    TNewDiscImport ImportNewDisc(TCustomIniFile& Ini, const TDiscIdentity& Disc);
    // SyncDiscData's work; false when the disc changed under its question.
    bool SyncDisc(bool Save);
    // The menu's import from "CDPLAYER.INI"; the disc is loaded again.
    void ImportCDPlayerDisc(const std::string& Section);
    // Disc events count only while the device is the window's: not before
    // the first tick opens it (that tick looks for itself), nor while it is
    // closed (handed over, or no usable device).
    bool FollowsDiscEvents() const;
    // Brings the Audio CD play command up to this program's path when it
    // names this program (AudioCDPlayCommand.h).
    void AdoptAudioCDPlayCommand();
    enum class TFirstTick { Opened, EndTick };

    void AppIdle(TObject* Sender, bool& Done);
    // Back (Previous) or Next within the disc: nothing before track 2 or on
    // the last track.
    void StepTrack(bool Forward);
    // Opens the device on drive item Index, waiting; EMCIDeviceError when
    // it fails.
    void OpenDrive(int32_t Index);
    void CloseDrawer();
    void OpenDrawer();
    // Shows the correction dialog for track item Index and waits until the
    // user answers, the dialog is hidden or the program ends; the answer
    // (mrNone for none).
    TModalResult CorrectTrackName(int32_t Index, int32_t Count);
    // Stores the dialog's new value as item Index's name when it differs.
    void StoreCorrectedName(int32_t Index);
    // The exit's questions; false when the user keeps the program running.
    bool ExitConfirmed(bool AskRecording);
    // Ends the program, once.
    void ExitProgram();
    TFirstTick FirstTick();
    void FillDriveItems();
    std::string DriveItem(int32_t Index) const;
    // The "-play <track file>" arguments; false when there are none for a
    // listed drive.
    bool PlayFromCommandLine();
    // The Audio CD driver is missing: says so and ends with 266.
    void EndForMissingDriver();
    TFirstTick OpenSingleDevice();
    // The drive walk (TDriveChoice::Walk) and what its end means here.
    TFirstTick OpenDriveByChoice(bool& Opened);
    void FinishOpening(bool Opened);
    void PlayTrack(uint32_t Track);
    // The device's next play covers the track (one-shot From and To, set in
    // the millisecond time format, which the caller holds).
    void SetTrackRange(uint32_t Track);
    // The dialog's check boxes, folders and side choice from the settings.
    void PresetRecordDialog();
    // The wizard, unless the instructions are turned off; false when the
    // user cancelled it.
    bool TapePrepared();
    // Starts dubbing the dialog's sides (both, or side two only) with the
    // tape sequencer: the first track of side one plays, the loop plays the
    // rest, its place kept in the side lists' Tags.
    void StartDubbing(bool SideTwoOnly);
    // The transport while a run starts: Record off, the rest by the mode.
    void ShowDubbingButtons();
    // Refreshes the readout when the device moved or a tape is dubbed and
    // runs the sequencer when a dubbed track ended; false when the tick ends.
    bool FollowDevice();
    // The position moved on a disc that is there; else the readout shows
    // an open drawer or a device that is not ready.
    bool PositionMoved();
    // Plays the next planned track (TTapeSequencer::Step); false when the
    // tick ends here.
    bool RunTapeSequencer();
    void SetReadoutColours(TColor Back, TColor Fore);
    // The gauge: the share of the track played, in percent.
    void UpdateGauge(uint32_t Track);
    // The tick's interval rule (TUpdateTimerRules::TickInterval) and the
    // readout's colours.
    void AdjustInterval(bool Present);
    void LoadDisc(TCustomIniFile& Ini, const TDiscIdentity& Disc);
    void ClearInstance();
    bool Minimized() const;
    bool Dubbing() const;

    // The update timer's rules, the tape sequencer and the drive choice with
    // their views of the form's components; made by FormCreate.
    struct TParts;
    std::unique_ptr<TParts> parts_;
    std::unique_ptr<TBitmap> driveBitmap_;
    HWND focusedTrackList_ = 0;
    bool exiting_ = false;
    // RunConversionBatch is under way; Record is refused meanwhile.
    bool conversionRunning_ = false;
    bool formReady_ = false;
    bool tickBusy_ = false;
    bool discDataFresh_ = false;
    bool discInfoUnsaved_ = false;
    std::optional<TSetAsideDiscInfo> setAside_;
    // SyncDiscData is under way.
    bool syncingDisc_ = false;
    int32_t freshTicks_ = 0;
    uint16_t lastTrack_ = 0;
    uint32_t lastPosition_ = 0;
};

extern TCDMainFrm* CDMainFrm;
