// The install component: the root of the install tree. It reads its command
// line when loaded, keeps a run record in the registry, runs the tree with the
// wizard's phase notifications, records unfinished work for the next start,
// asks for the reboot when a file in use is replaced, continues after it and
// cleans up after itself.
#pragma once

#include "installer/engine/InstallHost.h"
#include "installer/engine/cmp_TInstallFile.h"
#include "installer/engine/cmp_TInstallFileGroup.h"
#include "installer/engine/cmp_TInstallInformation.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/rtl/StringList.h"

#include <map>
#include <memory>
#include <vector>

class THrvcCompress;
class TCustomForm;
class TForm;

class IEInstall : public IException {
public:
    using IException::IException;
};
class IEInstallNetLocNil : public IEInstall {
public:
    using IEInstall::IEInstall;
};
class TCustomNetInstallLocation;

// How the files reach the user: all in the archive, all from the net
// location, or the archive with net files.
enum TDistributeType : uint8_t { dtTraditional, dtWeb, dtTraditionalNet };
const TEnumType& DistributeTypeType();

// The switches of the command line: upper-case letter -> value.
using TInstallSwitches = std::map<char, std::string>;
// Each parameter "-" + one of b d f e r s c (either case) + value; anything
// else raises IException "Invalid parameter <%s> ...".
TInstallSwitches ParseInstallCommandLine(const std::vector<std::string>& Parameters);
// The RunOnce command that continues the install after a reboot.
std::string ContinuationCommand(const std::string& Program, const TInstallSwitches& Switches,
                                const std::string& SourceDir);
// The registry key of the run record of Program (size and date), made when
// missing and Create is set; empty when there is none.
std::string FindRunRecord(const std::string& Program, bool Create, const std::string& SelfExtract);
// Whether Program lies in a folder of the machine's temporary folder, where
// the loader unpacks the installer.
bool RunsFromTemporaryFolder(const std::string& Program);
// The lines of the clean-up batch that removes the loader's folder.
std::vector<std::string> CleanupBatchLines(const std::string& Program, const std::string& Batch);

// The 56-byte trailer the self-extracting program ends with: where its copies
// of "setup.1" and "files.1" lie (first and last byte; 0 when absent).
struct TSelfExtractTrailer {
    int32_t SetupFirst = 0, SetupLast = 0;
    int32_t FilesFirst = 0, FilesLast = 0;
};
constexpr int32_t kSelfExtractTrailerSize = 56;
// The trailer of Program; IEInstall when it cannot be read or is no trailer.
TSelfExtractTrailer ReadSelfExtractTrailer(const std::string& Program);

// Settings of a signed net distribution the install keeps with its form;
// neither the run nor the build reads them.
class TBuildInfo : public TPersistent {
public:
    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TBuildInfo"; }
    void Assign(TPersistent* Source) override;

    std::string AppName, AppURL, BuildDirectory = "c:\\build", CredentialsFile, OCXName, PrivateKeyFile, URLPath;
    bool SignCode = false;
};

using TBeforeRunFileEvent = std::function<void(TObject* Install, TCustomInstallFile* FileToRun, bool& DefaultAction)>;
using TRebootWindowsEvent = std::function<void(TObject* Install, bool& Continue)>;
using TUserAbortEvent = std::function<void(TObject* Install, bool& QuitOut)>;
using TCleanupEvent = std::function<void(TObject* Install, bool& Continue)>;

class TCustomInstall : public TFileContainer {
public:
    explicit TCustomInstall(TComponent* AOwner);
    ~TCustomInstall() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TBuildInfo* BuildInfo() const { return buildInfo_.get(); }
    void SetBuildInfo(TBuildInfo* Value) { buildInfo_->Assign(Value); }
    TInstallInformation* Information() const { return information_.get(); }
    void SetInformation(TInstallInformation* Value) { information_->Assign(Value); }
    TStrings* PresetupFiles() const { return presetupFiles_.get(); }
    void SetPresetupFiles(TStrings* Value);
    const std::string& GroupName() const { return groupName_; }
    void SetGroupName(const std::string& Value) { groupName_ = Value; }
    bool Reboot() const { return reboot_; }
    void SetReboot(bool Value) { reboot_ = Value; }
    bool AutoMaximizeWindow() const { return autoMaximizeWindow_; }
    void SetAutoMaximizeWindow(bool Value);
    bool HideMainForm() const { return hideMainForm_; }
    void SetHideMainForm(bool Value);
    bool RunAutomatic() const { return runAutomatic_; }
    void SetRunAutomatic(bool Value) { runAutomatic_ = Value; }
    bool UseLoadingProgram() const { return useLoadingProgram_; }
    void SetUseLoadingProgram(bool Value);
    TDistributeType DistributeType() const { return distributeType_; }
    // Only at design time (loading only stores it); any type but dtTraditional
    // needs a NetLocation, and clearing the NetLocation resets it.
    void SetDistributeType(TDistributeType Value);
    void SetNetLocation(TCustomNetInstallLocation* Value) override;
    // The picture of the wizard pages that have none of their own; the
    // program's bitmap "INSTALLTHEME1" when it has one.
    TPicture* DialogThemeBitmap() const { return dialogThemeBitmap_.get(); }
    void SetDialogThemeBitmap(TPicture* Value) { dialogThemeBitmap_->Assign(Value); }

    TNotifyEvent OnAfterInitialized, OnBeforeReadArchiveInfo, OnAfterReadArchiveInfo;
    TNotifyEvent OnBeforeNotifyGoodInstall, OnAfterNotifyGoodInstall;
    TNotifyEvent OnBeforeNotifyBadInstall, OnAfterNotifyBadInstall, OnFailedReboot;
    TRebootWindowsEvent OnBeforeReboot;
    TBeforeRunFileEvent OnBeforeRunFile;
    TUserAbortEvent OnBeforeShutdown, OnUserAbort;
    TCleanupEvent OnBeforeCleanup;

    bool HasSwitch(char Letter) const { return switches_.count(Letter) != 0; }
    std::string SwitchValue(char Letter) const;
    const std::string& SourceDir() const { return sourceDir_; }
    // Takes the switches of a command line.
    void SetCommandLine(const std::vector<std::string>& Parameters);
    // What Loaded does at run time with the program's parameters: takes the
    // switches, chooses the main form and builds, transfers, continues after
    // the reboot or waits for the main form's first showing.
    void StartFromCommandLine(const std::vector<std::string>& Parameters);
    // Whether ActiveX failures are queued for a retry after the run.
    bool DeferRegistration() const { return deferRegistration_; }
    bool Running() const { return running_; }

    // What the install asks of its surroundings: its owner's host when the
    // owner has one, else the plain host. The main archive asks the same.
    TInstallHost& Host() const { return *host_; }
    void SetHost(TInstallHost& Value);

    // The form whose first showing starts the run.
    TCustomForm* MainForm() const { return mainForm_; }
    // The install run; exceptions reach HandleException.
    virtual void Execute();
    // The main form's OnShow while the install waits for it: the form's own
    // handler, then (once) the run.
    void MainFormShow(TObject* Sender);
    // The continuation after a reboot ("-r").
    void ContinueInstall();
    virtual void HandleException(TObject* Sender, const Exception& E);
    virtual void NotifyGoodInstall();
    virtual void NotifyBadInstall();
    bool AskUserAbort();
    void Shutdown();

    // Appends Path to PresetupFiles, unless RefuseDuplicates and an entry of
    // the same file name (folders and case aside) is there.
    void AddPresetupFile(const std::string& Path, bool RefuseDuplicates);
    void AddUnfinished(const std::string& Name, int32_t Kind);
    // NT without a delayed move: a self-deleting batch run once at the next start.
    void QueueBatchReplacement(const std::string& OldPath, const std::string& NewPath, const std::string& FileName);

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // "-b" and "-f": the distribution build and the transfer to floppies.
    virtual void Build(const std::string& BuildInfo);
    virtual void TransferToFloppies(const std::string& Drive);
    // Runs Work; a failure is shown in a message box; then the program ends.
    void ShowAndTerminate(const std::function<void()>& Work);

private:
    void ChooseMainForm();
    void Dispatch();
    void StartRun();
    void ReadArchiveInformation();
    void BroadcastStartPhases();
    void RunInOneRegistryBatch();
    void RetryRegistrations();
    void WriteContinuation();
    bool RebootIfAsked();
    void RebootWindows();
    // The continuation speaks the language the run before the reboot spoke.
    void RestoreLanguage();
    void FinishGood();
    void WriteCleanupBatch();
    void CleanupRegistry();
    void RunFilesAfterInstall();
    std::string ProgramPath() const;
    // The host hears of the errors that reach the program's loop.
    void CatchExceptions();

    std::unique_ptr<TBuildInfo> buildInfo_ = std::make_unique<TBuildInfo>();
    std::unique_ptr<TInstallInformation> information_ = std::make_unique<TInstallInformation>();
    std::unique_ptr<TStringList> presetupFiles_ = std::make_unique<TStringList>();
    std::unique_ptr<TPicture> dialogThemeBitmap_ = std::make_unique<TPicture>();
    std::string groupName_ = "Main";
    bool reboot_ = false;
    bool runAutomatic_ = true;
    bool useLoadingProgram_ = true;
    TDistributeType distributeType_ = dtTraditional;
    bool autoMaximizeWindow_ = true;
    bool hideMainForm_ = false;

    TInstallSwitches switches_;
    std::string sourceDir_;
    bool deferRegistration_ = false;
    bool running_ = false;
    int32_t unfinishedCount_ = 0;
    std::string batchFile_;
    TInstallHost* host_ = &PlainInstallHost();
    TCustomForm* mainForm_ = nullptr;
    TNotifyEvent savedOnShow_;
    bool shown_ = false;
    bool hookedShow_ = false;
};

class TInstall : public TCustomInstall {
public:
    using TCustomInstall::TCustomInstall;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// The one install component; null without one.
TCustomInstall* CurrentInstall();
// The registry key of the current run record; empty until one is found or made.
std::string& CurrentRunKey();
THrvcCompress& MainArchive();
// The current install's host; the plain host without an install.
TInstallHost& CurrentInstallHost();
