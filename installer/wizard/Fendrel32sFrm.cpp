/*
 * Drives the installer's landing window: its handlers bind the form's components, lay them out,
 * check the system before the install component runs and react to that component's events.
 * FormCreate binds the stored components and locates an uninstaller from an earlier install.
 * SetupBtnClick then checks the common controls library and the display before Install1->Execute
 * starts the run. During the run, network and file events show and hide a download window and
 * record whether the run went bad or the uninstaller was replaced. A good finish writes the
 * player's settings, offers the Audio CD takeover and sets exitCode_ to 0; FormClose cleans up the
 * loader's folder and hands any nonzero code to Halt.
 */
#include "installer/wizard/Fendrel32sFrm.h"
#include "installer/engine/UninstallLog.h"

#include "cdcommon/Globalv.h"
#include "cdcommon/VelmorinSettings.h"
#include "cdcommon/Win95.h"
#include "installer/engine/cmp_TInstallShellLink.h"
#include "installer/engine/cmp_TTranslator.h"
#include "installer/engine/exceptions_Harvicor.h"
#include "installer/engine/routines_API.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "installer/wizard/AudioCDPlayer.h"
#include "installer/wizard/SetupRoutines.h"
#include "installer/wizard/dlgcmp_TBadInstallationDlg.h"
#include "installer/wizard/dlgcmp_TChangeDiskDlg.h"
#include "installer/wizard/dlgcmp_TCopyFile.h"
#include "installer/wizard/dlgcmp_TGoodInstallationDlg.h"
#include "installer/wizard/dlgcmp_TInstallFileGroup.h"
#include "installer/wizard/dlgcmp_TInstallStatusDlg.h"
#include "installer/wizard/dlgcmp_TReboot.h"
#include "installer/wizard/dlgcmp_TSelectFolder.h"
#include "installer/wizard/dlgcmp_TWelcomeDlg.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageBox.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/Process.h"
#include "platform/win/kernel/ShowCommands.h"
#include "platform/win/user/Shell.h"
#include "platform/win/user/WindowPaint.h"

#include <cstdlib>

TSetupFrm* SetupFrm = nullptr;

namespace {

// Registers every component and dialog class named below during static initialization, before any
// form is built. The call is placed in the initializer of an otherwise unused constant, and the
// comma operator discards its result and stores true.
const bool Registered = (RegisterClasses({&TSetupFrm::StaticClass(),
                                          &TInstall::StaticClass(),
                                          &TInstallFileGroup::StaticClass(),
                                          &TInstallFile::StaticClass(),
                                          &TUninstallEXE::StaticClass(),
                                          &TMainLinkGroup::StaticClass(),
                                          &TSubLinkGroup::StaticClass(),
                                          &TInstallMainLink::StaticClass(),
                                          &TInstallSubLink::StaticClass(),
                                          &TInstallShellLink::StaticClass(),
                                          &TNetInstallLocation::StaticClass(),
                                          &TTranslator::StaticClass(),
                                          &TDialogManager::StaticClass(),
                                          &TWelcomeDlg::StaticClass(),
                                          &TInstallFileGroupsDlg::StaticClass(),
                                          &TSelectFolderDlg::StaticClass(),
                                          &TCopyFileDlg::StaticClass(),
                                          &TChangeDiskDlg::StaticClass(),
                                          &TRebootDlg::StaticClass(),
                                          &TGoodInstallationDlg::StaticClass(),
                                          &TBadInstallationDlg::StaticClass(),
                                          &TInstallStatusDlg::StaticClass()}),
                         true);

// Executable name looked for in the install folders after a good install.
constexpr char kProgramName[] = "Velmorin32.exe";
// When this file exists at startup, the user is asked to uninstall before anything else.
constexpr char kEarlierUninstaller[] = "C:\\Quenmark\\Velmorin\\UNINST~1.EXE";
// First place the uninstaller is looked for; it is a fixed path, not one taken from the install's
// settings.
constexpr char kFixedUninstaller[] = "C:\\Quenmark\\Velmorin\\UNINSTal.EXE";
// Key read for "UninstallString" on Win95 when the fixed uninstaller is missing.
constexpr char kUninstallKey[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmorin";
// Updater file looked for beside the install's source, then in the current folder.
constexpr char kControlsUpdate[] = "40Comupd.exe";
// Required library version times 100. CheckControlsUpdate divides by 100.0 to show it, so 470 is
// shown as "4.7" with the format used there.
constexpr int32_t kControlsVersion = 470;
constexpr int32_t kHKLM = 4;
constexpr int32_t kHelpContext = 450;
// Distance of the bottom buttons from the client edges.
constexpr int32_t kLayoutMargin = 35;
constexpr int32_t kGap = 5;
constexpr TMsgDlgButtons mbYesNo = MsgDlgButton(mbYes) | MsgDlgButton(mbNo);

// The six LED names, in the same order as FeatureLEDs. ChaseStep's light numbers, counted from 1,
// index this order.
const char* const FeatureLEDNames[] = {"Feature1LED", "Feature2LED", "Feature3LED",
                                       "Feature4LED", "Feature5LED", "Feature6LED"};

// The seven labels that FormResize evens out in width. Title is among them, but its width is set
// again afterwards from the logo's position.
const char* const FramedLabelNames[] = {
    "Title", "Feature1", "Feature2", "rhFramedLabel3D1", "rhFramedLabel3D2", "rhFramedLabel3D3", "rhFramedLabel3D4"};

// True only when the modal result equals Answer; any other result counts as false.
bool Asked(const std::string& Text, TMsgDlgType Type, TMsgDlgButtons Buttons, TModalResult Answer)
{
    return MessageDlg(Text, Type, Buttons, 0) == Answer;
}

// A message with only an OK button; the result is ignored.
void Tell(const std::string& Text, TMsgDlgType Type)
{
    MessageDlg(Text, Type, MsgDlgButton(mbOK), 0);
}

// The hourglass while a scope lasts.
auto HourGlass()
{
    // The returned guard must be held in a named variable, as OfferAudioCDPlayer and
    // UnInstallBtnClick do. When that variable's scope ends, the guard puts the earlier cursor
    // back.
    const TCursor Previous = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    return ScopeGuard([Previous] { Screen->SetCursor(Previous); });
}

// A label measures itself again: auto size off and on.
void Remeasure(TrhFramedLabel3D* Label)
{
    Label->SetAutoSize(false);
    Label->SetAutoSize(true);
}

std::string Quoted(const std::string& Text)
{
    // Lets paths with spaces reach WinExec and CreateProcess as one argument. Quotes inside Text
    // are not escaped.
    return "\"" + Text + "\"";
}

} // namespace

// Either test alone is enough. For example, 480 lines at 24 bits is poor, and so is 768 lines at 4
// bits; 600 lines at 8 bits passes.
bool DisplayIsPoor(int32_t ScreenHeight, int32_t BitsPerPixel)
{
    return ScreenHeight < 500 || BitsPerPixel < 8;
}

const TMetaClass& TSetupFrm::StaticClass()
{
    using F = TSetupFrm;
    // Built once, on the first call. Each string must match the event name the stored form uses,
    // or that event finds no handler.
    static const TMetaClass Class = TClassBuilder<F>("TSetupFrm", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("FormResize", &F::FormResize)
                                        .Handler("FormClose", &F::FormClose)
                                        .Handler("FlashLEDTimer", &F::FlashLEDTimer)
                                        .Handler("SetupBtnClick", &F::SetupBtnClick)
                                        .Handler("ExitBtnClick", &F::ExitBtnClick)
                                        .Handler("UnInstallBtnClick", &F::UnInstallBtnClick)
                                        .Handler("WWWLblClick", &F::WWWLblClick)
                                        .Handler("Install1BeforeNotifyGoodInstall", &F::Install1BeforeNotifyGoodInstall)
                                        .Handler("Install1AfterNotifyGoodInstall", &F::Install1AfterNotifyGoodInstall)
                                        .Handler("Install1BeforeNotifyBadInstall", &F::Install1BeforeNotifyBadInstall)
                                        .Handler("Install1UserAbort", &F::Install1UserAbort)
                                        .Handler("COMCTL32updateAfterCopy", &F::COMCTL32updateAfterCopy)
                                        .Handler("NetLocationBeforeLogin", &F::NetLocationBeforeLogin)
                                        .Handler("NetLocationDataReceived", &F::NetLocationDataReceived)
                                        .Handler("UninstallEXEBeforeCopy", &F::UninstallEXEBeforeCopy)
                                        .Handler("UninstallEXEReplacing", &F::UninstallEXEReplacing)
                                        .Handler("UninstallEXEAfterCopy", &F::UninstallEXEAfterCopy)
                                        .Build();
    return Class;
}

TSetupFrm::TSetupFrm(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
}

TSetupFrm::~TSetupFrm()
{
    BeforeDestruction();
}

void TSetupFrm::TakeComponents()
{
    // Every handler depends on these pointers, so this must run before any of them. That is why
    // FormCreate calls it first and FlashLEDTimer checks FlashLED for null.
    Backdrop1 = StoredComponent<TBackdrop>(*this, "Backdrop1");
    QuenmarkLogo = StoredComponent<TSmartImage>(*this, "QuenmarkLogo");
    AppLogo = StoredComponent<TSmartImage>(*this, "AppLogo");
    OSes = StoredComponent<TSmartImage>(*this, "OSes");
    Y2Kimg = StoredComponent<TSmartImage>(*this, "Y2Kimg");
    Title = StoredComponent<TrhFramedLabel3D>(*this, "Title");
    Feature1 = StoredComponent<TrhFramedLabel3D>(*this, "Feature1");
    Feature2 = StoredComponent<TrhFramedLabel3D>(*this, "Feature2");
    // The loop bound is the array size (6), which matches the six entries of FeatureLEDNames.
    for (size_t I = 0; I < FeatureLEDs.size(); ++I)
        FeatureLEDs[I] = StoredComponent<TLEDCheck>(*this, FeatureLEDNames[I]);
    WWWLbl = StoredComponent<TLabel>(*this, "WWWLbl");
    legal1Lbl = StoredComponent<TLabel>(*this, "legal1Lbl");
    SetupBtn = StoredComponent<TButton>(*this, "SetupBtn");
    ExitBtn = StoredComponent<TBitBtn>(*this, "ExitBtn");
    UnInstallBtn = StoredComponent<TButton>(*this, "UnInstallBtn");
    FlashLED = StoredComponent<TTimer>(*this, "FlashLED");
    OpenDialog1 = StoredComponent<TOpenDialog>(*this, "OpenDialog1");
    Install1 = StoredComponent<TInstall>(*this, "Install1");
    MainFileGroup = StoredComponent<TInstallFileGroup>(*this, "MainFileGroup");
    UninstallEXE = StoredComponent<TUninstallEXE>(*this, "UninstallEXE");
    COMCTL32update = StoredComponent<TInstallFile>(*this, "COMCTL32update");
    NetLocation = StoredComponent<TNetInstallLocation>(*this, "NetLocation");
}

std::vector<TrhFramedLabel3D*> TSetupFrm::FramedLabels() const
{
    // Looked up by name on each call rather than cached, so each of FormResize's two passes
    // fetches the list afresh.
    std::vector<TrhFramedLabel3D*> Labels;
    for (const char* Name : FramedLabelNames)
        Labels.push_back(StoredComponent<TrhFramedLabel3D>(*this, Name));
    return Labels;
}

void TSetupFrm::FormCreate(TObject*)
{
    TakeComponents();
    // FormClose passes any nonzero code to Halt. So closing by the window frame, with neither Exit
    // nor a good install, ends the process with 255.
    exitCode_ = 255;
    // Moves the window to the top-left corner and keeps its size.
    SetBounds(0, 0, Width(), Height());
    for (TLEDCheck* Led : FeatureLEDs)
        Led->SetChecked(false);
    for (TrhFramedLabel3D* Label : FramedLabels())
        Remeasure(Label);
    // Must come before the next line: it settles uninstallerPath_, which that line tests.
    FindEarlierUninstaller();
    // This runs after FindEarlierUninstaller, so it overrides the disabling that UnInstallBtnClick
    // leaves behind when the earlier uninstaller was run.
    UnInstallBtn->SetEnabled(FileExists(uninstallerPath_));
    WWWLbl->SetCursor(crHandPointer);
    installWentBad_ = false;
}

void TSetupFrm::FindEarlierUninstaller()
{
    // On Yes, the earlier uninstaller runs at once through the button handler. The path is then
    // replaced whatever the answer, so the rest of the search runs in every case.
    if (FileExists(kEarlierUninstaller) &&
        Application->MessageBox("Before installing this version of Velmorin, the previous version must be "
                                "uninstalled. Run the uninstall program now?",
                                "Must UnInstall", MB_YESNO | MB_ICONWARNING) == IDYES) {
        uninstallerPath_ = kEarlierUninstaller;
        UnInstallBtnClick(this);
    }
    uninstallerPath_ = kFixedUninstaller;
    // The registry command is tried only on Win95 and only when the fixed path is missing.
    // uninstallCommand_ keeps its value afterwards, and RunUninstaller prefers it to
    // uninstallerPath_.
    if (!FileExists(uninstallerPath_) && IsWin95()) {
        // A value that is missing or no text counts as no command.
        uninstallCommand_ = RegReadString(kHKLM, kUninstallKey, "UninstallString", "");
        uninstallerPath_ = UninstallerOfCommand(uninstallCommand_);
    }
    // Last fallback is the ini entry, with an empty default.
    if (!FileExists(uninstallerPath_))
        uninstallerPath_ = TIniFile(kVelmorinIni).ReadString("Global", "UnInstallFileName", "");
}

void TSetupFrm::FlashLEDTimer(TObject*)
{
    // A distribution build runs (and lets the timer tick) while the form
    // loads, before FormCreate has taken the components.
    if (!FlashLED)
        return;
    // The timer's Tag holds the chase position between ticks. ChaseStep turns it into one light to
    // switch off and one to switch on, each counted from 1 with 0 meaning none, plus the next
    // position.
    const TChaseStep Step = ChaseStep(FlashLED->Tag());
    if (Step.LightOff)
        FeatureLEDs[Step.LightOff - 1]->SetChecked(false);
    if (Step.LightOn)
        FeatureLEDs[Step.LightOn - 1]->SetChecked(true);
    FlashLED->SetTag(Step.NextStep);
    // Each tick rechecks the uninstaller file, so the button greys out once an uninstall has
    // removed it. Nothing here enables it again.
    if (UnInstallBtn->Enabled() && !FileExists(uninstallerPath_))
        UnInstallBtn->SetEnabled(false);
}

void TSetupFrm::FormResize(TObject*)
{
    Remeasure(Feature2);
    // Feature2's measured width is the starting target. A wider label raises the target by
    // measuring itself; a narrower one is stretched to the target.
    int32_t Widest = Feature2->Width();
    Feature2->SetHeight(Feature2->Height() + kGap);
    // Two passes are needed because a wider label met late in the first pass raises Widest after
    // earlier labels were already handled. Example: widths 100, 120, 90 with a target of 100. Pass
    // one leaves 100, raises the target to 120 and stretches 90 to 120; pass two stretches the
    // first label to 120.
    for (int Pass = 0; Pass < 2; ++Pass)
        for (TrhFramedLabel3D* Label : FramedLabels()) {
            if (Label->Width() > Widest) {
                Remeasure(Label);
                Widest = Label->Width();
            } else if (Label->Width() < Widest) {
                Label->SetAutoSize(false);
                Label->SetWidth(Widest);
            } else {
                continue;
            }
            // Only labels that were changed get the extra kGap of height; labels already at the
            // target are skipped.
            Label->SetHeight(Label->Height() + kGap);
        }

    QuenmarkLogo->SetAutoSize(true);
    // When the window is narrower than the logo, the rest of the layout is skipped and earlier
    // positions stay.
    if (ClientWidth() < QuenmarkLogo->Width() - 2)
        return;
    QuenmarkLogo->SetLeft(ClientWidth() - QuenmarkLogo->Width() - 2);
    QuenmarkLogo->SetTop(2);
    Title->SetLeft(Feature1->Left());
    Title->SetWidth(QuenmarkLogo->Left() - Title->Left() - kGap);

    // AppLogo sits 2 pixels under the logo, right-aligned with it. OSes and Y2Kimg line up to its
    // left and are bottom-aligned with it.
    AppLogo->SetTop(QuenmarkLogo->Top() + QuenmarkLogo->Height() + 2);
    AppLogo->SetLeft(QuenmarkLogo->Left() + QuenmarkLogo->Width() - AppLogo->Width());
    OSes->SetTop(AppLogo->Top() + AppLogo->Height() - OSes->Height());
    OSes->SetLeft(AppLogo->Left() - kGap - OSes->Width());
    Y2Kimg->SetAutoSize(false);
    Y2Kimg->SetBounds(OSes->Left() - kGap - Y2Kimg->Width(), OSes->Top(), Y2Kimg->Width(), OSes->Height());

    // Off, on, then off again: the caption is measured, then the size is frozen so the extra kGap
    // of width and height set below is kept.
    WWWLbl->SetAutoSize(false);
    WWWLbl->SetAutoSize(true);
    WWWLbl->SetAutoSize(false);
    WWWLbl->SetBounds(WWWLbl->Left(), AppLogo->Top() + AppLogo->Height() + 2, WWWLbl->Width() + kGap,
                      WWWLbl->Height() + kGap);
    // Right-aligns the link under AppLogo.
    WWWLbl->SetLeft(AppLogo->Left() + AppLogo->Width() - WWWLbl->Width());

    // Setup sits in the bottom-right corner and Exit in the bottom-left, each kLayoutMargin in
    // from the edges.
    SetupBtn->SetLeft(ClientWidth() - kLayoutMargin - SetupBtn->Width());
    SetupBtn->SetTop(ClientHeight() - kLayoutMargin - SetupBtn->Height());
    ExitBtn->SetLeft(kLayoutMargin);
    ExitBtn->SetTop(SetupBtn->Top());
    // When the buttons would sit above the link, the link moves to just above the Exit button.
    if (SetupBtn->Top() < WWWLbl->Top())
        WWWLbl->SetBounds(ExitBtn->Left(), ExitBtn->Top() - kGap - WWWLbl->Height(), WWWLbl->Width(), WWWLbl->Height());

    UnInstallBtn->SetTop(SetupBtn->Top());
    // Placed between Exit's right edge and Setup's left edge, given its own width.
    UnInstallBtn->SetLeft(
        UnInstallButtonLeft(ExitBtn->Left() + ExitBtn->Width(), SetupBtn->Left(), UnInstallBtn->Width()));

    legal1Lbl->SetAutoSize(false);
    legal1Lbl->SetAutoSize(true);
    const int32_t Bottom = SetupBtn->Top() + SetupBtn->Height();
    // Centres the label in the space below the buttons, counting half the label's height. Example:
    // client height 480, buttons ending at 445, label 20 high gives 445 + (480 - 455) / 2 = 457.
    legal1Lbl->SetTop(Bottom + (ClientHeight() - (Bottom + legal1Lbl->Height() / 2)) / 2);
    legal1Lbl->SetLeft(ExitBtn->Left());
}

void TSetupFrm::SetupBtnClick(TObject*)
{
    // Reset on every press, so a run after a failed or aborted one starts clean and asks the
    // network question again.
    installWentBad_ = false;
    connectionConfirmed_ = false;
    // These checks must precede Execute, because they may take the update file and the network
    // location out of the run.
    CheckControlsUpdate();
    WarnOfPoorDisplay();
    Install1->Execute();
}

void TSetupFrm::CheckControlsUpdate()
{
    int32_t Version = DLLVersionNumber("COMCTL32.DLL");
    // A missing library counts as version 0. Answering No to the download treats it as good enough
    // and drops the update; Yes keeps version 0 and goes on.
    if (Version == 0 &&
        Asked("Setup was unable to locate COMCTL32.DLL in your window's system directory. This program requires "
              "4.70 or better. \nThis DLL is usually installed with Office97, Win98,or IE3.0 or better. \nDo you "
              "wish to connect to the Internet to download this DLL?",
              mtWarning, mbYesNo, mrNo))
        Version = kControlsVersion;
    if (Version >= kControlsVersion) {
        DropControlsUpdate();
        return;
    }
    // Empty when neither the source folder nor the current folder holds the updater.
    std::string Updater = AddBackslash(Install1->SourceDir()) + kControlsUpdate;
    if (!FileExists(Updater))
        Updater = FileExists(kControlsUpdate) ? ExpandFileName(kControlsUpdate) : "";
    // A missing library (version 0) is told as 0, not as an empty version.
    const std::string Current = FormatFloat("#0.###", Version / 100.0);
    const std::string Requirement = "You currently have version " + Current +
        " of COMCTL32.DLL, but this program requires 4.70 or better. \n";
    // A local updater is started without waiting for it, and the network update is dropped either
    // way.
    if (!Updater.empty()) {
        Tell(Requirement + "We will now run the necessary installation program to update this DLL.", mtWarning);
        WinExec(Quoted(Updater).c_str(), SW_SHOWNORMAL);
        DropControlsUpdate();
        return;
    }
    // Without a local updater, the update stays in the run only when the user says they are
    // connected. Otherwise it is dropped and the user is warned.
    if (!Asked(Requirement +
                   "This installation program will need to access the Internet to attempt to download the file.\n "
                   "If necessary, please connect to the Internet now.\nAre you connected to the Internet now?",
               mtConfirmation, mbYesNo, mrYes)) {
        Tell("Velmorin may not function correctly without COMCTL32.DLL version 4.70 or better. \nThis "
             "installation will continue. \nIf Velmorin does not work, please download COMCTL32.DLL from "
             "www.quenmark.example.",
             mtError);
        DropControlsUpdate();
    }
}

void TSetupFrm::DropControlsUpdate()
{
    // Detaches the update file from its container and network source and excludes it. The
    // install's own network location is cleared too.
    COMCTL32update->SetContainer(nullptr);
    COMCTL32update->SetNet(false);
    COMCTL32update->SetInclude(false);
    COMCTL32update->SetNetLocation(nullptr);
    Install1->SetNetLocation(nullptr);
}

void TSetupFrm::WarnOfPoorDisplay()
{
    HDC Display = GetDC(0);
    // Colour depth is the product of bits per plane and planes. For example, 4 bits on 1 plane
    // gives 4, which is poor.
    const int32_t Bits = GetDeviceCaps(Display, BITSPIXEL) * GetDeviceCaps(Display, PLANES);
    ReleaseDC(0, Display);
    if (!DisplayIsPoor(Screen->Height(), Bits))
        return;
    Tell("Please note: Velmorin works best at 800x600 resolution with at least 256 colors. (1024x768 "
         "recommended)\nTo change your display properties, try Start/Settings/Control Panel/Display.",
         mtInformation);
    // Opens Control.EXE from the Windows folder after the note; the setup does not wait for it.
    WinExec(Quoted(AddBackslash(GetWindowsDir()) + "Control.EXE").c_str(), SW_SHOWNORMAL);
}

void TSetupFrm::NetLocationBeforeLogin(TObject*)
{
    // Asked once per run: SetupBtnClick clears the flag and the first Yes sets it.
    if (connectionConfirmed_)
        return;
    // No and Abort both close the window and abort.
    if (Asked("To continue with this Installation, files must be downloaded from the Internet.\n Are you "
              "currently connected to the Internet?",
              mtConfirmation, MsgDlgButton(mbYes) | MsgDlgButton(mbNo) | MsgDlgButton(mbAbort), mrYes)) {
        connectionConfirmed_ = true;
        return;
    }
    Close();
    // Should the process outlive the close, the download must not go on.
    throw EAIUserAbort();
}

void TSetupFrm::NetLocationDataReceived(TObject*, const std::string& FileName, int32_t, int32_t TotalBytes,
                                        int32_t FileSize, const char*)
{
    // Created on the first data event and kept for the form's lifetime; later events reuse it.
    if (!downloadWindow_)
        downloadWindow_ = std::make_unique<TInternetDLFrm>(nullptr);
    std::string Name = FileName;
    // Pos counts from 1, so a result above 0 means the text occurs anywhere in the name. A zero
    // size for this file is replaced by a fixed size so the gauge has a range.
    if (Pos("COMCTL", FileName) > 0) {
        Name = "COMCTL32.DLL update";
        if (FileSize == 0)
            FileSize = 435310;
    }
    downloadWindow_->FileNameLabel->SetCaption(Format("Internet Dowload of %s is in Progress...", {Name}));
    if (!downloadWindow_->Visible())
        downloadWindow_->Show();
    TGauge* Gauge = downloadWindow_->DLProgress;
    // The range first: the gauge keeps its progress inside it.
    Gauge->SetMinValue(0);
    Gauge->SetMaxValue(FileSize);
    Gauge->SetProgress(TotalBytes);
    // The window hides itself once the received bytes reach the file size.
    if (TotalBytes >= FileSize)
        downloadWindow_->Hide();
}

void TSetupFrm::HideDownloadWindow()
{
    if (downloadWindow_ && downloadWindow_->Visible())
        downloadWindow_->Hide();
}

void TSetupFrm::COMCTL32updateAfterCopy(TCustomInstallFile*)
{
    // Hides the download window once the update file has been copied.
    HideDownloadWindow();
}

void TSetupFrm::Install1BeforeNotifyBadInstall(TObject*)
{
    HideDownloadWindow();
    // Marks the run bad, which makes Install1BeforeNotifyGoodInstall return at once.
    installWentBad_ = true;
}

void TSetupFrm::Install1UserAbort(TObject*, bool&)
{
    HideDownloadWindow();
    // Same as a bad install; QuitOut is left as it came.
    installWentBad_ = true;
}

void TSetupFrm::UninstallEXEBeforeCopy(TCustomInstallFile* InstallFile)
{
    // Set only when a file already sits at the destination, meaning the copy replaces it.
    // UninstallEXEReplacing routes through the same test.
    if (FileExists(InstallFile->DestinationPath()))
        uninstallerReplaced_ = true;
}

void TSetupFrm::UninstallEXEReplacing(TCustomInstallFile* InstallFile)
{
    UninstallEXEBeforeCopy(InstallFile);
}

void TSetupFrm::UninstallEXEAfterCopy(TCustomInstallFile*)
{
    // A busy uninstaller is extracted beside itself and its one rename at
    // the next start is queued by the install file; nothing is left to do
    // here but to forget the replacement.
    uninstallerReplaced_ = false;
}

void TSetupFrm::Install1BeforeNotifyGoodInstall(TObject*)
{
    HideDownloadWindow();
    // Returns at once when a failure or abort was flagged earlier in this run.
    if (installWentBad_)
        return;
    // Clears the replacement flag through the after-copy handler.
    if (uninstallerReplaced_)
        UninstallEXEAfterCopy(UninstallEXE);
    const std::string Program = InstalledProgram();
    // When no program is found, for example because the locate dialog was cancelled, nothing is
    // written or offered and no help file is set.
    if (Program.empty())
        return;
    // ExtractFilePath keeps the trailing backslash, so file names are appended to it directly.
    const std::string Folder = ExtractFilePath(Program);
    WritePlayerSettings(Folder);
    OfferAudioCDPlayer(Program);
    Application->SetHelpFile(Folder + "Velmorin.HLP");
    Application->HelpContext(kHelpContext);
}

std::string TSetupFrm::InstalledProgram()
{
    // First try: the main file group's folder.
    std::string Program = ExpandFileName(AddBackslash(MainFileGroup->DestinationDirectory()) + kProgramName);
    if (FileExists(Program))
        return Program;
    std::string Folder = Install1->DestinationDirectory();
    while (!Folder.empty() && (Folder.back() == ' ' || Folder.back() == '\\'))
        Folder.pop_back();
    Program = Folder + "\\" + kProgramName;
    if (FileExists(Program))
        return Program;
    // Last resort is to ask the user; the result is empty on cancel.
    Tell("Setup could not find Velmorin in the " + Folder + " directory. Please click OK and locate it for me.",
         mtInformation);
    OpenDialog1->SetInitialDir(Folder);
    return OpenDialog1->Execute() ? OpenDialog1->FileName() : "";
}

void TSetupFrm::WritePlayerSettings(const std::string& ProgramFolder)
{
    // The uninstaller is expected beside the program. When it is not there, the ini is left
    // untouched, proxy included, and FlashLEDTimer will grey out the button.
    uninstallerPath_ = ProgramFolder + "UNInstall.EXE";
    if (!FileExists(uninstallerPath_))
        return;
    // The uninstaller takes the value away with the product it names.
    if (const std::string Key = ProductLogKey(); !Key.empty())
        LogProfileValue(Key, GetWindowsDir() + "\\" + kVelmorinIni, "Global", "UnInstallFileName");
    TIniFile Ini(kVelmorinIni);
    Ini.WriteString("Global", "UnInstallFileName", uninstallerPath_);
    const std::string Proxy = Ini.ReadString("Global", "Proxy", "");
    // A stored proxy that passes HasDotAfterFirst is kept. Otherwise SystemProxy's result, derived
    // from the stored value, is written only when it passes the same test.
    if (HasDotAfterFirst(Proxy))
        return;
    const std::string Found = SystemProxy(Proxy);
    if (HasDotAfterFirst(Found))
        Ini.WriteString("Global", "Proxy", Found);
}

void TSetupFrm::OfferAudioCDPlayer(const std::string& ProgramPath)
{
    // Only Yes proceeds; any other answer leaves the CD types alone.
    if (!Asked("Setup would like to install Velmorin as the main CDPlayer. This would allow Velmorin to "
               "automatically start when a new CD is entered in the CDROM drive. Do you want setup to provide "
               "this feature?",
               mtConfirmation, mbYesNoCancel, mrYes))
        return;
    // The hourglass stays until Take returns.
    auto Restore = HourGlass();
    AudioCDPlayer::Take(ProgramPath);
}

void TSetupFrm::Install1AfterNotifyGoodInstall(TObject*)
{
    // Zero makes FormClose skip Halt.
    exitCode_ = 0;
    Close();
}

void TSetupFrm::ExitBtnClick(TObject*)
{
    // One is nonzero, so FormClose halts with it.
    exitCode_ = 1;
    Close();
}

void TSetupFrm::UnInstallBtnClick(TObject*)
{
    // RunUninstaller waits for the uninstaller to finish, so Undo runs afterwards. Undo also runs
    // when no uninstaller was found.
    if (FileExists(uninstallerPath_))
        RunUninstaller();
    {
        auto Restore = HourGlass();
        AudioCDPlayer::Undo();
    }
    UnInstallBtn->SetEnabled(false);
}

void TSetupFrm::RunUninstaller()
{
    // A registry command takes priority over the path. The path form passes the product name as
    // its only argument.
    std::string CommandLine = !uninstallCommand_.empty()
        ? QuotedUninstallCommand(uninstallCommand_)
        : Quoted(uninstallerPath_) + " " + Install1->Information()->ProductName();
    STARTUPINFOA Startup;
    PROCESS_INFORMATION Started;
    // When the process can't be created, nothing runs and no handle needs closing.
    if (!CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup, &Started))
        return;
    // Only the process handle is needed for waiting.
    CloseHandle(Started.hThread);
    // The uninstaller's questions come first; the landing screen stays live.
    while (WaitForSingleObject(Started.hProcess, 50) == WAIT_TIMEOUT)
        Application->ProcessMessages();
    CloseHandle(Started.hProcess);
}

void TSetupFrm::WWWLblClick(TObject*)
{
    // The link's caption is the target the shell opens.
    ShellExecuteA(Handle(), "Open", WWWLbl->Caption().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TSetupFrm::CleanUpLoaderFolder()
{
    // Only the folder the loader unpacked this program into, never the
    // distribution's folder that "-s" names.
    const std::string Folder = ExcludeTrailingBackslash(ExtractFilePath(Application->ExeName()));
    // Runs only with the 'E' switch, and never when the executable's folder is the source folder.
    if (!Install1 || !Install1->HasSwitch('E') || SameText(Folder, ExcludeTrailingBackslash(Install1->SourceDir())))
        return;
    // Folders whose upper-cased name lacks "LZH" are left alone, as is one that DeleteFile
    // succeeds on. Otherwise the user is told and DELTREE runs in a shown window.
    if (Pos("LZH", UpperCase(Folder)) == 0 || DeleteFile(Folder))
        return;
    Tell("Setup will now open a DOS Window.\rPlease confirm the DELTREE " + Folder +
             " command to cleanup after this installation!",
         mtInformation);
    WinExec(("DELTREE " + Quoted(Folder)).c_str(), SW_SHOW);
}

void TSetupFrm::FormClose(TObject*, TCloseAction&)
{
    // Cleanup runs on every close. Halt is called only when the code is nonzero and a handler has
    // been installed.
    CleanUpLoaderFolder();
    if (exitCode_ != 0 && Halt)
        Halt(exitCode_);
}
