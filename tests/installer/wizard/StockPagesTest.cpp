// The stock pages as the user meets them: the wizard buttons from the first
// to the last page, the reboot question, the Start menu folder page over the
// Programs folder, and the status box.
#include "tests/installer/wizard/WizardFixture.h"

#include "installer/engine/cmp_TInstallShellLink.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_ExpandPaths.h"
#include "installer/wizard/dlgcmp_TBadInstallationDlg.h"
#include "installer/wizard/dlgcmp_TGoodInstallationDlg.h"
#include "installer/wizard/dlgcmp_TInstallStatusDlg.h"
#include "installer/wizard/dlgcmp_TReboot.h"
#include "installer/wizard/dlgcmp_TSelectFolder.h"
#include "installer/wizard/dlgcmp_TWelcomeDlg.h"
#include "installer/wizard/ordlg_SelectFolder.h"
#include "platform/classes/Edit.h"
#include "platform/classes/ExtCtrls.h"
#include "platform/classes/ListBox.h"
#include "platform/classes/Screen.h"
#include "platform/rtl/FileRoutines.h"

namespace {

bool Shows(TBaseFormContainer& Host, const char* Name)
{
    auto* Control = FormControl<TControl>(*Host.Pages(Host.CurrentIndex()), Name);
    return Control && Control->Visible();
}

TCustomPathSpecifier* ProgramMenu()
{
    return StandardPathSpecifiers().SpecifierOfClass(TpsProgramMenu::StaticClass());
}

} // namespace

class StockPagesTest : public WizardTest {
protected:
    StockPagesTest()
    {
        links_ = new TMainLinkGroup(form_);
        links_->SetName("MainFolder");
        links_->SetContainer(install_);
        links_->SetDestDirType(ProgramMenu());
        links_->SetDestDir("\\Velmorin");
    }

    TMainLinkGroup* links_ = nullptr;
};

TEST_F(StockPagesTest, ButtonsFollowTheUserFromTheFirstToTheLastPage)
{
    TDialogManager* Manager = AddManager(dmBeforeInstall);
    AddStock<TWelcomeDlg>("WelcomeDlg")->SetDialogManager(Manager);
    auto* Folder = AddStock<TSelectFolderDlg>("SelectFolderDlg");
    EXPECT_EQ(Folder->Container(), links_) << "the main link group is its default";
    Folder->SetDialogManager(Manager);
    user.Work("TBaseFormContainer", "", [](TCustomForm& Form) {
        TBaseFormContainer& Host = HostOf(Form);
        ASSERT_EQ(Orders(Host), (std::vector<int32_t>{10, 60}));
        EXPECT_EQ(Host.Caption(), "Welcome");
        EXPECT_FALSE(Shows(Host, "BackBtn"));
        EXPECT_TRUE(Shows(Host, "ProceedBtn"));
        EXPECT_TRUE(Shows(Host, "CancelBtn"));
        ClickOnPage(Host, "ProceedBtn");
        EXPECT_EQ(Host.Caption(), "Select folder in start menu");
        EXPECT_TRUE(Shows(Host, "BackBtn"));
        ClickOnPage(Host, "BackBtn");
        EXPECT_EQ(Host.CurrentIndex(), 0);
        ClickOnPage(Host, "ProceedBtn");
        ClickOnPage(Host, "ProceedBtn");
        EXPECT_TRUE(Host.Finished());
    });
    Manager->Execute();
    EXPECT_EQ(user.Pending(), 0u);
}

TEST_F(StockPagesTest, EndPagesShowFinishOnTheLastPage)
{
    struct Case {
        TManagerType Kind;
        const char* Caption;
    };
    for (const Case& C : {Case{dmAfterGoodInstall, "Setup complete"}, Case{dmAfterBadInstall, "Setup incomplete"}}) {
        std::unique_ptr<TDialogManager> Manager(AddManager(C.Kind));
        std::unique_ptr<TBaseInstallDlg> Page;
        if (C.Kind == dmAfterGoodInstall)
            Page.reset(AddStock<TGoodInstallationDlg>("EndDlg"));
        else
            Page.reset(AddStock<TBadInstallationDlg>("EndDlg"));
        Page->SetDialogManager(Manager.get());
        user.Work("TBaseFormContainer", "", [&](TCustomForm& Form) {
            TBaseFormContainer& Host = HostOf(Form);
            EXPECT_EQ(Host.Caption(), C.Caption);
            EXPECT_FALSE(Shows(Host, "BackBtn"));
            EXPECT_FALSE(Shows(Host, "ProceedBtn"));
            EXPECT_TRUE(Shows(Host, "FinishBtn"));
            ClickOnPage(Host, "FinishBtn");
        });
        EXPECT_NO_THROW(Manager->Execute());
    }
}

TEST_F(StockPagesTest, RebootQuestionShowsAndSetsTheInstallsChoice)
{
    TDialogManager* Manager = AddManager(dmReboot);
    AddStock<TRebootDlg>("RebootDlg")->SetDialogManager(Manager);
    struct Case {
        bool Before;
        int32_t Shown;
        const char* Choose;
        bool After;
    };
    const Case Cases[] = {
        {false, 1, "Yes, I would like to reboot windows", true},
        {true, 0, "No, I would not like to reboot windows", false},
        {true, 0, nullptr, true},
    };
    for (const Case& C : Cases) {
        install_->SetReboot(C.Before);
        user.Work("TBaseFormContainer", "", [&](TCustomForm& Form) {
            TBaseFormContainer& Host = HostOf(Form);
            EXPECT_EQ(Host.Caption(), "Reboot windows");
            EXPECT_EQ(FormControl<TRadioGroup>(*Host.Pages(0), "RG")->ItemIndex(), C.Shown);
            EXPECT_EQ(install_->Reboot(), C.Before) << "showing the choice changes nothing";
            if (C.Choose)
                ClickOnPage(Host, C.Choose);
            EXPECT_TRUE(Shows(Host, "FinishBtn"));
            ClickOnPage(Host, "FinishBtn");
        });
        install_->Broadcast(install_, ncReboot, nullptr);
        EXPECT_EQ(install_->Reboot(), C.After);
    }
}

TEST_F(StockPagesTest, FolderPageOffersTheProgramsSubFoldersAndNamesTheGroupsFolder)
{
    const std::string Programs = GetProgramsFolder();
    for (const char* Name : {"Accessories", "Games"})
        ASSERT_TRUE(ForceDirectories(Programs + "\\" + Name));
    auto* Folder = AddStock<TSelectFolderDlg>("SelectFolderDlg");
    user.Work("TSelectFolderForm", "", [&](TCustomForm& Form) {
        auto* Edit = FormControl<TEdit>(Form, "FolderEdit");
        auto* List = FormControl<TListBox>(Form, "FolderListBox");
        EXPECT_FALSE(FormControl<TControl>(Form, "BackBtn")->Visible());
        EXPECT_EQ(Edit->Text(), "Velmorin");
        EXPECT_GE(List->Items()->IndexOf("Accessories"), 0);
        const int32_t Games = List->Items()->IndexOf("Games");
        ASSERT_GE(Games, 0);
        List->SetItemIndex(Games);
        List->OnClick(List);
        EXPECT_EQ(Edit->Text(), "Games");
        EXPECT_EQ(links_->DestDir(), "\\Games");
        Edit->SetText("My Tools");
        EXPECT_EQ(links_->DestDir(), "\\My Tools");
        EXPECT_EQ(links_->DestDirType(), ProgramMenu());
        TScriptedUser::ClickControl(Form, "ProceedBtn");
    });
    EXPECT_TRUE(Folder->Execute());
    EXPECT_EQ(links_->DestDir(), "\\My Tools");
}

TEST_F(StockPagesTest, FolderPageRefusesNamesOutsideTheProgramsFolder)
{
    auto* Folder = AddStock<TSelectFolderDlg>("SelectFolderDlg");
    for (const char* Name : {"", "   ", "..", "..\\x", "C:\\x", "a\\b", "a/b", "?"}) {
        SCOPED_TRACE(Name);
        EXPECT_FALSE(IsSingleFolderName(Name));
        user.Work("TSelectFolderForm", "", [&](TCustomForm& Form) {
            FormControl<TEdit>(Form, "FolderEdit")->SetText(Name);
            EXPECT_EQ(links_->DestDir(), "\\Velmorin");
            TScriptedUser::ClickControl(Form, "ProceedBtn");
            Application->ProcessMessages();
            EXPECT_TRUE(Form.Visible()) << "the page must stay";
            FormControl<TEdit>(Form, "FolderEdit")->SetText("Velmorin");
            TScriptedUser::ClickControl(Form, "ProceedBtn");
        });
        user.Answer("Error", "", mrOk);
        EXPECT_TRUE(Folder->Execute());
        EXPECT_EQ(links_->DestDir(), "\\Velmorin");
    }
    for (const char* Name : {"Velmorin", "My Tools", "a.b", "Tools ("})
        EXPECT_TRUE(IsSingleFolderName(Name)) << Name;
}

TEST_F(StockPagesTest, FolderPageNeedsALinkGroup)
{
    auto* Folder = AddStock<TSelectFolderDlg>("SelectFolderDlg");
    Folder->SetContainer(nullptr);
    EXPECT_THROW(
        {
            try {
                Folder->Execute();
            } catch (const IException& E) {
                EXPECT_EQ(E.Message(), "Cannot run this dialog SelectFolderDlg with a blank Container property");
                throw;
            }
        },
        IException);
    Folder->SetContainer(install_);
    try {
        Folder->Execute();
        ADD_FAILURE() << "ran with the install as its container";
    } catch (const IException& E) {
        EXPECT_EQ(E.Message(), "The container for SelectFolderDlg must be a TCustomShellLinkGroup");
    }
}

TEST_F(StockPagesTest, StatusBoxShowsTheTopMessage)
{
    auto* Status = new TInstallStatusDlg(form_);
    Status->SetName("InstallStatusDlg");
    Status->SetContainer(install_);
    install_->PushStatus("Reading file information...");
    install_->PushStatus("Logging onto remote server");
    ASSERT_NE(Status->Dialog(), nullptr);
    auto* Message = FormControl<TLabel>(*Status->Dialog(), "lblMessage");
    EXPECT_EQ(Message->Caption(), "Logging onto remote server");
    EXPECT_TRUE(Status->Dialog()->Visible());
    install_->PopStatus();
    EXPECT_EQ(Message->Caption(), "Reading file information...");
    EXPECT_TRUE(Status->Dialog()->Visible());
    const int32_t Width = Status->Dialog()->Width();
    EXPECT_EQ(Status->Dialog()->Left(), (Screen->Width() - Width + 1) / 2);
    install_->PopStatus();
    EXPECT_FALSE(Status->Dialog()->Visible());
    install_->PopStatus(); // nothing left: still hidden, no failure
    EXPECT_FALSE(Status->Dialog()->Visible());
}
