// TCDMainFrm: the player's main window. It follows one CD drive through its
// device component MediaPlayer1, polled by the update timer UpDateTmr: the
// first tick picks and opens a drive and handles the "-play" command line,
// every tick refreshes the readout and notices a new disc, a tape side being
// dubbed is played track by track, and while no disc is present the window
// thread waits in a loop that pumps messages.
#pragma once

#include "platform/classes/Form.h"
#include "platform/classes/GraphicsTypes.h"
#include "platform/win/Messages.h"
#include "player/DiscDatabase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TBitBtn;
class TComboBox;
class TCustomListBox;
class TEdit;
class TGauge;
class TLabel;
class TTimer;
class TQuenmarkMediaPlayer;

// Messages the main window receives, both parameters 0.
constexpr UINT WM_RESTOREINSTANCE = WM_USER;
constexpr UINT WM_ATTACHPICTURE = WM_USER + 1;
constexpr UINT WM_RECORDTICK = WM_USER + 2;
constexpr UINT WM_RELOADDISCDATA = WM_USER + 3;

// RecordState: 0 idle, 3 a tape side is being dubbed, 6 the drawer was
// opened or the drive changed, so the disc is loaded again when it is back.
constexpr uint8_t kRecordIdle = 0;
constexpr uint8_t kRecordDubbing = 3;
constexpr uint8_t kRecordReload = 6;
extern uint8_t RecordState;

// MediaPlayer1.Tag: the loop's device state.
constexpr int32_t kDeviceReady = 0;
constexpr int32_t kDeviceRetry = 253;      // skip one tick after a failed opening
constexpr int32_t kDeviceFirstTick = 254;  // the first tick is still to run
constexpr int32_t kDeviceClosed = 255;     // closing, or no usable device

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
    TEdit* ArtistNameEB = nullptr;
    TEdit* TitleNameEB = nullptr;
    // One item per CD-ROM drive ("E:"); its Tag is the index of the drive
    // actually open.
    TComboBox* DriveCB = nullptr;
    TQuenmarkMediaPlayer* MediaPlayer1 = nullptr;
    TTimer* UpDateTmr = nullptr;

    // The program's arguments, read by the first tick.
    std::vector<std::string> CommandLine;
    // Ends the process with an exit code (the first tick's fatal device
    // errors); tests replace it.
    std::function<void(uint32_t ExitCode)> EndProcess;

    // The loaded disc's track names (the artist and title are the edits').
    TDiscTitles DiscTitles;

    bool FormReady() const { return formReady_; }

    // Handlers bound by the stored form.
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void UpDateTmrTimer(TObject* Sender);
    void MediaPlayer1Notify(TObject* Sender);
    void PlayClick(TObject* Sender);
    void PauseClick(TObject* Sender);

    // Starts dubbing the "Recording Options" dialog's sides (both, or side
    // two only): the first track of side one plays, the loop plays the rest,
    // the place kept in the side lists' Tags.
    void StartDubbing(bool SideTwoOnly);
    // Loads (false) or saves (true) the current disc's section of
    // "Velmorin.ini"; a disc not yet in the file gets the default entry.
    void SyncDiscData(bool Save);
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
    enum class TFirstTick { Opened, EndTick };

    void AppIdle(TObject* Sender, bool& Done);
    TFirstTick FirstTick();
    void FillDriveItems();
    std::string DriveItem(int32_t Index) const;
    // The "-play <track file>" arguments; false when there are none for a
    // listed drive.
    bool PlayFromCommandLine();
    bool OpenChosenDrive();
    // The Audio CD driver is missing: says so and ends with 266.
    void EndForMissingDriver();
    TFirstTick OpenSingleDevice();
    TFirstTick OpenDriveByChoice(bool& Opened);
    void FinishOpening(bool Opened);
    void PlayTrack(uint32_t Track);
    // Refreshes the readout when the device moved or a tape is dubbed and
    // runs the sequencer when a dubbed track ended; false when the tick ends.
    bool FollowDevice();
    // The position moved on a disc that is there; else the readout shows
    // an open drawer or a device that is not ready.
    bool PositionMoved();
    // Plays the next planned track; false when the tick ends here.
    bool RunTapeSequencer();
    // The side list to play from; null when the user ended the run at the
    // side two prompt.
    TCustomListBox* CurrentSide(bool& Aborted);
    void SetReadoutColours(TColor Back, TColor Fore);
    // The gauge: the share of the track played, in percent.
    void UpdateGauge(uint32_t Track);
    void AdjustInterval(bool Present);
    void LoadDisc(TCustomIniFile& Ini, const std::string& Section);
    void ClearInstance();
    bool Minimized() const;
    bool Dubbing() const;

    bool formReady_ = false;
    bool tickBusy_ = false;
    bool discDataFresh_ = false;
    int32_t freshTicks_ = 0;
    bool sideTwoPrompt_ = false;
    uint16_t lastTrack_ = 0;
    uint32_t lastPosition_ = 0;
};

extern TCDMainFrm* CDMainFrm;
