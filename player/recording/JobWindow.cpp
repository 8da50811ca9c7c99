/*
 * Runs one outside program per job for a conversion window. StartProgram sets up the runner, turns
 * the timer on and watches the process's wait descriptor, so the program's end is handled at once;
 * Timer1Timer is the one-second fallback that hands the outcome to AutoDocDestroyWnd. StopProgram
 * asks the program to close, waits, and offers Yes or Retry before TerminateProcess. output_
 * decides whether a stopped job's file is offered for deletion. The rest keeps the layout: the log
 * pane, stepping aside from the other job window, docking the program's window, and writing the
 * placement once the window has been activated.
 */
#include "player/recording/JobWindow.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/DateFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/Rounding.h"
#include "platform/win/user/FdWatch.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowFocus.h"

#include "cdcommon/VelmorinSettings.h"
#include "player/recording/ConversionLists.h"
#include "player/recording/DesktopWindows.h"
#include "player/recording/ElasticPlacement.h"
#include <algorithm>
#include <poll.h>

namespace {

// Every tick after the first uses this interval, because Timer1Timer sets it on each tick; only
// the first tick uses the interval the stored form gives.
constexpr uint32_t kWatchIntervalMs = 1000;
// Used both for the wait after each quit request in StopProgram and for the wait after the final
// TerminateProcess.
constexpr DWORD kQuitWaitMs = 1000;
constexpr char kDetailsKey[] = "Details";
constexpr char kSplitKey[] = "SplitLocation";
// Applied to the log pane only while it is shown; HideLog drops the minimum to zero and ShowLog
// sets it again.
constexpr uint16_t kLogMinimum = 27;
// The log's share of the client area when it comes back.
constexpr double kLogShare = 0.6358;

// Evaluated at static initialization only for its side effect of calling each class's StaticClass,
// which the stored form's class names need.
[[maybe_unused]] const bool ClassesLinked = (TElasticForm::StaticClass(), TSplitterWnd::StaticClass(),
                                             TPane::StaticClass(), true);

} // namespace

const TMetaClass& TJobWindow::StaticClass()
{
    using F = TJobWindow;
    // Maps the handler names used in the stored form to member functions; KillTrkBtnClick and
    // KillAllBtnClick are pure virtual, so the pointers dispatch to the concrete window's
    // overrides.
    static const TMetaClass Class = TClassBuilder<F>("TJobWindow", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("FormDestroy", &F::FormDestroy)
                                        .Handler("FormShow", &F::FormShow)
                                        .Handler("FormActivate", &F::FormActivate)
                                        .Handler("FormResize", &F::FormResize)
                                        .Handler("FormCloseQuery", &F::FormCloseQuery)
                                        .Handler("FormClose", &F::FormClose)
                                        .Handler("Timer1Timer", &F::Timer1Timer)
                                        .Handler("KillTrkBtnClick", &F::KillTrkBtnClick)
                                        .Handler("KillAllBtnClick", &F::KillAllBtnClick)
                                        .Handler("DetailsBtnClick", &F::DetailsBtnClick)
                                        .Handler("SplitterWnd1Resize", &F::SplitterWnd1Resize)
                                        .Build();
    return Class;
}

TJobWindow::TJobWindow(TComponent* AOwner) : TForm(AOwner)
{
}

TJobWindow::~TJobWindow()
{
    // Removes any descriptor watch, because its callback captures this and must not run once the
    // window is gone.
    StopWatchingProgramEnd();
}

void TJobWindow::WatchProgramEnd()
{
    // Any earlier watch goes first, so at most one endWatch_ exists; a negative descriptor leaves
    // the program's end to the timer alone.
    StopWatchingProgramEnd();
    const int Descriptor = ProcessWaitDescriptor(RunApp1->ProcessHandle());
    if (Descriptor >= 0)
        endWatch_ = WatchFd(Descriptor, POLLIN, [this](short) {
            StopWatchingProgramEnd();
            if (Timer1->Enabled())
                Timer1Timer(Timer1);
        });
}

void TJobWindow::StopWatchingProgramEnd()
{
    if (endWatch_)
        UnwatchFd(endWatch_);
    // Reset even when already zero, so endWatch_ != 0 means exactly that a watch is active;
    // DetachFromBatch relies on this.
    endWatch_ = 0;
}

void TJobWindow::FormCreate(TObject*)
{
    // Until these lookups run RunApp1 is null, and ComponentsFound keeps the resize and move
    // handlers from touching the components.
    RunApp1 = StoredComponent<TRunApp>(*this, "RunApp1");
    StatusMemo = StoredComponent<TMemo>(*this, "StatusMemo");
    Timer1 = StoredComponent<TTimer>(*this, "Timer1");
    KillTrkBtn = StoredComponent<TBitBtn>(*this, "KillTrkBtn");
    KillAllBtn = StoredComponent<TBitBtn>(*this, "KillAllBtn");
    AutoDoc = StoredComponent<TCheckBox>(*this, "AutoDoc");
    DetailsBtn = StoredComponent<TSpeedButton>(*this, "DetailsBtn");
    insideBtnPanel = StoredComponent<TPanel>(*this, "insideBtnPanel");
    SplitterWnd1 = StoredComponent<TSplitterWnd>(*this, "SplitterWnd1");
    BtnPane = StoredComponent<TPane>(*this, "BtnPane");
    MemoPane = StoredComponent<TPane>(*this, "MemoPane");
    ElasticForm1 = StoredComponent<TElasticForm>(*this, "ElasticForm1");
}

void TJobWindow::FormDestroy(TObject*)
{
}

std::string TJobWindow::Stamp()
{
    // The current date and time in parentheses, in whatever form DateTimeToStr gives.
    return "(" + DateTimeToStr(Now()) + ")";
}

void TJobWindow::Log(const std::string& Line)
{
    StatusMemo->Lines()->Add(Line);
}

std::string TJobWindow::ExecutableName() const
{
    return ExtractFileName(RunApp1->Executable());
}

void TJobWindow::PrepareBatch()
{
    // An empty folder stays empty rather than becoming a lone backslash.
    if (!FDestDir.empty())
        FDestDir = IncludeTrailingBackslash(FDestDir);
    judge_ = TExitJudge::FromSetting(FSuccessExitCode);
}

bool TJobWindow::StartProgram(const std::string& CommandLine)
{
    // The timer goes on before Run; the end watch can only be set afterwards because it needs the
    // new process handle. On failure the timer is turned off again.
    StopWatchingProgramEnd();
    RunApp1->SetExecutable(ExpandFileName(FAppPath));
    RunApp1->SetCommandLine(CommandLine);
    RunApp1->SetDefaultDir(FDestDir);
    Timer1->SetEnabled(true);
    const bool Started = RunApp1->Run();
    if (Started) {
        WatchProgramEnd();
        // This has an effect only if the runner already knows a live program window; otherwise
        // Timer1Timer looks for the window and docks it then.
        DockProgramWindow();
    } else {
        Timer1->SetEnabled(false);
        // The job may have made its file so that it could name it.
        output_.RemoveUnfinished();
    }
    return Started;
}

bool TJobWindow::ProgramActive() const
{
    // When the runner cannot tell the process status, the program counts as active while its
    // window is live; with a known status only Running counts.
    const TProcessOutcome Outcome = RunApp1->Outcome();
    if (Outcome.status == TProcessStatus::Unknown)
        return DesktopWindows().IsLive(RunApp1->AppWindow());
    return Outcome.status == TProcessStatus::Running;
}

void TJobWindow::Timer1Timer(TObject*)
{
    // The timer is off while the tick is handled, so the end-watch callback, which checks Enabled,
    // cannot re-enter through a dialog's message loop; the timer comes back on only while the
    // program still runs.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(kWatchIntervalMs);
    // Until the program's window is known, each tick looks for it and docks it as soon as it
    // appears.
    if (!RunApp1->AppWindow()) {
        RunApp1->LookForAppWindow();
        DockProgramWindow();
    }
    if (ProgramActive()) {
        Timer1->SetEnabled(true);
        return;
    }
    // The program ended by itself: its file is no longer a stopped job's leftover, and the
    // concrete window judges the outcome.
    StopWatchingProgramEnd();
    output_.Forget();
    AutoDocDestroyWnd(RunApp1->Outcome());
}

void TJobWindow::StopProgram()
{
    // Each round restores and asks the live window to close, or asks the process to quit when no
    // window is live, then waits a second. An end in time, or any answer other than Retry, leaves
    // the loop.
    const HANDLE Process = RunApp1->ProcessHandle();
    IDesktopWindows& Windows = DesktopWindows();
    while (ProgramActive()) {
        const HWND AppWindow = RunApp1->AppWindow();
        if (Windows.IsLive(AppWindow)) {
            Windows.ShowNormal(AppWindow);
            Windows.AskToClose(AppWindow);
        } else {
            RequestProcessQuit(Process);
        }
        if (WaitForSingleObject(Process, kQuitWaitMs) == WAIT_OBJECT_0)
            break;
        // This window comes forward so the question is not hidden behind the program's window.
        SetForegroundWindow(Handle());
        if (MessageDlg(ExecutableName() + " did not close on my Quit request.\nForce the app to terminate?",
                       mtConfirmation, MsgDlgButton(mbYes) | MsgDlgButton(mbRetry), 0) != mrRetry)
            break;
    }
    // Reached on every exit from the loop, also when the process already ended; the exit code
    // comes from the judge that PrepareBatch made.
    TerminateProcess(Process, judge_.TerminationCode());
    WaitForSingleObject(Process, kQuitWaitMs);
}

void TJobWindow::EndProgramForAbort()
{
    // The timer and the watch go off first, so the program ending during the stop is not judged as
    // a finished job.
    Timer1->SetEnabled(false);
    StopWatchingProgramEnd();
    // keepProgram_, set when the user closed the window and answered No, is used up here;
    // programKept_ keeps it for OfferToDeleteIncomplete, and keepProgram_ is cleared for the next
    // abort.
    programKept_ = keepProgram_;
    if (!keepProgram_)
        StopProgram();
    keepProgram_ = false;
}

void TJobWindow::OfferToDeleteIncomplete(TMsgDlgType Kind)
{
    // Nothing is offered when the program was left running, when no path is noted, or when the
    // file existed before the job.
    if (programKept_ || !output_.LeftUnfinished())
        return;
    // A copy, because Forget clears the string that Path() refers to; forgetting before the box
    // means a second call while the box is up offers nothing.
    const std::string Path = output_.Path();
    output_.Forget();
    if (MessageDlg("Termination left a corrupted file.\nDelete incomplete " + Path + " and reclaim hard drive space?",
                   Kind, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) == mrYes)
        DeleteUnquoted(Path);
}

void TJobWindow::DetachFromBatch()
{
    // A job still watched (the batch ends because the program does) would
    // outlive the batch unjudged: it is stopped, and the file it made is no
    // track. A program the user chose to leave running is no longer watched
    // and stays.
    const bool JobWatched = Timer1->Enabled() || endWatch_ != 0;
    // Both are switched off before the stop, so neither the timer nor the watch judges the job
    // while StopProgram waits.
    Timer1->SetEnabled(false);
    StopWatchingProgramEnd();
    if (JobWatched && ProgramActive()) {
        StopProgram();
        output_.RemoveUnfinished();
    }
    // The lists are let go in every case, also when no program was running.
    DetachLists();
}

void TJobWindow::FormCloseQuery(TObject*, bool& CanClose)
{
    // Asks only while a program runs. Abort keeps the window open, Yes stops the program here, and
    // any other answer leaves it running and sets keepProgram_, so EndProgramForAbort leaves it
    // alone too.
    if (!ProgramActive())
        return;
    switch (MessageDlg("Would you like to terminate the plug-in currently running?", mtConfirmation,
                       MsgDlgButton(mbYes) | MsgDlgButton(mbNo) | MsgDlgButton(mbAbort), 0)) {
    case mrAbort: CanClose = false; break;
    case mrYes:
        Timer1->SetEnabled(false);
        StopProgram();
        break;
    default:
        Timer1->SetEnabled(false);
        keepProgram_ = true;
        break;
    }
}

void TJobWindow::FormClose(TObject*, TCloseAction&)
{
    // Closing the window acts as Abort All through the concrete window's handler.
    KillAllBtnClick(this);
}

void TJobWindow::DetailsBtnClick(TObject*)
{
    const bool Show = DetailsBtn->Down();
    // Returns early when the pane already matches the button; this also covers FormActivate's call
    // when nothing needs to change.
    if (Show == MemoPane->Visible())
        return;
    // Scaling is paused while the height changes, and is updated for the three controls and the
    // design size before it resumes.
    ElasticForm1->DisableScaling();
    // The buttons' pane, and the window's minimum tracked height, may not go below the bottom of
    // the inner button panel.
    const int32_t ButtonsMinimum = insideBtnPanel->Top() + insideBtnPanel->Height();
    BtnPane->SetMinPaneSize(uint16_t(ButtonsMinimum));
    ElasticForm1->SetMinimumTrackHeight(ButtonsMinimum);
    // The window's height changes by the log's size: the log pane alone
    // takes the change, the buttons' pane keeps its size.
    const bool Proportional = SplitterWnd1->ProportionalResize();
    SplitterWnd1->SetProportionalResize(false);
    if (Show)
        ShowLog();
    else
        HideLog();
    SplitterWnd1->SetProportionalResize(Proportional);
    for (TControl* Control : std::initializer_list<TControl*>{BtnPane, MemoPane, StatusMemo})
        ElasticForm1->UpdateControl(Control);
    ElasticForm1->UpdateDesignSize();
    ElasticForm1->EnableScaling();
    SplitterWnd1->UpdatePanes();
    DockProgramWindow();
    // The new height and details state are written at once, but WritePlacementKeys skips this
    // before the first activation.
    WritePlacementKeys();
}

void TJobWindow::ShowLog()
{
    // Adds back the height HideLog took away. Before the first activation the buttons keep their
    // present pane size. Afterwards they get what remains of the splitter once the log takes
    // kLogShare of the client height, never less than their minimum. Example: with client height
    // 400 and splitter height 400, the buttons get 400 - int(254.32) = 146.
    SetHeight(Height() + hiddenLogHeight_);
    MemoPane->SetMinPaneSize(kLogMinimum);
    MemoPane->Show();
    SplitterWnd1->UpdatePanes();
    const int32_t Buttons = activated_ ? SplitterWnd1->Height() - int32_t(ClientHeight() * kLogShare)
                                       : BtnPane->PaneSize();
    BtnPane->SetPaneSize(uint16_t(std::max(Buttons, int32_t(BtnPane->MinPaneSize()))));
}

void TJobWindow::HideLog()
{
    // The size is saved before hiding, so ShowLog and WritePlacementKeys can add it back.
    hiddenLogHeight_ = MemoPane->PaneSize();
    MemoPane->Hide();
    MemoPane->SetMinPaneSize(0);
    SetHeight(Height() - hiddenLogHeight_);
}

void TJobWindow::ReadSplitLocation(TCustomIniFile& Ini)
{
    // Before the first scaling the splitter still has its designed height;
    // it takes the client height then, scaling its panes in proportion. The
    // split is read at the height to come and set at the present one.
    const int32_t Present = SplitterWnd1->Height();
    const int32_t Coming = ClientHeight() > 0 ? ClientHeight() : Present;
    // The present split, scaled to the coming height, is the default text when the key is absent.
    // Example: pane 100 of a 200 splitter with client height 300 gives 150. A stored value is
    // scaled back by the inverse ratio (150 gives 100) and clamped to the present splitter.
    const std::string Current = PlacementFractionText(MulDiv(BtnPane->PaneSize(), Coming, Present), Height());
    const int32_t Buttons = PlacementPixels(Ini.ReadString(PlacementSection(), kSplitKey, Current), Height());
    BtnPane->SetPaneSize(uint16_t(std::clamp(MulDiv(Buttons, Present, Coming), 0, Present)));
}

void TJobWindow::FormShow(TObject*)
{
    TIniFile Ini(kVelmorinIni);
    // The placement is applied first and then stepped aside, so the split is read against the
    // final height.
    ApplyStoredPlacement(*this, *ElasticForm1, Ini, PlacementSection(), false);
    StepAsideFromOtherJobWindows();
    ReadSplitLocation(Ini);
    // Only the button's state is set here, with the log shown by default; FormActivate applies it
    // by calling DetailsBtnClick when the button is up.
    DetailsBtn->SetDown(Ini.ReadBool(PlacementSection(), kDetailsKey, true));
}

void TJobWindow::StepAsideFromOtherJobWindows()
{
    // One step is a caption height plus a frame height. Each visible other job window is checked
    // in turn, and the placement is applied only when SteppedAside changes it.
    const int32_t Step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    for (int32_t I = 0; I < Screen->FormCount(); ++I) {
        const auto* Other = dynamic_cast<const TJobWindow*>(Screen->Forms(I));
        if (!Other || Other == this || !Other->Visible())
            continue;
        const TPlacement Own{Left(), Top(), Width(), Height()};
        const TPlacement Placement = SteppedAside(Own, {Other->Left(), Other->Top(), Other->Width(), Other->Height()},
                                                  Step, Screen->Width(), Screen->Height());
        if (Placement != Own)
            ApplyPlacement(*this, *ElasticForm1, Placement);
    }
}

void TJobWindow::FormActivate(TObject*)
{
    // Runs once. When the stored toggle is up, the log is hidden before activated_ is set, so
    // ShowLog's proportional branch is not used and WritePlacementKeys skips this first layout.
    if (activated_)
        return;
    if (!DetailsBtn->Down())
        DetailsBtnClick(DetailsBtn);
    activated_ = true;
}

void TJobWindow::FormResize(TObject*)
{
    // A resize may arrive while the stored form loads, before FormCreate has found the components.
    if (!ComponentsFound())
        return;
    DockProgramWindow();
    WritePlacementKeys();
    SplitterWnd1->UpdatePanes();
}

void TJobWindow::SplitterWnd1Resize(TObject* Sender)
{
    // Ignored until the first activation, so layout changes while showing neither write the
    // placement nor relay the panes through FormResize.
    if (activated_)
        FormResize(Sender);
}

void TJobWindow::DockProgramWindow()
{
    // Nothing is done while the program has no live window. A minimized window minimizes the
    // program's window; docking needs AutoDoc and the normal state, so while this window is
    // maximized the program's window stays where it is.
    const HWND AppWindow = RunApp1->AppWindow();
    if (!DesktopWindows().IsLive(AppWindow))
        return;
    if (WindowState() == wsMinimized)
        DesktopWindows().Minimize(AppWindow);
    else if (AutoDoc->Checked() && WindowState() == wsNormal)
        DesktopWindows().Dock(AppWindow, Left(), Top() + Height(), Width());
}

void TJobWindow::WndProc(TMessage& Message)
{
    // The base handler runs first, so the new position is already in effect when the program's
    // window is docked and the placement is written.
    TForm::WndProc(Message);
    if (Message.Msg == WM_WINDOWPOSCHANGED && ComponentsFound()) {
        DockProgramWindow();
        WritePlacementKeys();
    }
}

void TJobWindow::WritePlacementKeys()
{
    // Nothing is written before the first activation, while hidden, or while the application
    // terminates, so startup layout and shutdown leave the stored keys as they were.
    if (!activated_ || !Visible() || Application->Terminated())
        return;
    // The height with the log, so that the next start hides it only once.
    const int32_t FullHeight = Height() + (MemoPane->Visible() ? 0 : hiddenLogHeight_);
    TIniFile Ini(kVelmorinIni);
    WritePlacement(Ini, PlacementSection(), kWindowPlacement, {Left(), Top(), Width(), FullHeight}, Screen->Width(),
                   Screen->Height());
    Ini.WriteBool(PlacementSection(), kDetailsKey, DetailsBtn->Down());
    // The split is stored as a fraction of the full height, the same base ReadSplitLocation
    // converts it with.
    Ini.WriteString(PlacementSection(), kSplitKey, PlacementFractionText(BtnPane->PaneSize(), FullHeight));
}
