/*
 * Builds the player's main window. The metaclass maps each handler name that the stored form
 * refers to onto a member function. The constructor captures the program's arguments and a
 * process-ending hook before InitForm loads the form. FormCreate then looks up each stored
 * component by name, prepares the drive list and its bitmap, routes the application's idle and
 * activation events to the form, and resets the per-window state. The destructor clears those
 * application hooks so no event reaches the window while it is torn down. RecordState and
 * CDMainFrm are globals shared with the rest of the player.
 */
#include "player/Cdmain.h"

#include "controls/RHTabBox.h"
#include "controls/Rhcmbhdr.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/Dialogs.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/Gauges.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/CommandLine.h"
#include "platform/win/kernel/ProgramCommandLine.h"
#include "platform/win/user/SystemMetrics.h"
#include "player/CdmainParts.h"
#include "player/recording/Recrddlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using detail::kDriveTextGap;

// Starts as kRecordReload, and FormCreate sets it again, so each window created begins in that
// state.
uint8_t RecordState = kRecordReload;
TCDMainFrm* CDMainFrm = nullptr;

int32_t TrackProgressPercent(uint32_t Position, uint32_t TrackStart, uint32_t TrackLength)
{
    // A position at or before the track's start (a pregap) gives 0, and a zero length gives 0
    // instead of dividing by zero.
    if (TrackLength == 0 || Position <= TrackStart)
        return 0;
    // Example: start 10000, length 200000 and position 110000 give 100000 / 200000 * 100 = 50.
    const double Done = double(Position - TrackStart) / TrackLength * 100;
    // Past the track's end the share is capped at 100 before rounding; nearbyint uses the current
    // rounding mode, to nearest by default, so 49.6 gives 50.
    return int32_t(std::nearbyint(std::min(Done, 100.0)));
}

namespace {

// The form file names the tab-column combo and its header: using them links
// their units, which register them.
const bool Registered = (RegisterClass(TCDMainFrm::StaticClass()), TrhTabComboBox::StaticClass(),
                         TrhTabComboHeader::StaticClass(), true);

// The program's arguments after its name.
std::vector<std::string> ProgramArguments()
{
    // The split of the raw command line begins with the program's name, which is dropped so
    // CommandLine holds only the arguments; an empty split stays empty.
    std::vector<std::string> Arguments = SplitCommandLine(GetCommandLineA());
    if (!Arguments.empty())
        Arguments.erase(Arguments.begin());
    return Arguments;
}

// The drive list's drop-down is wide enough for a drive marked as in use.
int32_t DriveListWidth(TComboBox& Box, TBitmap& DriveBitmap)
{
    // A scratch bitmap gives a canvas carrying the box's font, so the measured text width matches
    // the font the drop-down uses.
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(Box.Font());
    // The widest item is a drive name with the in-use mark appended, so that text is measured.
    const int32_t Text = Measure.Canvas()->TextWidth(std::string("W:") + kDriveInUseMark);
    // A few pixels after the text, and the list's frame.
    return DriveBitmap.Width() + kDriveTextGap + Text + 4 + 2 * GetSystemMetrics(SM_CXEDGE);
}

} // namespace

const TMetaClass& TCDMainFrm::StaticClass()
{
    using F = TCDMainFrm;
    // Built once, on the first call, as a function-local static. Each Handler pairs the name used
    // in the form file with the member to call, so renaming either side breaks that binding.
    static const TMetaClass Class = TClassBuilder<F>("TCDMainFrm", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("FormActivate", &F::FormActivate)
                                        .Handler("FormDeactivate", &F::FormDeactivate)
                                        .Handler("FormHide", &F::FormHide)
                                        .Handler("FormClose", &F::FormClose)
                                        .Handler("UpDateTmrTimer", &F::UpDateTmrTimer)
                                        .Handler("MediaPlayer1Notify", &F::MediaPlayer1Notify)
                                        .Handler("FormShow", &F::FormShow)
                                        .Handler("FormResize", &F::FormResize)
                                        .Handler("FormCloseQuery", &F::FormCloseQuery)
                                        .Handler("PlayClick", &F::PlayClick)
                                        .Handler("PauseClick", &F::PauseClick)
                                        .Handler("StopClick", &F::StopClick)
                                        .Handler("BackClick", &F::BackClick)
                                        .Handler("nextBtnClick", &F::nextBtnClick)
                                        .Handler("StartPosPmClick", &F::StartPosPmClick)
                                        .Handler("EjectClick", &F::EjectClick)
                                        .Handler("TrackNameTCBClick", &F::TrackNameTCBClick)
                                        .Handler("TrackNameTCBEnter", &F::TrackNameTCBEnter)
                                        .Handler("TrackNameTCBExit", &F::TrackNameTCBExit)
                                        .Handler("ArtistNameEBChange", &F::ArtistNameEBChange)
                                        .Handler("ArtistNameEBKeyPress", &F::ArtistNameEBKeyPress)
                                        .Handler("SaveIniClick", &F::SaveIniClick)
                                        .Handler("EditTrkClick", &F::EditTrkClick)
                                        .Handler("DriveCBChange", &F::DriveCBChange)
                                        .Handler("DriveCBDrawItem", &F::DriveCBDrawItem)
                                        .Handler("ImportfromCDPLAYERINI1Click", &F::ImportfromCDPLAYERINI1Click)
                                        .Handler("SettingsMenuClick", &F::SettingsMenuClick)
                                        .Handler("About1Click", &F::About1Click)
                                        .Handler("Contents1Click", &F::Contents1Click)
                                        .Handler("AttachPicClick", &F::AttachPicClick)
                                        .Handler("Exit1Click", &F::Exit1Click)
                                        .Handler("RecordBtnClick", &F::RecordBtnClick)
                                        .Handler("AudioCDEvents1AfterArrival", &F::AudioCDEvents1AfterArrival)
                                        .Handler("CDEvents1AfterRemove", &F::CDEvents1AfterRemove)
                                        .Build();
    return Class;
}

// CommandLine is filled before InitForm runs, so FormCreate and the later ticks see the arguments.
// By default EndProcess ends the process with the given code.
TCDMainFrm::TCDMainFrm(TComponent* AOwner)
    : TForm(AOwner), CommandLine(ProgramArguments()), EndProcess([](uint32_t Code) { std::exit(int(Code)); })
{
    InitForm();
}

TCDMainFrm::~TCDMainFrm()
{
    // The window's activation ends while it goes: nothing of the loop follows.
    OnActivate = nullptr;
    OnDeactivate = nullptr;
    OnHide = nullptr;
    // FormCreate bound these four application events to lambdas that capture this. Clearing them
    // keeps the application from calling into the form as it goes.
    if (Application) {
        Application->OnIdle = nullptr;
        Application->OnActivate = nullptr;
        Application->OnDeactivate = nullptr;
        Application->OnRestore = nullptr;
    }
    BeforeDestruction();
    // The dialog must not reach the device control once it is gone.
    if (RecordDlg && RecordDlg->FMediaPlayer == MediaPlayer1)
        RecordDlg->FMediaPlayer = nullptr;
    // The global is cleared only when it points at this window, so destroying another instance
    // leaves it in place.
    if (CDMainFrm == this)
        CDMainFrm = nullptr;
}

void TCDMainFrm::FormCreate(TObject*)
{
    // Each pointer is found by its name in the stored form, so these names must match the form
    // file. Everything below relies on them being set.
    TrkInfo = StoredComponent<TLabel>(*this, "TrkInfo");
    CurTrkT = StoredComponent<TLabel>(*this, "CurTrkT");
    TotalT = StoredComponent<TLabel>(*this, "TotalT");
    StatusLbl = StoredComponent<TLabel>(*this, "StatusLbl");
    TimeGauge = StoredComponent<TGauge>(*this, "TimeGauge");
    Play = StoredComponent<TBitBtn>(*this, "Play");
    Pause = StoredComponent<TBitBtn>(*this, "Pause");
    Stop = StoredComponent<TBitBtn>(*this, "Stop");
    Back = StoredComponent<TBitBtn>(*this, "Back");
    nextBtn = StoredComponent<TBitBtn>(*this, "nextBtn");
    Eject = StoredComponent<TBitBtn>(*this, "Eject");
    RecordBtn = StoredComponent<TBitBtn>(*this, "RecordBtn");
    EditTrk = StoredComponent<TBitBtn>(*this, "EditTrk");
    SaveIni = StoredComponent<TBitBtn>(*this, "SaveIni");
    AttachPic = StoredComponent<TBitBtn>(*this, "AttachPic");
    CloseBtn = StoredComponent<TBitBtn>(*this, "CloseBtn");
    ArtistNameEB = StoredComponent<TEdit>(*this, "ArtistNameEB");
    TitleNameEB = StoredComponent<TEdit>(*this, "TitleNameEB");
    TrackNameTCB = StoredComponent<TrhTabComboBox>(*this, "TrackNameTCB");
    rhTabComboHeader1 = StoredComponent<TrhTabComboHeader>(*this, "rhTabComboHeader1");
    DriveCB = StoredComponent<TComboBox>(*this, "DriveCB");
    MediaPlayer1 = StoredComponent<TQuenmarkMediaPlayer>(*this, "MediaPlayer1");
    UpDateTmr = StoredComponent<TTimer>(*this, "UpDateTmr");
    MainMenu1 = StoredComponent<TMainMenu>(*this, "MainMenu1");
    ImportfromCDPLAYERINI1 = StoredComponent<TMenuItem>(*this, "ImportfromCDPLAYERINI1");
    SettingsMenu = StoredComponent<TMenuItem>(*this, "SettingsMenu");
    PrevPopup = StoredComponent<TPopupMenu>(*this, "PrevPopup");
    StartPosPm = StoredComponent<TMenuItem>(*this, "StartPosPm");
    SaveDialog1 = StoredComponent<TSaveDialog>(*this, "SaveDialog1");
    AudioCDEvents1 = StoredComponent<TAudioCDEvents>(*this, "AudioCDEvents1");
    // Set in code after loading, so the mode stored in the form file does not decide it.
    AudioCDEvents1->SetNotifyMode(nmEvent);
    AdoptAudioCDPlayCommand();
    // TParts is given the form itself and views its components, so it is made only after every
    // pointer above is set.
    parts_ = std::make_unique<TParts>(*this);
    // The drive list starts empty; the drive items are added later.
    DriveCB->Items()->Clear();
    driveBitmap_ = std::make_unique<TBitmap>();
    driveBitmap_->SetHandle(LoadBitmapA(HInstance, "NEWCDROM"));
    // Its background must not show on the highlighted row.
    driveBitmap_->SetTransparent(true);
    // CB_SETDROPPEDWIDTH widens only the opened list, not the closed box. Its width is the bitmap,
    // the gap and the in-use text together.
    DriveCB->Perform(CB_SETDROPPEDWIDTH, WPARAM(DriveListWidth(*DriveCB, *driveBitmap_)), 0);
    Application->SetShowHint(true);

    // These lambdas capture this, which is why the destructor clears them. OnRestore goes to
    // FormDeactivate, just as OnDeactivate does.
    Application->OnIdle = [this](TObject* Sender, bool& Done) { AppIdle(Sender, Done); };
    Application->OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    Application->OnDeactivate = [this](TObject* Sender) { FormDeactivate(Sender); };
    Application->OnRestore = [this](TObject* Sender) { FormDeactivate(Sender); };
    // The per-window state starts over: the form is not ready, no fresh ticks are counted, the
    // last position is 0 and no tick is running.
    RecordState = kRecordReload;
    formReady_ = false;
    freshTicks_ = 0;
    lastPosition_ = 0;
    tickBusy_ = false;
    // The Tag kDeviceFirstTick tells the update timer that the first tick, which picks and opens a
    // drive, has still to run.
    MediaPlayer1->SetTag(kDeviceFirstTick);
}

bool TCDMainFrm::Minimized() const
{
    return WindowState() == wsMinimized;
}

bool TCDMainFrm::Dubbing() const
{
    // Reads the global RecordState, so the answer reflects whatever code set that value last.
    return RecordState == kRecordDubbing;
}
