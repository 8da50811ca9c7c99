// Velmorin32: the CD workstation. It starts its machine, lets one instance
// run per CD-ROM drive (a later one brings the running window to the front
// and ends), shows the splash window while it creates its long-lived
// windows, and runs the main window's message loop.
#include "cdcommon/Globalv.h"
#include "cdcommon/OnePerDrive.h"
#include "lookup/cddbpost.h"
#include "pictures/Cdimgfrm.h"
#include "pictures/PictView.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Timer.h"
#include "platform/display/DisplayChoice.h"
#include "platform/display/X11MessageWindow.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/user/WindowPaint.h"
#include "player/Cdmain.h"
#include "player/Corrinfo.h"
#include "player/recording/Copyrite.h"
#include "player/recording/DesktopWindows.h"
#include "player/recording/Recrddlg.h"
#include "player/recording/myTLHelp32.h"
#include "player/splash.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {

constexpr int32_t StepPerWindow = 16;

// Creates the window through the application unless it exists already.
template <class F>
void CreateOnce(F*& Form, TSplashFrm& Splash)
{
    if (!Form)
        Application->CreateForm(Form);
    Splash.ProgressBar1->StepBy(StepPerWindow);
}

void CreateWindows(TSplashFrm& Splash)
{
    Application->CreateForm(CDMainFrm);
    Splash.ProgressBar1->StepBy(StepPerWindow);
    CreateOnce(CDImageFrm, Splash);
    CreateOnce(RecordDlg, Splash);
    CreateOnce(CorInfoDlg, Splash);
    CreateOnce(PictureEditorDlg2, Splash);
    CreateOnce(AgreementDlg, Splash);
}

// Shows the main window with its update timer running and lets the splash
// window go, whether or not every window could be created.
void FinishStart(std::unique_ptr<TSplashFrm> Splash)
{
    Splash.reset();
    if (!CDMainFrm)
        return;
    CDMainFrm->Show();
    CDMainFrm->UpDateTmr->SetEnabled(true);
}

void RunPlayer()
{
    DeleteLeftAnimationFiles();
    auto Splash = std::make_unique<TSplashFrm>(nullptr);
    Splash->ProgressBar1->SetMax(100);
    Splash->ProgressBar1->SetPosition(0);
    Splash->Show();
    UpdateWindow(Splash->Handle());
    {
        ScopeGuard finish([&] { FinishStart(std::move(Splash)); });
        CreateWindows(*Splash);
    }
    Application->Run();
}

// The machine folder is made on first use; one that can't be is named,
// with the reason, instead of the file system's raw message.
void StartMachineFolder()
{
    StartMachine();
    OpenMachine();
}

// An error that ends the program: one line on stderr and, when a display
// is named, the same text in a message window (the machine, and with it
// the program's own message boxes, may not exist).
void ReportStartError(const std::string& What)
{
    std::fprintf(stderr, "Velmorin32: %s\n", What.c_str());
    if (const char* Name = std::getenv("DISPLAY"); Name && *Name)
        ShowX11Message(Name, "Velmorin32", What);
}

} // namespace

int main()
{
    try {
        StartMachineFolder();
        TDisplayScope Display;
        TApplicationScope Scope;
        CheckProcessSnapshot();
        if (const char* Name = std::getenv("DISPLAY"); Name && *Name)
            UseX11DesktopWindows(Name);
        InitializeGlobalv();
        Application->SetTitle("Velmorin");
        Application->SetHelpFile("VELMORIN.HLP");
        if (MayStartInstance())
            RunPlayer();
        else
            RestoreRunningInstance();
        FinalizeGlobalv();
    } catch (const std::exception& E) {
        ReportStartError(E.what());
        return 1;
    }
    return 0;
}
