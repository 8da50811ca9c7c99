#include "player/recording/JobWindow.h"

#include "platform/classes/Application.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/classes/IniFiles.h"
#include "platform/classes/Screen.h"
#include "platform/classes/MessageDialogs.h"
#include "platform/rtl/DateFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/user/FdWatch.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/WindowFocus.h"

#include <poll.h>
#include "player/recording/DesktopWindows.h"
#include "player/shared/VelmorinSettings.h"

namespace {

constexpr uint32_t kWatchIntervalMs = 1000;
constexpr DWORD kQuitWaitMs = 1000;
constexpr char kDetailsKey[] = "Details";

}  // namespace

const TMetaClass& TJobWindow::StaticClass()
{
    using F = TJobWindow;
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
        .Build();
    return Class;
}

TJobWindow::TJobWindow(TComponent* AOwner) : TForm(AOwner) {}

TJobWindow::~TJobWindow()
{
    StopWatchingProgramEnd();
}

void TJobWindow::WatchProgramEnd()
{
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
    endWatch_ = 0;
}

void TJobWindow::FormCreate(TObject*)
{
    RunApp1 = StoredComponent<TRunApp>(*this, "RunApp1");
    StatusMemo = StoredComponent<TMemo>(*this, "StatusMemo");
    Timer1 = StoredComponent<TTimer>(*this, "Timer1");
    KillTrkBtn = StoredComponent<TBitBtn>(*this, "KillTrkBtn");
    KillAllBtn = StoredComponent<TBitBtn>(*this, "KillAllBtn");
    AutoDoc = StoredComponent<TCheckBox>(*this, "AutoDoc");
    DetailsBtn = StoredComponent<TSpeedButton>(*this, "DetailsBtn");
    MemoPane = StoredComponent<TPanel>(*this, "MemoPane");
}

void TJobWindow::FormDestroy(TObject*) {}

std::string TJobWindow::Stamp()
{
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
    if (!FDestDir.empty())
        FDestDir = IncludeTrailingBackslash(FDestDir);
    judge_ = TExitJudge::FromSetting(FSuccessExitCode);
}

bool TJobWindow::StartProgram(const std::string& CommandLine)
{
    StopWatchingProgramEnd();
    RunApp1->SetExecutable(ExpandFileName(FAppPath));
    RunApp1->SetCommandLine(CommandLine);
    RunApp1->SetDefaultDir(FDestDir);
    Timer1->SetEnabled(true);
    const bool Started = RunApp1->Run();
    if (Started) {
        WatchProgramEnd();
        DockProgramWindow();
    }
    else
        Timer1->SetEnabled(false);
    return Started;
}

bool TJobWindow::ProgramActive() const
{
    const TProcessOutcome Outcome = RunApp1->Outcome();
    if (Outcome.status == TProcessStatus::Unknown)
        return DesktopWindows().IsLive(RunApp1->AppWindow());
    return Outcome.status == TProcessStatus::Running;
}

void TJobWindow::Timer1Timer(TObject*)
{
    Timer1->SetEnabled(false);
    Timer1->SetInterval(kWatchIntervalMs);
    if (!RunApp1->AppWindow()) {
        RunApp1->LookForAppWindow();
        DockProgramWindow();
    }
    if (ProgramActive()) {
        Timer1->SetEnabled(true);
        return;
    }
    StopWatchingProgramEnd();
    AutoDocDestroyWnd(RunApp1->Outcome());
}

void TJobWindow::StopProgram()
{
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
        SetForegroundWindow(Handle());
        if (MessageDlg(ExecutableName() + " did not close on my Quit request.\nForce the app to terminate?",
                       mtConfirmation, MsgDlgButton(mbYes) | MsgDlgButton(mbRetry), 0) != mrRetry)
            break;
    }
    TerminateProcess(Process, judge_.TerminationCode());
    WaitForSingleObject(Process, kQuitWaitMs);
}

void TJobWindow::EndProgramForAbort()
{
    Timer1->SetEnabled(false);
    StopWatchingProgramEnd();
    if (!keepProgram_)
        StopProgram();
    keepProgram_ = false;
}

void TJobWindow::FormCloseQuery(TObject*, bool& CanClose)
{
    if (!ProgramActive())
        return;
    switch (MessageDlg("Would you like to terminate the plug-in currently running?", mtConfirmation,
                       MsgDlgButton(mbYes) | MsgDlgButton(mbNo) | MsgDlgButton(mbAbort), 0)) {
    case mrAbort:
        CanClose = false;
        break;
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
    KillAllBtnClick(this);
}

void TJobWindow::DetailsBtnClick(TObject*)
{
    const bool Show = DetailsBtn->Down();
    if (Show == MemoPane->Visible())
        return;
    if (Show) {
        SetHeight(Height() + hiddenLogHeight_);
        MemoPane->Show();
    } else {
        hiddenLogHeight_ = MemoPane->Height();
        MemoPane->Hide();
        SetHeight(Height() - hiddenLogHeight_);
    }
    WritePlacementKeys();
}

void TJobWindow::FormShow(TObject*)
{
    TIniFile Ini(kVelmorinIni);
    const TPlacement Current{Left(), Top(), Width(), Height()};
    const TPlacement Stored =
        ReadPlacement(Ini, PlacementSection(), kWindowPlacement, Current, Screen->Width(), Screen->Height());
    const TPlacement Fitted = FitPlacement(Stored, Current);
    SetBounds(Fitted.Left, Fitted.Top, Fitted.Width, Fitted.Height);
    DetailsBtn->SetDown(Ini.ReadBool(PlacementSection(), kDetailsKey, true));
    DetailsBtnClick(DetailsBtn);
}

void TJobWindow::FormActivate(TObject*)
{
    activated_ = true;
}

void TJobWindow::FormResize(TObject*)
{
    DockProgramWindow();
    WritePlacementKeys();
}

void TJobWindow::DockProgramWindow()
{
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
    TForm::WndProc(Message);
    if (Message.Msg == WM_WINDOWPOSCHANGED) {
        DockProgramWindow();
        WritePlacementKeys();
    }
}

void TJobWindow::WritePlacementKeys()
{
    if (!activated_ || !Visible() || Application->Terminated())
        return;
    // The height with the log, so that the next start hides it only once.
    const int32_t FullHeight = Height() + (MemoPane->Visible() ? 0 : hiddenLogHeight_);
    TIniFile Ini(kVelmorinIni);
    WritePlacement(Ini, PlacementSection(), kWindowPlacement, {Left(), Top(), Width(), FullHeight}, Screen->Width(),
                   Screen->Height());
    Ini.WriteBool(PlacementSection(), kDetailsKey, DetailsBtn->Down());
}
