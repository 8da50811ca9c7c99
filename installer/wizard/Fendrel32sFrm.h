// TSetupFrm: the installer's main window. Its components declare the whole
// installation of Velmorin32; the window is the landing screen from which
// the user starts the install, runs the uninstaller of an earlier install
// or leaves. Its handlers check the system before the run, show downloads,
// and after a good install leave what the player reads: "UnInstallFileName"
// and "Proxy" in "Velmorin.ini" and, when the user agrees, the player as
// the Audio CD player.
#pragma once

#include "controls/RHCtrl3d.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/cmp_TUninstallEXE.h"
#include "installer/wizard/InetDLFrm.h"
#include "installer/wizard/LEDchk.h"
#include "installer/wizard/WizardInstallHost.h"
#include "installer/wizard/cmp_TBackDrop.h"
#include "pictures/Imager.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Dialogs.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"

#include <array>
#include <functional>
#include <memory>

class TSetupFrm : public TForm, public TInstallHostOwner {
public:
    explicit TSetupFrm(TComponent* AOwner);
    ~TSetupFrm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    TInstallHost& InstallHost() override { return WizardInstallHost(); }

    TBackdrop* Backdrop1 = nullptr;
    TSmartImage* QuenmarkLogo = nullptr;
    TSmartImage* AppLogo = nullptr;
    TSmartImage* OSes = nullptr;
    TSmartImage* Y2Kimg = nullptr;
    TrhFramedLabel3D* Title = nullptr;
    TrhFramedLabel3D* Feature1 = nullptr;
    TrhFramedLabel3D* Feature2 = nullptr;
    std::array<TLEDCheck*, 6> FeatureLEDs{};
    TLabel* WWWLbl = nullptr;
    TLabel* legal1Lbl = nullptr;
    TButton* SetupBtn = nullptr;
    TBitBtn* ExitBtn = nullptr;
    TButton* UnInstallBtn = nullptr;
    TTimer* FlashLED = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TInstall* Install1 = nullptr;
    TInstallFileGroup* MainFileGroup = nullptr;
    TUninstallEXE* UninstallEXE = nullptr;
    TInstallFile* COMCTL32update = nullptr;
    TNetInstallLocation* NetLocation = nullptr;

    // 255 until the user leaves (1) or the install went well (0).
    int32_t ExitCode() const { return exitCode_; }
    const std::string& UninstallerPath() const { return uninstallerPath_; }
    const std::string& UninstallCommand() const { return uninstallCommand_; }
    bool InstallWentBad() const { return installWentBad_; }
    TInternetDLFrm* DownloadWindow() const { return downloadWindow_.get(); }

    // Ends the process with a code; the program's own ends it at once,
    // tests record it.
    static inline std::function<void(int32_t)> Halt;

    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FlashLEDTimer(TObject* Sender);
    void SetupBtnClick(TObject* Sender);
    void ExitBtnClick(TObject* Sender);
    void UnInstallBtnClick(TObject* Sender);
    void WWWLblClick(TObject* Sender);
    void Install1BeforeNotifyGoodInstall(TObject* Sender);
    void Install1AfterNotifyGoodInstall(TObject* Sender);
    void Install1BeforeNotifyBadInstall(TObject* Sender);
    void Install1UserAbort(TObject* Sender, bool& QuitOut);
    void COMCTL32updateAfterCopy(TCustomInstallFile* InstallFile);
    void NetLocationBeforeLogin(TObject* Sender);
    void NetLocationDataReceived(TObject* Sender, const std::string& FileName, int32_t Bytes, int32_t TotalBytes,
                                 int32_t FileSize, const char* Buffer);
    void UninstallEXEBeforeCopy(TCustomInstallFile* InstallFile);
    void UninstallEXEReplacing(TCustomInstallFile* InstallFile);
    void UninstallEXEAfterCopy(TCustomInstallFile* InstallFile);

    // The checks before the run: the common controls' version (dropping the
    // update from the install when it is not needed or not wanted) and the
    // display.
    void CheckControlsUpdate();
    void WarnOfPoorDisplay();

private:
    void TakeComponents();
    // Every framed 3-D label of the landing screen.
    std::vector<TrhFramedLabel3D*> FramedLabels() const;
    void FindEarlierUninstaller();
    void DropControlsUpdate();
    void HideDownloadWindow();
    // The installed player's path; empty when it can't be found.
    std::string InstalledProgram();
    void WritePlayerSettings(const std::string& ProgramFolder);
    void OfferAudioCDPlayer(const std::string& ProgramPath);
    void RunUninstaller();
    void CleanUpLoaderFolder();

    int32_t exitCode_ = 255;
    std::string uninstallerPath_;
    std::string uninstallCommand_;
    bool installWentBad_ = false;
    bool connectionConfirmed_ = false;
    bool uninstallerReplaced_ = false;
    std::unique_ptr<TInternetDLFrm> downloadWindow_;
};

extern TSetupFrm* SetupFrm;

// Landing screen's display check: fewer than 500 lines or 8 bits a pixel.
bool DisplayIsPoor(int32_t ScreenHeight, int32_t BitsPerPixel);
