// The dialog manager: which pages its host loads and in what order, how it
// answers the tree's notifications, navigation over skipped pages, Cancel,
// the copy forms and the next-disk form.
#include "tests/installer/wizard/WizardFixture.h"

#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstallFile.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/exceptions_Harvicor.h"
#include "installer/wizard/dlgcmp_TChangeDiskDlg.h"
#include "installer/wizard/dlgcmp_TCopyFile.h"
#include "installer/wizard/dlgcmp_TWelcomeDlg.h"
#include "installer/wizard/routines_FileSystem.h"
#include "platform/classes/controls/ComCtrls.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/user/SystemMetrics.h"

#include <cmath>
#include <memory>

namespace {

// Runs Manager's phase; the user goes Next until the host finishes.
std::vector<int32_t> RunThrough(TScriptedUser& User, TDialogManager& Manager)
{
    // Seen stays empty unless a host form appears, so a phase that shows nothing returns no
    // orders.
    std::vector<int32_t> Seen;
    // The handler is queued before Execute because the host form shows inside Execute; the orders
    // are read once, on arrival, before any page is left.
    User.Work("TBaseFormContainer", "", [&](TCustomForm& Form) {
        TBaseFormContainer& Host = HostOf(Form);
        Seen = Orders(Host);
        // Next is pressed until the host reports Finished, which is what lets Execute return.
        while (!Host.Finished())
            Host.NextPage();
    });
    // Execute returns only after the queued handler has finished the pages, so Seen is filled by
    // then.
    Manager.Execute();
    return Seen;
}

// Runs Action and returns the text of any Exception it raises; other exception types still
// propagate. The fixed "(nothing raised)" string makes a silent call fail EXPECT_EQ with a
// readable mismatch.
std::string MessageOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const Exception& E) {
        return E.Message();
    }
    return "(nothing raised)";
}

} // namespace

// The host loads pages in ascending order whatever order they were added in, keeps equal orders
// side by side, and leaves out pages that belong to another manager of the same kind.
TEST_F(WizardTest, HostLoadsTheManagersPagesSortedByOrder)
{
    // Orders is the insertion order; Shown is the order the host must hold.
    struct Case {
        std::vector<int32_t> Orders;
        std::vector<int32_t> Shown;
    };
    const Case Cases[] = {
        {{60, 10, 50}, {10, 50, 60}},
        {{5}, {5}},
        {{30, 20, 30, 10}, {10, 20, 30, 30}},
    };
    TDialogManager* Manager = AddManager(dmBeforeInstall);
    // A second manager of the same kind supplies a foreign page in each case.
    TDialogManager* Other = AddManager(dmBeforeInstall, "OtherManager");
    for (const Case& C : Cases) {
        // Pages live only for one case: when they are deleted they leave the manager's list, so
        // the next case starts empty.
        std::vector<std::unique_ptr<TTestPageDlg>> Pages;
        for (int32_t Order : C.Orders)
            Pages.emplace_back(AddPage(Manager, Order));
        // The foreign page has the lowest order, so it would lead Seen if the host took it.
        std::unique_ptr<TTestPageDlg> Foreign(AddPage(Other, 1));
        // For example {60, 10, 50} must load as {10, 50, 60}, and {30, 20, 30, 10} must keep both
        // 30s as {10, 20, 30, 30}.
        EXPECT_EQ(RunThrough(user, *Manager), C.Shown);
        // Each page's form is released once the host finishes; none outlives the run.
        for (auto& Page : Pages)
            EXPECT_EQ(Page->Dialog(), nullptr) << "a page's form went with its host";
    }
}

// A manager with no pages of its own shows no host, even when another manager of its kind has
// pages.
TEST_F(WizardTest, ManagerWithoutPagesToShowShowsNothing)
{
    TDialogManager* Manager = AddManager(dmAfterGoodInstall);
    AddPage(AddManager(dmAfterGoodInstall, "Another"), 10);
    Manager->Execute(); // the scripted user fails on any prompt
    // The current manager is cleared again after Execute returns.
    EXPECT_EQ(CurrentDialogManager(), nullptr);
    // Pages that all pass themselves over would leave the user without a
    // button to press.
    AddPage(Manager, 10)->Skip = true;
    // Every page here skips itself, so there is nothing the host could show.
    AddPage(Manager, 20)->Skip = true;
    Manager->Execute();
    EXPECT_EQ(CurrentDialogManager(), nullptr);
}

// A broadcast runs a manager's phase only when the code is that kind's phase code; a matching code
// with the wrong kind, and codes such as ncWelcome or ncGoodInstall, show nothing.
TEST_F(WizardTest, NotifyRunsThePhaseOfTheManagersKindOnly)
{
    struct Case {
        int32_t Code;
        TManagerType Kind;
        bool Shows;
    };
    const Case Cases[] = {
        {ncBeforeInstall, dmBeforeInstall, true},
        {ncBeforeInstall, dmAfterGoodInstall, false},
        {ncAfterGoodInstall, dmAfterGoodInstall, true},
        {ncAfterBadInstall, dmAfterBadInstall, true},
        {ncAfterBadInstall, dmAfterGoodInstall, false},
        {ncReboot, dmReboot, true},
        {ncReboot, dmBeforeInstall, false},
        {ncWelcome, dmBeforeInstall, false},
        {ncGoodInstall, dmAfterGoodInstall, false},
        {ncSelectFileGroups, dmBeforeInstall, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Code);
        // Manager and page are deleted after each case, so later broadcasts do not reach them.
        std::unique_ptr<TDialogManager> Manager(AddManager(C.Kind));
        std::unique_ptr<TTestPageDlg> Page(AddPage(Manager.get(), 10));
        // A handler is queued only where the host should appear, since the scripted user fails on
        // any prompt it was not given.
        if (C.Shows)
            user.Work("TBaseFormContainer", "", [](TCustomForm& Form) { HostOf(Form).NextPage(); });
        install_->Broadcast(install_, C.Code, nullptr);
        EXPECT_EQ(Page->Activated > 0, C.Shows);
        // No pending handler left means an expected host did appear and used it.
        EXPECT_EQ(user.Pending(), 0u);
    }
}

// Each malformed parameter raises a fixed text, compared exactly, from the manager or the
// change-disk dialog that checks it.
TEST_F(WizardTest, WrongParametersRaiseTheirTexts)
{
    TDialogManager* Copy = AddManager(dmDuringCopyFiles, "CopyManager");
    TDialogManager* Disk = AddManager(dmChangeDisk, "DiskManager");
    auto* Changer = AddStock<TChangeDiskDlg>("ChangeDiskDlg");
    // The change-disk dialog must belong to Disk so that ncNewDisk reaches it.
    Changer->SetDialogManager(Disk);
    auto* File = new TInstallFile(form_);
    TFileStatusParameter FileStatus;
    TDownloadStatusParameter DownloadStatus;
    TMessageParameter Message;
    // Short holds one item; the change-disk dialog needs a pair.
    TList Short;
    Short.Add(File);
    // NoFile has a non-file first item, and NoDisk has a file first but a non-disk second item.
    TList NoFile;
    NoFile.Add(install_);
    NoFile.Add(&Message);
    TList NoDisk;
    NoDisk.Add(File);
    NoDisk.Add(&Message);
    struct Case {
        TDialogManager* Manager;
        int32_t Code;
        TObject* Parameter;
        std::string Text;
    };
    const Case Cases[] = {
        {Copy, ncFileStatus, nullptr, "CopyManager got a nil PO parameter"},
        {Copy, ncDownloadStatus, nullptr, "CopyManager got a nil PO parameter"},
        {Copy, ncFileStatus, &DownloadStatus,
         "The PO object passed to CopyManager is not a TFileStatusParameter object"},
        {Copy, ncDownloadStatus, &FileStatus,
         "The PO object passed to CopyManager is not a TDownloadStatusParameter object"},
        {Disk, ncNewDisk, nullptr, "The ParameterObject is Nil in the TDialogManager. Cannot show the change disk form"},
        {Disk, ncNewDisk, &Message, "TChangeDiskDlg--PO is not a TList object"},
        {Disk, ncNewDisk, &Short, "TChangeDiskDlg--Not engouh parameters for status event"},
        {Disk, ncNewDisk, &NoFile, "TChangeDiskDlg says bad first parameter"},
        {Disk, ncNewDisk, &NoDisk, "TChangeDiskDlg says bad second parameter"},
    };
    // Each notification runs through MessageOf so the raised text, not just the throw, is checked.
    for (const Case& C : Cases)
        EXPECT_EQ(MessageOf([&] { C.Manager->Notify(install_, C.Code, C.Parameter); }), C.Text);
    EXPECT_EQ(MessageOf([&] { Copy->AddDialog(nullptr); }), "Cannot add a NIL Dialog to the Dialog Manager CopyManager");
    EXPECT_EQ(MessageOf([&] { Changer->AssignDialogProperties(); }),
              "Cannot AssignDialogProperties for ChangeDiskDlg because the Dialog is Nil");
    // BeforeInstallForms has nowhere near 99 entries, so the index is rejected.
    EXPECT_EQ(MessageOf([] { BeforeInstallForms().Items(99); }), "99 is an invalid index in the BIFList");
    // A host loading pages while no manager is running raises instead of showing an empty form.
    EXPECT_EQ(MessageOf([] {
                  TBaseFormContainer Host(Application);
                  Host.LoadPages();
              }),
              "The current dialog manager is not defined");
    // A manager of another kind ignores them all.
    EXPECT_NO_THROW(Disk->Notify(install_, ncFileStatus, nullptr));
    EXPECT_NO_THROW(Copy->Notify(install_, ncNewDisk, nullptr));
}

// With no change-disk dialog registered, the form lookup fails first, so an empty pair gives the
// registry's index error rather than the dialog's parameter text.
TEST_F(WizardTest, ANextDiskWithoutItsFormRaisesTheRegistrysError)
{
    TDialogManager* Disk = AddManager(dmChangeDisk, "DiskManager");
    TList Pair;
    EXPECT_EQ(MessageOf([&] { Disk->Notify(install_, ncNewDisk, &Pair); }), "0 is an invalid index in the BCDFList");
}

// A page with no manager shows its own form. mrOk gives true, mrCancel or mrAbort gives
// EAIUserAbort, and EAbort in OnBeforeExecute gives false without showing the form.
TEST_F(WizardTest, PageShownByItselfEndsByItsModalResult)
{
    struct Case {
        TModalResult Answer;
        bool AbortBefore;
        bool AbortAfter;
        bool Shows;
        const char* Outcome; // "true", "false" or "user abort"
    };
    const Case Cases[] = {
        {mrOk, false, false, true, "true"},          {mrCancel, false, false, true, "user abort"},
        {mrAbort, false, false, true, "user abort"}, {mrNone, true, false, false, "false"},
        {mrOk, false, true, true, "true"},
    };
    auto* Welcome = AddStock<TWelcomeDlg>("WelcomeDlg");
    // With no manager, Execute shows the page directly rather than through a host.
    ASSERT_EQ(Welcome->DialogManager(), nullptr);
    for (const Case& C : Cases) {
        int32_t After = 0;
        // Both handlers capture C by reference and are replaced in each iteration.
        Welcome->OnBeforeExecute = [&](TObject*) {
            if (C.AbortBefore)
                throw EAbort("");
        };
        Welcome->OnAfterExecute = [&](TObject*) {
            ++After;
            if (C.AbortAfter)
                throw EAbort("");
        };
        // Only cases that show the form queue an answer; in the before-abort case a shown form
        // would find none.
        if (C.Shows)
            user.Answer("TWelcomeForm", "", C.Answer);
        std::string Outcome;
        try {
            Outcome = Welcome->Execute() ? "true" : "false";
        } catch (const EAIUserAbort& E) {
            Outcome = "user abort";
            EXPECT_EQ(E.Message(), "Installation aborted by the user");
        }
        EXPECT_EQ(Outcome, C.Outcome) << C.Answer;
        // OnAfterExecute runs exactly once, and only on a true outcome; the EAbort it raises in
        // the last case still leaves Execute returning true.
        EXPECT_EQ(After, Outcome == "true" ? 1 : 0);
        // The page's form is released on every path, including the abort paths.
        EXPECT_EQ(Welcome->Dialog(), nullptr);
    }
}

// A page without a manager shows itself only on its own ncWelcome code; inside a manager it shows
// only through the manager's phase.
TEST_F(WizardTest, PageWithoutManagerAnswersItsOwnNotificationOnly)
{
    auto* Welcome = AddStock<TWelcomeDlg>("WelcomeDlg");
    user.Answer("TWelcomeForm", "", mrOk);
    install_->Broadcast(install_, ncBeforeInstall, nullptr); // not its own: nothing
    install_->Broadcast(install_, ncWelcome, nullptr);
    // The single queued answer was used by the ncWelcome broadcast.
    EXPECT_EQ(user.Pending(), 0u);

    // In a manager, the manager's phase shows it and its own code does not.
    Welcome->SetDialogManager(AddManager(dmBeforeInstall));
    // With a manager set, ncWelcome shows nothing; a prompt here would find no queued handler.
    install_->Broadcast(install_, ncWelcome, nullptr);
    user.Work("TBaseFormContainer", "", [](TCustomForm& Form) {
        TBaseFormContainer& Host = HostOf(Form);
        // The host holds only the welcome page, at order 10, and takes its caption from that page.
        EXPECT_EQ(Orders(Host), std::vector<int32_t>{10});
        EXPECT_EQ(Host.Caption(), "Welcome");
        Host.NextPage();
    });
    install_->Broadcast(install_, ncBeforeInstall, nullptr);
}

TEST_F(WizardTest, WritingAManagerMovesThePageBetweenTheManagersLists)
{
    TDialogManager* First = AddManager(dmBeforeInstall);
    TDialogManager* Second = AddManager(dmBeforeInstall, "SecondManager");
    auto* Page = new TTestPageDlg(form_);
    // No manager has been written yet, so the page reports the default.
    ASSERT_EQ(Page->DialogManager(), First) << "the first manager of its kind is its default";
    EXPECT_EQ(First->DialogCount(), 0) << "a default is in no list";
    struct Step {
        TDialogManager* Written;
        int32_t InFirst;
        int32_t InSecond;
    };
    // Writing First stores it and adds the page to First's list, and writing it again adds no
    // duplicate. Writing Second moves the page across, and writing nullptr takes it out of both
    // lists.
    for (const Step& S : {
             Step{First, 1, 0}, // a stored manager equal to the default
             Step{First, 1, 0}, // once only
             Step{Second, 0, 1},
             Step{nullptr, 0, 0},
             Step{Second, 0, 1},
         }) {
        Page->SetDialogManager(S.Written);
        EXPECT_EQ(First->DialogCount(), S.InFirst);
        EXPECT_EQ(Second->DialogCount(), S.InSecond);
    }
    // Deleting the page must also remove it from the list of the manager it was written to.
    delete Page;
    EXPECT_EQ(Second->DialogCount(), 0) << "a page that goes leaves its manager's list";
}

// Orders 10, 20 and 30 sit at indices 0, 1 and 2. Next from 0 jumps to 2, and Previous from 2
// returns to 0, so index 1 is never activated.
TEST_F(WizardTest, SkippedPagesArePassedOverBothWays)
{
    TDialogManager* Manager = AddManager(dmBeforeInstall);
    TTestPageDlg* First = AddPage(Manager, 10);
    TTestPageDlg* Skipped = AddPage(Manager, 20);
    TTestPageDlg* Last = AddPage(Manager, 30);
    Skipped->Skip = true;
    user.Work("TBaseFormContainer", "", [&](TCustomForm& Form) {
        TBaseFormContainer& Host = HostOf(Form);
        EXPECT_EQ(Host.CurrentIndex(), 0);
        EXPECT_TRUE(First->WasFirst);
        EXPECT_FALSE(First->WasLast);
        Host.NextPage();
        EXPECT_EQ(Host.CurrentIndex(), 2);
        // Left counts how often a page was left; First was left once on the way forward.
        EXPECT_EQ(First->Left, 1);
        EXPECT_FALSE(Last->WasFirst);
        EXPECT_TRUE(Last->WasLast);
        Host.PreviousPage();
        EXPECT_EQ(Host.CurrentIndex(), 0);
        EXPECT_EQ(Last->Left, 1);
        Host.NextPage();
        // Next moves from 0 to 2, and Next on 2 finishes.
        Host.NextPage();
        EXPECT_TRUE(Host.Finished());
    });
    Manager->Execute();
    EXPECT_EQ(Skipped->Activated, 0);
}

// Sorted, the orders are 5, 10, 20 and 30, with only 10 shown. The host starts at index 1, and
// that page is both first and last because every other page skips.
TEST_F(WizardTest, PageBeforeSkippedLastPagesIsTheLastAndItsNextFinishes)
{
    TDialogManager* Manager = AddManager(dmBeforeInstall);
    TTestPageDlg* Shown = AddPage(Manager, 10);
    AddPage(Manager, 20)->Skip = true;
    AddPage(Manager, 30)->Skip = true;
    TTestPageDlg* SkippedFirst = AddPage(Manager, 5);
    SkippedFirst->Skip = true;
    user.Work("TBaseFormContainer", "", [&](TCustomForm& Form) {
        TBaseFormContainer& Host = HostOf(Form);
        EXPECT_EQ(Host.CurrentIndex(), 1);
        EXPECT_TRUE(Shown->WasFirst);
        EXPECT_TRUE(Shown->WasLast) << "Finish must show on the last page that shows";
        Host.NextPage();
        EXPECT_TRUE(Host.Finished());
        // Next from the last shown page finishes without moving to a skipped index.
        EXPECT_EQ(Host.CurrentIndex(), 1);
    });
    EXPECT_NO_THROW(Manager->Execute());
}

// The close box never ends the pages. Cancel asks the install through OnUserAbort, and only a true
// answer ends Execute with EAIUserAbort.
TEST_F(WizardTest, CancelAsksTheInstallAndTheCloseBoxIsRefused)
{
    TDialogManager* Manager = AddManager(dmBeforeInstall);
    auto* Welcome = AddStock<TWelcomeDlg>("WelcomeDlg");
    Welcome->SetDialogManager(Manager);
    int32_t Asked = 0;
    bool Quit = false;
    install_->OnUserAbort = [&](TObject*, bool& QuitOut) {
        ++Asked;
        QuitOut = Quit;
    };
    user.Work("TBaseFormContainer", "", [&](TCustomForm& Form) {
        TBaseFormContainer& Host = HostOf(Form);
        Host.Close();
        // Messages are processed so that the close request is handled before visibility is
        // checked.
        Application->ProcessMessages();
        EXPECT_TRUE(Host.Visible()) << "the close box must not end the pages";
        ClickOnPage(Host, "CancelBtn");
        EXPECT_EQ(Asked, 1);
        EXPECT_TRUE(Host.Visible());
        Quit = true;
        ClickOnPage(Host, "CancelBtn");
    });
    EXPECT_THROW(Manager->Execute(), EAIUserAbort);
    EXPECT_EQ(Asked, 2);
}

// The first file status opens one copy form, and later statuses update it rather than opening
// more.
TEST_F(WizardTest, CopyFormsOpenOnTheFirstStatusAndCloseOnCloseCopyPages)
{
    TDialogManager* Manager = AddManager(dmDuringCopyFiles);
    auto* Copy = AddStock<TCopyFileDlg>("CopyFileDlg");
    Copy->SetDialogManager(Manager);
    // Writing the manager also makes the stock dialog the one CopyFileDlg() returns.
    EXPECT_EQ(CopyFileDlg(), Copy);
    TFileStatusParameter Status;
    Status.FileName = "C:\\Program Files\\Velmorin\\app.exe";
    Status.FilePercentDone = 40;
    Status.TotalPercentDone = 12;
    install_->Broadcast(install_, ncFileStatus, &Status);
    install_->Broadcast(install_, ncFileStatus, &Status);
    ASSERT_EQ(Manager->CopyFormCount(), 1);
    TBaseDuringCopyForm* Form = Manager->CopyForms(0);
    EXPECT_TRUE(Form->Visible());
    // The bottom-centre form is 474 by 146 and placed 30 up from the screen bottom, less the
    // caption height.
    const POINT Place = PlaceDialog(hdpBottomCenter, 474, 146, 0, 30);
    EXPECT_EQ(Form->Left(), Place.x);
    EXPECT_EQ(Form->Top(), Screen->Height() - GetSystemMetrics(SM_CYCAPTION) - 146 - 30);
    EXPECT_EQ(Form->Width(), 474);
    auto* FileBar = FormControl<TProgressBar>(*Form, "ProgressBar1");
    auto* TotalBar = FormControl<TProgressBar>(*Form, "ProgressBar2");
    auto* Transfer = FormControl<TImage>(*Form, "TransferBitmap");
    // The file bar shows FilePercentDone and the total bar shows TotalPercentDone.
    EXPECT_EQ(FileBar->Position(), 40);
    EXPECT_EQ(TotalBar->Position(), 12);
    EXPECT_EQ(FormControl<TLabel>(*Form, "lblCopyingFile")->Caption(), Status.FileName);
    EXPECT_FALSE(Transfer->Visible());

    TDownloadStatusParameter Download;
    Download.FileName = "big.cab";
    Download.PercentDone = 70;
    install_->Broadcast(install_, ncDownloadStatus, &Download);
    // A download status shows the transfer image and moves only the file bar, to 70.
    EXPECT_TRUE(Transfer->Visible());
    EXPECT_EQ(FileBar->Position(), 70);
    EXPECT_EQ(TotalBar->Position(), 12) << "a download moves the file bar only";

    // ncCloseCopyPages frees the copy forms, and the next status opens them again.
    install_->Broadcast(install_, ncCloseCopyPages, nullptr);
    EXPECT_EQ(Manager->CopyFormCount(), 0);
    install_->Broadcast(install_, ncFileStatus, &Status);
    EXPECT_EQ(Manager->CopyFormCount(), 1) << "the next status opens them again";
}

// Cancelling the copy stops the archive and the download only when OnUserAbort answers quit.
TEST_F(WizardTest, CopyFormCancelStopsTheCopyOnlyWhenTheUserConfirms)
{
    TDialogManager* Manager = AddManager(dmDuringCopyFiles);
    AddStock<TCopyFileDlg>("CopyFileDlg")->SetDialogManager(Manager);
    TFileStatusParameter Status;
    install_->Broadcast(install_, ncFileStatus, &Status);
    ASSERT_EQ(Manager->CopyFormCount(), 1);
    bool Quit = false;
    install_->OnUserAbort = [&](TObject*, bool& QuitOut) { QuitOut = Quit; };
    // The archive abort flag and DownloadAborted are shared state, so they are cleared before the
    // test and again at its end.
    MainArchive().SetAbort(false);
    DownloadAborted() = false;
    Manager->CopyForms(0)->CancelCopy();
    EXPECT_FALSE(MainArchive().Abort());
    EXPECT_FALSE(DownloadAborted());
    Quit = true;
    Manager->CopyForms(0)->CancelCopy();
    EXPECT_TRUE(MainArchive().Abort());
    EXPECT_TRUE(DownloadAborted());
    MainArchive().SetAbort(false);
    DownloadAborted() = false;
}

// The typed path loses surrounding spaces and a trailing backslash, except for a drive root such
// as "E:\" which keeps its backslash.
TEST_F(WizardTest, NextDiskFormTakesTheTypedPath)
{
    TDialogManager* Manager = AddManager(dmChangeDisk);
    AddStock<TChangeDiskDlg>("ChangeDiskDlg")->SetDialogManager(Manager);
    auto* File = new TInstallFile(form_);
    struct Case {
        std::string Typed;
        std::string Path;
    };
    const Case Cases[] = {
        {"  D:\\disks\\two\\ ", "D:\\disks\\two"},
        {"E:\\", "E:\\"},
        {"F:\\set", "F:\\set"},
    };
    for (const Case& C : Cases) {
        TDiskParameter Disk;
        Disk.DiskNumber = 2;
        Disk.Path = "A:\\";
        TList Pair;
        Pair.Add(File);
        Pair.Add(&Disk);
        user.Work("TChangeDiskForm", "", [&](TCustomForm& Form) {
            // The prompt shows the disk number, and the edit starts with the parameter's path.
            EXPECT_EQ(FormControl<TLabel>(Form, "PromptDiskLabel")->Caption(), "Please insert disk number 2");
            auto* Edit = FormControl<TEdit>(Form, "PathEdit");
            EXPECT_EQ(Edit->Text(), "A:\\");
            Edit->SetText(C.Typed);
            TScriptedUser::ClickControl(Form, "InstallBtn");
        });
        install_->Broadcast(install_, ncNewDisk, &Pair);
        EXPECT_EQ(Disk.Path, C.Path);
        // Tag on the file is expected to be 1 once the form is accepted.
        EXPECT_EQ(File->Tag(), 1);
    }
}

// Cancel on the change-disk form is refused while OnUserAbort answers no. A confirmed cancel
// raises EAIUserAbort from Notify, leaves the path untouched and clears the current manager.
TEST_F(WizardTest, NextDiskCancelEndsTheRunWhenConfirmed)
{
    TDialogManager* Manager = AddManager(dmChangeDisk);
    AddStock<TChangeDiskDlg>("ChangeDiskDlg")->SetDialogManager(Manager);
    auto* File = new TInstallFile(form_);
    TDiskParameter Disk;
    Disk.Path = "A:\\";
    TList Pair;
    Pair.Add(File);
    Pair.Add(&Disk);
    bool Quit = false;
    install_->OnUserAbort = [&](TObject*, bool& QuitOut) { QuitOut = Quit; };
    user.Work("TChangeDiskForm", "", [&](TCustomForm& Form) {
        FormControl<TEdit>(Form, "PathEdit")->SetText("B:\\");
        TScriptedUser::ClickControl(Form, "CancelBtn");
        // Messages are processed so that a refused cancel has had its chance to close the form.
        Application->ProcessMessages();
        EXPECT_TRUE(Form.Visible());
        Quit = true;
        TScriptedUser::ClickControl(Form, "CancelBtn");
    });
    EXPECT_THROW(Manager->Notify(install_, ncNewDisk, &Pair), EAIUserAbort);
    EXPECT_EQ(Disk.Path, "A:\\") << "a cancelled form leaves the path";
    EXPECT_EQ(CurrentDialogManager(), nullptr);
}

// Left is the margin, the centred position plus the margin, or the right edge minus the width and
// margin. Top is the margin, centred plus the margin, or the bottom less caption, height and
// margin.
TEST_F(WizardTest, PlacementFollowsTheRowAndColumnOfThePosition)
{
    const int32_t W = 301;
    const int32_t H = 100;
    const int32_t SW = Screen->Width();
    const int32_t SH = Screen->Height();
    const int32_t Caption = GetSystemMetrics(SM_CYCAPTION);
    // With SW 1024, 512 - 150.5 = 361.5 rounds to 362, so the centre-left is 369.
    const int32_t CentreLeft = static_cast<int32_t>(std::nearbyint(SW / 2.0 - W / 2.0));
    const int32_t CentreTop = static_cast<int32_t>(std::nearbyint(SH / 2.0 - H / 2.0));
    struct Case {
        THarvicorDialogPosition Position;
        int32_t Left;
        int32_t Top;
    };
    // For example, with SH 768 the top is 384 - 50 + 5 = 339 for the centre row, and 768 - Caption
    // - 105 for the bottom row.
    const Case Cases[] = {
        {hdpCenterLeft, 7, CentreTop + 5},
        {hdpCenter, CentreLeft + 7, CentreTop + 5},
        {hdpCenterRight, SW - W - 7, CentreTop + 5},
        {hdpBottomLeft, 7, SH - Caption - H - 5},
        {hdpBottomCenter, CentreLeft + 7, SH - Caption - H - 5},
        {hdpBottomRight, SW - W - 7, SH - Caption - H - 5},
        {hdpTopLeft, 7, 5},
        {hdpTopCenter, CentreLeft + 7, 5},
        {hdpTopRight, SW - W - 7, 5},
    };
    for (const Case& C : Cases) {
        const POINT Place = PlaceDialog(C.Position, W, H, 7, 5);
        EXPECT_EQ(Place.x, C.Left) << int(C.Position);
        EXPECT_EQ(Place.y, C.Top) << int(C.Position);
    }
}

// Browse opens a folder browser on the typed path, without its trailing backslash. OK writes the
// chosen folder into the parameter at once and Cancel leaves it, even though the change-disk form
// is then cancelled.
TEST_F(WizardTest, NextDiskBrowseChoosesTheFolderFromTheTypedPath)
{
    ASSERT_TRUE(ForceDirectories("C:\\Disks\\Two"));
    TDialogManager* Manager = AddManager(dmChangeDisk);
    AddStock<TChangeDiskDlg>("ChangeDiskDlg")->SetDialogManager(Manager);
    auto* File = new TInstallFile(form_);
    for (const bool Choose : {false, true}) {
        TDiskParameter Disk;
        Disk.DiskNumber = 2;
        Disk.Path = "A:\\";
        TList Pair;
        Pair.Add(File);
        Pair.Add(&Disk);
        user.Work("TChangeDiskForm", "", [&](TCustomForm& Form) {
            auto* Edit = FormControl<TEdit>(Form, "PathEdit");
            Edit->SetText("C:\\Disks\\Two\\");
            TScriptedUser::ClickControl(Form, "BrowseBtn");
            Application->ProcessMessages();
            // After browsing, the edit shows the parameter's path: the chosen folder after OK, and
            // "A:\" after Cancel.
            EXPECT_EQ(Edit->Text(), Choose ? "C:\\Disks\\Two" : "A:\\") << "the edit shows the parameter's path";
            TScriptedUser::ClickControl(Form, "CancelBtn");
        });
        // The browser handler is queued second because the browser opens from inside the
        // change-disk handler's Browse click.
        user.Work("Browse for Folder", TOFDResourceStrings::DialogTitle(), [&](TCustomForm& Form) {
            auto& Browser = dynamic_cast<TFolderBrowserForm&>(Form);
            ASSERT_NE(Browser.Selection(), nullptr);
            EXPECT_EQ(Browser.Selection()->Path, "C:\\Disks\\Two");
            // The browser opened for a disk has no button for creating folders.
            EXPECT_EQ(Form.FindComponent("CreateFolderButton"), nullptr) << "no create button for a disk";
            TScriptedUser::ClickControl(Form, Choose ? "OK" : "Cancel");
        });
        // OnUserAbort confirms, so the final Cancel ends Notify with EAIUserAbort.
        install_->OnUserAbort = [](TObject*, bool& QuitOut) { QuitOut = true; };
        EXPECT_THROW(Manager->Notify(install_, ncNewDisk, &Pair), EAIUserAbort);
        // The parameter keeps the browsed folder only when OK was pressed.
        EXPECT_EQ(Disk.Path, Choose ? "C:\\Disks\\Two" : "A:\\");
    }
}
