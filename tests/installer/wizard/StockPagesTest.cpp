// The stock pages as the user meets them: the wizard buttons from the first
// to the last page, the reboot question, the Start menu folder page over the
// Programs folder, and the status box.
#include "tests/installer/wizard/WizardFixture.h"

#include "installer/engine/cmp_TInstallShellLink.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_ExpandPaths.h"
#include "installer/wizard/dlgcmp_TBadInstallationDlg.h"
#include "installer/wizard/dlgcmp_TCopyFile.h"
#include "installer/wizard/dlgcmp_TGoodInstallationDlg.h"
#include "installer/wizard/dlgcmp_TInstallStatusDlg.h"
#include "installer/wizard/dlgcmp_TReboot.h"
#include "installer/wizard/dlgcmp_TSelectFolder.h"
#include "installer/wizard/dlgcmp_TWelcomeDlg.h"
#include "installer/wizard/ordlg_SelectFolder.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/ListBox.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowFocus.h"

namespace {

// Looks the control up by name on the host's current page, so a control that is missing or hidden
// both count as not shown.
bool Shows(TBaseFormContainer& Host, const char* Name)
{
    auto* Control = FormControl<TControl>(*Host.Pages(Host.CurrentIndex()), Name);
    return Control && Control->Visible();
}

// Compares the window that has keyboard focus with the control's handle; a missing control counts
// as not focused.
bool Focused(TBaseFormContainer& Host, const char* Name)
{
    auto* Control = FormControl<TWinControl>(*Host.Pages(Host.CurrentIndex()), Name);
    return Control && GetFocus() == Control->Handle();
}

// The shared standard specifier of the TpsProgramMenu class; tests compare a link group's
// DestDirType against this same pointer.
TCustomPathSpecifier* ProgramMenu()
{
    return StandardPathSpecifiers().SpecifierOfClass(TpsProgramMenu::StaticClass());
}

} // namespace

// Each test starts with a main link group named MainFolder that belongs to the install and points
// at "\Velmorin" under the program menu; the folder page's default container and its "Velmorin"
// edit text both rely on this setup.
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

// Two pages under one before-install manager: the user goes forward, back, forward with Enter,
// then finishes with Enter on the last page.
TEST_F(StockPagesTest, ButtonsFollowTheUserFromTheFirstToTheLastPage)
{
    TDialogManager* Manager = AddManager(dmBeforeInstall);
    AddStock<TWelcomeDlg>("WelcomeDlg")->SetDialogManager(Manager);
    auto* Folder = AddStock<TSelectFolderDlg>("SelectFolderDlg");
    // The folder page was given no container, yet it picks up the main link group.
    EXPECT_EQ(Folder->Container(), links_) << "the main link group is its default";
    Folder->SetDialogManager(Manager);
    // The scripted step is meant to run while Manager->Execute shows the host; the Pending check
    // at the end shows whether it ran.
    user.Work("TBaseFormContainer", "", [](TCustomForm& Form) {
        TBaseFormContainer& Host = HostOf(Form);
        // The page orders come back in page sequence, so 10 then 60 means Welcome first and the
        // folder page last.
        ASSERT_EQ(Orders(Host), (std::vector<int32_t>{10, 60}));
        EXPECT_EQ(Host.Caption(), "Welcome");
        EXPECT_FALSE(Shows(Host, "BackBtn"));
        EXPECT_TRUE(Shows(Host, "ProceedBtn"));
        EXPECT_TRUE(Shows(Host, "CancelBtn"));
        EXPECT_TRUE(Focused(Host, "ProceedBtn"));
        ClickOnPage(Host, "ProceedBtn");
        EXPECT_EQ(Host.Caption(), "Select folder in start menu");
        EXPECT_TRUE(Shows(Host, "BackBtn"));
        EXPECT_TRUE(Focused(Host, "ProceedBtn"));
        ClickOnPage(Host, "BackBtn");
        // Back from the second page returns to index 0, the Welcome page.
        EXPECT_EQ(Host.CurrentIndex(), 0);
        // Enter presses the focused Next.
        TScriptedUser::PressKeys(Host, {VK_RETURN});
        EXPECT_EQ(Host.CurrentIndex(), 1);
        TScriptedUser::PressKeys(Host, {VK_RETURN});
        // Enter on the last page presses its focused Proceed button, which ends the wizard instead
        // of moving to another page.
        EXPECT_TRUE(Host.Finished());
    });
    Manager->Execute();
    // Zero pending steps means the scripted user was consumed during Execute.
    EXPECT_EQ(user.Pending(), 0u);
}

TEST_F(StockPagesTest, EndPagesShowFinishOnTheLastPage)
{
    struct Case {
        TManagerType Kind;
        const char* Caption;
    };
    for (const Case& C : {Case{dmAfterGoodInstall, "Setup complete"}, Case{dmAfterBadInstall, "Setup incomplete"}}) {
        // Each case gets its own manager and a single page; Page is declared after Manager, so it
        // is destroyed first at the end of each pass.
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
            // End pages hide Back and Proceed and show only a focused Finish button.
            EXPECT_FALSE(Shows(Host, "BackBtn"));
            EXPECT_FALSE(Shows(Host, "ProceedBtn"));
            EXPECT_TRUE(Shows(Host, "FinishBtn"));
            EXPECT_TRUE(Focused(Host, "FinishBtn"));
            ClickOnPage(Host, "FinishBtn");
        });
        // Clicking Finish has to end Execute without an exception for both kinds of end page.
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
    // Before seeds the install's flag, Shown is the radio index the page must start on, Choose is
    // the item caption to click (or none), and After is the flag after the broadcast; for example,
    // the first case starts false, shows index 1, clicks Yes and ends true.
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
        // The choice reaches the install only when ncReboot is broadcast; before that, showing and
        // clicking leave Reboot as it was.
        install_->Broadcast(install_, ncReboot, nullptr);
        EXPECT_EQ(install_->Reboot(), C.After);
    }
}

TEST_F(StockPagesTest, FolderPageOffersTheProgramsSubFoldersAndNamesTheGroupsFolder)
{
    const std::string Programs = GetProgramsFolder();
    // Known subfolders are created under the real Programs folder so the page's list has entries
    // the test can find.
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
        // The click handler is called by hand after selecting, and it copies the selected folder
        // name into the edit.
        List->OnClick(List);
        EXPECT_EQ(Edit->Text(), "Games");
        // DestDir follows the edit text with a leading backslash, both for a picked folder and for
        // typed text, while the specifier type stays the program menu.
        EXPECT_EQ(links_->DestDir(), "\\Games");
        Edit->SetText("My Tools");
        EXPECT_EQ(links_->DestDir(), "\\My Tools");
        EXPECT_EQ(links_->DestDirType(), ProgramMenu());
        TScriptedUser::ClickControl(Form, "ProceedBtn");
    });
    // Execute returns true once Proceed closes the page, and the typed name is still in the link
    // group afterwards.
    EXPECT_TRUE(Folder->Execute());
    EXPECT_EQ(links_->DestDir(), "\\My Tools");
}

// Sized anew, the folder page keeps its spacers and gives the list of
// folders the rest of its column.
TEST_F(StockPagesTest, FolderPageKeepsItsSpacersWhenSized)
{
    auto* Folder = AddStock<TSelectFolderDlg>("SelectFolderDlg");
    user.Work("TSelectFolderForm", "", [&](TCustomForm& Form) {
        auto* Top = FormControl<TControl>(Form, "TopSpacer");
        auto* Middle = FormControl<TControl>(Form, "MiddleSpacer");
        auto* Bottom = FormControl<TControl>(Form, "BottomSpacer");
        ASSERT_TRUE(Top && Middle && Bottom);
        // The spacers are stretched to 40 and the form grows by 60; afterwards they are back at
        // 18, 8 and 8, so the extra height goes to the folder list, which runs from the bottom of
        // ExistingFolders to the top of BottomSpacer.
        for (TControl* Spacer : {Top, Middle, Bottom})
            Spacer->SetHeight(40);
        Form.SetBounds(Form.Left(), Form.Top(), Form.Width(), Form.Height() + 60);
        EXPECT_EQ(Top->Height(), 18);
        EXPECT_EQ(Middle->Height(), 8);
        EXPECT_EQ(Bottom->Height(), 8);
        auto* Existing = FormControl<TControl>(Form, "ExistingFolders");
        auto* List = FormControl<TControl>(Form, "FolderListBox");
        EXPECT_EQ(List->Top(), Existing->Top() + Existing->Height());
        EXPECT_EQ(List->Top() + List->Height(), Bottom->Top());
        TScriptedUser::ClickControl(Form, "ProceedBtn");
    });
    EXPECT_TRUE(Folder->Execute());
}

TEST_F(StockPagesTest, FolderPageRefusesNamesOutsideTheProgramsFolder)
{
    auto* Folder = AddStock<TSelectFolderDlg>("SelectFolderDlg");
    // The \x01 and "b" are separate literals so the hex escape ends at 01 instead of taking b as a
    // third hex digit.
    for (const char* Name : {"", "   ", "..", "..\\x", "C:\\x", "a\\b", "a/b", "?", "a\tb",
                             "a\x01"
                             "b"}) {
        SCOPED_TRACE(Name);
        EXPECT_FALSE(IsSingleFolderName(Name));
        // Proceed with a bad name must leave the page up and the link group untouched; the valid
        // name afterwards lets the page close.
        user.Work("TSelectFolderForm", "", [&](TCustomForm& Form) {
            FormControl<TEdit>(Form, "FolderEdit")->SetText(Name);
            EXPECT_EQ(links_->DestDir(), "\\Velmorin");
            TScriptedUser::ClickControl(Form, "ProceedBtn");
            Application->ProcessMessages();
            EXPECT_TRUE(Form.Visible()) << "the page must stay";
            FormControl<TEdit>(Form, "FolderEdit")->SetText("Velmorin");
            TScriptedUser::ClickControl(Form, "ProceedBtn");
        });
        // The scripted user answers the "Error" message box with OK.
        user.Answer("Error", "", mrOk);
        EXPECT_TRUE(Folder->Execute());
        EXPECT_EQ(links_->DestDir(), "\\Velmorin");
    }
    for (const char* Name : {"Velmorin", "My Tools", "a.b", "Tools ("})
        EXPECT_TRUE(IsSingleFolderName(Name)) << Name;
    // A single name of 255 characters is accepted; 256 is refused.
    EXPECT_TRUE(IsSingleFolderName(std::string(255, 'a')));
    EXPECT_FALSE(IsSingleFolderName(std::string(256, 'a')));
}

TEST_F(StockPagesTest, FolderPageNeedsALinkGroup)
{
    auto* Folder = AddStock<TSelectFolderDlg>("SelectFolderDlg");
    Folder->SetContainer(nullptr);
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the IException
    // type.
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
    // A container that is not a shell link group also throws, and the message names the type the
    // page needs.
    try {
        Folder->Execute();
        ADD_FAILURE() << "ran with the install as its container";
    } catch (const IException& E) {
        EXPECT_EQ(E.Message(), "The container for SelectFolderDlg must be a TCustomShellLinkGroup");
    }
}

TEST_F(StockPagesTest, StatusBoxShowsTheTopMessage)
{
    // The status box follows the install's stack of status messages and always shows the one
    // pushed last.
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
    // Centred across the screen, rounding up: a screen 1024 wide and a box 301 wide gives (1024 -
    // 301 + 1) / 2 = 362.
    EXPECT_EQ(Status->Dialog()->Left(), (Screen->Width() - Width + 1) / 2);
    install_->PopStatus();
    // Popping the last message hides the box rather than freeing it.
    EXPECT_FALSE(Status->Dialog()->Visible());
    install_->PopStatus(); // nothing left: still hidden, no failure
    EXPECT_FALSE(Status->Dialog()->Visible());

    // The application may free the box before the component goes.
    delete Status->Dialog();
    // After the form is freed elsewhere, Dialog() reports null, and the next push makes a new
    // visible box.
    EXPECT_EQ(Status->Dialog(), nullptr);
    install_->PushStatus("Reading file information...");
    ASSERT_NE(Status->Dialog(), nullptr);
    EXPECT_TRUE(Status->Dialog()->Visible());
}

TEST_F(StockPagesTest, PagesShowTheirOwnThemeOrTheInstallsPicture)
{
    // The install supplies a non-empty theme picture that pages use when they have none of their
    // own.
    ASSERT_FALSE(install_->DialogThemeBitmap()->Graphic()->Empty()) << "the program's INSTALLTHEME1";
    auto* Welcome = AddStock<TWelcomeDlg>("WelcomeDlg");
    // Shows the Welcome page once, records the width of the picture it displays, and closes it
    // with Proceed.
    const auto ShownWidth = [&] {
        int32_t Width = 0;
        user.Work("TWelcomeForm", "", [&](TCustomForm& Form) {
            Width = FormControl<TImage>(Form, "ThemeBitmap")->Picture()->Width();
            TScriptedUser::ClickControl(Form, "ProceedBtn");
        });
        EXPECT_TRUE(Welcome->Execute());
        return Width;
    };
    EXPECT_EQ(ShownWidth(), install_->DialogThemeBitmap()->Width());
    Welcome->ThemeBitmap()->Bitmap()->SetSize(20, 30);
    // Once the page's own bitmap has a size, that picture is shown instead of the install's.
    EXPECT_EQ(ShownWidth(), 20);
}

TEST(StockPagesForm, PagesAndManagersComeFromAFormFile)
{
    // Machine and application scopes are set up here because this test has no fixture.
    TTemporaryMachine Machine;
    TApplicationScope Scope;
    constexpr const char* Text = R"(object SetupForm: TForm
  Caption = 'Setup'
  object MainFolder: TMainLinkGroup
    Container = Install1
    DestDir = '\Velmorin'
  end
  object DialogManager: TDialogManager
    Container = Install1
  end
  object DialogManager3: TDialogManager
    Container = Install1
    ManagerType = dmDuringCopyFiles
    Position = hdpTopRight
    Width = 500
  end
  object WelcomeDlg: TWelcomeDlg
    Container = Install1
    DialogManager = DialogManager
    Order = 10
  end
  object SelectFolderDlg: TSelectFolderDlg
    Container = MainFolder
    DialogManager = DialogManager
    Order = 60
    TranslateIntoLanguage = hlEnglish
  end
  object CopyFileDlg: TCopyFileDlg
    Container = Install1
    DialogManager = DialogManager3
    RelativeTopOffset = 12
  end
end
)";
    // The engine's classes are the program's to register; the wizard's
    // register themselves. The install is made beforehand: loaded, it would
    // take the test's command line for its own.
    RegisterClass(TMainLinkGroup::StaticClass());
    auto* Form = new TForm(Application);
    (new TInstall(Form))->SetName("Install1");
    // "Install1" has to exist by this name before reading, because every Container in the text
    // refers to it.
    ReadFormText(Form, Text);
    auto* Manager = FormControl<TDialogManager>(*Form, "DialogManager");
    auto* Copies = FormControl<TDialogManager>(*Form, "DialogManager3");
    auto* Folder = FormControl<TSelectFolderDlg>(*Form, "SelectFolderDlg");
    auto* Copy = FormControl<TCopyFileDlg>(*Form, "CopyFileDlg");
    ASSERT_TRUE(Manager && Copies && Folder && Copy);
    EXPECT_EQ(Manager->ManagerType(), dmBeforeInstall);
    // Width 478 is not in the text, so it is the manager's default; DialogManager3's 500 overrides
    // it.
    EXPECT_EQ(Manager->Width(), 478);
    EXPECT_EQ(Copies->ManagerType(), dmDuringCopyFiles);
    EXPECT_EQ(Copies->Position(), hdpTopRight);
    EXPECT_EQ(Copies->Width(), 500);
    // Only Welcome and the folder page are on this manager; the copy page belongs to
    // DialogManager3.
    EXPECT_EQ(Manager->DialogCount(), 2);
    EXPECT_EQ(Folder->Order(), 60);
    EXPECT_EQ(Folder->DialogManager(), Manager);
    EXPECT_EQ(Folder->Container(), FormControl<TMainLinkGroup>(*Form, "MainFolder"));
    EXPECT_EQ(Folder->TranslateIntoLanguage(), hlEnglish);
    // Position and Height are not in the text, so bottom centre and 146 are the copy page's
    // defaults.
    EXPECT_EQ(Copy->Position(), hdpBottomCenter);
    EXPECT_EQ(Copy->RelativeTopOffset(), 12);
    EXPECT_EQ(Copy->Height(), 146);
    delete Form;
}

namespace {

// Replaces the list's contents with the given lines, in order.
void SetLines(TStrings* Strings, const std::vector<std::string>& Lines)
{
    Strings->Clear();
    for (const std::string& Line : Lines)
        Strings->Add(Line);
}

} // namespace

TEST_F(StockPagesTest, PagesSpeakTheTranslatorsLanguageOrTheirOwn)
{
    TTranslator Translator(nullptr);
    // Each entry is a number and its text joined by a semicolon; the French list matches the
    // English one number for number.
    SetLines(Translator.LanguageByIdent(hlEnglish)->Strings(),
             {"5;Next >", "6;Cancel", "75;Reading file information...", "76;Logging onto remote server", "90;Welcome"});
    SetLines(Translator.LanguageByIdent(hlFrench)->Strings(),
             {"5;Suivant >", "6;Annuler", "75;Lecture des fichiers...", "76;Connexion au serveur", "90;Bienvenue"});
    // German has only the Next button, so any other German lookup has to fall back.
    SetLines(Translator.LanguageByIdent(hlGerman)->Strings(), {"5;Weiter >"});
    Translator.SetTranslateIntoLanguage(hlFrench);

    auto* Welcome = AddStock<TWelcomeDlg>("WelcomeDlg");
    std::string Next;
    std::string Cancel;
    std::string Caption;
    const auto Show = [&] {
        user.Work("TWelcomeForm", "", [&](TCustomForm& Form) {
            Caption = Form.Caption();
            Next = FormControl<TControl>(Form, "ProceedBtn")->Caption();
            Cancel = FormControl<TControl>(Form, "CancelBtn")->Caption();
            TScriptedUser::ClickControl(Form, "ProceedBtn");
        });
        EXPECT_TRUE(Welcome->Execute());
    };
    // Each showing makes a new form in English: its texts without a number
    // are found by their English text every time.
    for (int Showing = 1; Showing <= 2; ++Showing) {
        SCOPED_TRACE(Showing);
        Show();
        EXPECT_EQ(Caption, "Bienvenue");
        EXPECT_EQ(Next, "Suivant >");
        EXPECT_EQ(Cancel, "Annuler");
        // The page reports the translator's language as its own when it does not override it.
        EXPECT_EQ(Welcome->CurrentLanguage(), hlFrench);
    }

    // With the override set, the page uses its own German setting instead of the translator's
    // French.
    Welcome->SetOverrideMainTranslator(true);
    Welcome->SetTranslateIntoLanguage(hlGerman);
    Show();
    EXPECT_EQ(Next, "Weiter >");
    // Only "5;Weiter >" exists in German, so Cancel keeps its English text.
    EXPECT_EQ(Cancel, "Cancel") << "no German entry: the English text";

    // The status box translates every message from its English text.
    auto* Status = new TInstallStatusDlg(form_);
    Status->SetName("InstallStatusDlg");
    Status->SetContainer(install_);
    install_->PushStatus("Reading file information...");
    install_->PushStatus("Logging onto remote server");
    auto* Message = FormControl<TLabel>(*Status->Dialog(), "lblMessage");
    // The status box follows the translator's French, not the Welcome page's German override.
    EXPECT_EQ(Message->Caption(), "Connexion au serveur");
    install_->PopStatus();
    EXPECT_EQ(Message->Caption(), "Lecture des fichiers...");
}
