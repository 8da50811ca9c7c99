/*
 * Tests the install file-group page: the size text, the drive-space table and the page run by
 * itself or inside a dialog manager. The fixture builds a small install tree on a form, and Run
 * shows the page with a scripted user who works it and then presses Proceed. The helpers Boxes,
 * Sizes and Drives read the visible check-box column, the size column and the drive rows as plain
 * strings, so each test can compare the screen in one expectation. Changes made through the page
 * are checked afterwards on the group components themselves.
 */
#include "installer/engine/cmp_TInstall.h"
#include "installer/wizard/dlgcmp_TInstallFileGroup.h"
#include "installer/wizard/dlgcmp_TWelcomeDlg.h"
#include "installer/wizard/ordlg_FileGroupSelect.h"
#include "tests/installer/wizard/WizardFixture.h"
#include "tests/support/FormTestSupport.h"

#include "platform/classes/controls/ScrollBar.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/Window.h"

#include <climits>

namespace {

// Files are added as 32-bit sizes, so totals above 2 GiB come only from summing several files;
// this constant builds those totals.
constexpr int64_t kGiB = int64_t(1) << 30;

// SizeText groups digits by thousands with commas and keeps the full 64-bit value, so 2^31 and
// above are printed without wrapping; a negative count keeps its sign.
TEST(FileGroupSizes, AreWrittenWithThousandsInSixtyFourBits)
{
    struct Case {
        int64_t Bytes;
        const char* Text;
    };
    for (const Case& C : {
             Case{0, "0 Bytes"},
             Case{999, "999 Bytes"},
             Case{1234567, "1,234,567 Bytes"},
             Case{int64_t(INT32_MAX) + 1, "2,147,483,648 Bytes"},
             Case{3 * kGiB, "3,221,225,472 Bytes"},
             Case{5000 * kGiB + 7, "5,368,709,120,007 Bytes"},
             Case{-1, "-1 Bytes"},
         })
        EXPECT_EQ(SizeText(C.Bytes), C.Text) << C.Bytes;
}

// The state is 1, the warning, as soon as the required bytes equal or exceed the available ones,
// and -1 otherwise; 100 of 100 is already marked.
TEST(DriveTable, WarnsWhenTheRequiredBytesReachTheAvailableOnes)
{
    struct Case {
        int64_t Required;
        int64_t Available;
        int32_t State;
    };
    for (const Case& C : {
             // The 3 GiB of 2 GiB case would pass wrongly if either value were cut to 32 bits.
             Case{0, 1, -1}, Case{99, 100, -1}, Case{100, 100, 1}, Case{101, 100, 1},
             Case{3 * kGiB, 2 * kGiB, 1},  // above 2 GiB, where 32 bits wrapped
             Case{2 * kGiB, 3 * kGiB, -1}, // (and showed room that was not there)
             Case{0, -1, 1},               // the free space could not be read
         })
        EXPECT_EQ(DriveStateImage({'C', C.Required, C.Available}), C.State) << C.Required << " of " << C.Available;
    // The panel is 25 high with no rows and grows by 18 per row, but only up to two rows: 25 + 18
    // * 2 = 61 for two rows and for twenty-five alike.
    for (const auto& [Rows, Height] : {std::pair{0, 25}, {1, 43}, {2, 61}, {3, 61}, {25, 61}})
        EXPECT_EQ(DrivePanelHeight(Rows), Height) << Rows;
}

// An install on a form: the root "Main" on C:, and below it
//   Program (C:\Program Files\Velmorin, 3,000 bytes) with Help (500 bytes)
//   Samples (Z:\Samples, 3 GiB)
//   Shared  (\Shared, no drive, 100 bytes)
class FileGroupPageTest : public FormTest {
protected:
    // The tree built here gives the page four visible top rows (Main, Program, Samples, Shared)
    // while Program is folded; most expected strings below depend on that order.
    FileGroupPageTest()
    {
        SetCurrentDir("C:\\");
        install->SetName("Install1");
        // With no dest-dir type each group's folder is the plain string set next, which the tests
        // compare as it stands.
        install->SetDestDirType(nullptr);
        install->SetDestDir("C:\\Velmorin");
        // The root's own 10-byte file is counted on C:, the root's drive, and in Main's size.
        AddFile(install, 10);
        Program = AddGroup(install, "Program", "C:\\Program Files\\Velmorin", {1000, 2000});
        Program->Description()->Add("The player and its settings");
        Help = AddGroup(Program, "Help", "C:\\Program Files\\Velmorin\\Help", {500});
        // Two files of 1,610,612,736 bytes each: each fits in 32 bits, and together they are
        // 3,221,225,472 bytes, exactly 3 GiB.
        Samples = AddGroup(install, "Samples", "Z:\\Samples",
                           {int32_t(1536 * 1024 * 1024), int32_t(1536 * 1024 * 1024)});
        // A group that may not change its folder shows a read-only folder edit and a disabled
        // Browse button.
        Samples->SetAllowChangeDir(false);
        Shared = AddGroup(install, "Shared", "\\Shared", {100});
        // A group without a choice shows its check box disabled, the "x" in Boxes.
        Shared->SetAllowChoice(false);
        page->SetName("InstallFileGroupsDlg");
        page->SetContainer(install);
    }
    // Every component here is created with main as its owner; only main is deleted.
    ~FileGroupPageTest() override { delete main; }

    // The group is named twice, as component and as shown group, and hangs under Parent, which
    // decides its place in the tree.
    TInstallFileGroup* AddGroup(TInstallContainer* Parent, const char* Name, const char* Folder,
                                std::initializer_list<int32_t> Sizes)
    {
        auto* Group = new TInstallFileGroup(main);
        Group->SetName(Name);
        Group->SetGroupName(Name);
        Group->SetContainer(Parent);
        Group->SetDestDirType(nullptr);
        Group->SetDestDir(Folder);
        for (int32_t Size : Sizes)
            AddFile(Group, Size);
        return Group;
    }
    void AddFile(TInstallContainer* Group, int32_t Size)
    {
        auto* File = new TInstallFile(main);
        File->SetContainer(Group);
        // Only the size is given; the other arguments are left empty.
        File->TakeRemoteInfo(Size, 0, "");
    }
    // Reads the real free space of the test machine's drive; a failing read fails the test and
    // returns 0.
    static int64_t FreeSpace(const char* Root)
    {
        uint64_t Free = 0;
        EXPECT_TRUE(GetDiskFreeSpaceExA(Root, &Free, nullptr, nullptr));
        return int64_t(Free);
    }
    // Runs the page by itself (it has no manager) and works it when it shows.
    void Run(std::function<void(TFileGroupSelectForm& Page)> Action)
    {
        // The handler is registered before Execute so it is ready when the page's caption appears;
        // the page is then always closed with Proceed, which makes Execute return true.
        user.Work("Select components to install", "", [Action](TCustomForm& Form) {
            auto& Page = dynamic_cast<TFileGroupSelectForm&>(Form);
            Action(Page);
            ASSERT_TRUE(TScriptedUser::ClickControl(Page, "ProceedBtn"));
        });
        EXPECT_TRUE(page->Execute());
    }
    // The visible check boxes: "+" checked, "-" clear, "x" disabled.
    static std::string Boxes(TFileGroupSelectForm& Page)
    {
        std::string Marks;
        TIncludeList& List = *Page.IncludeList();
        for (std::size_t I = 0; I < List.ControlCount(); ++I)
            if (TIncludeCheckBox* Box = List.Items(I); Box->Visible())
                Marks += !Box->Enabled() ? 'x' : Box->Checked() ? '+' : '-';
        return Marks;
    }
    static std::vector<std::string> Sizes(TFileGroupSelectForm& Page)
    {
        std::vector<std::string> Texts;
        TSizeList& List = *Page.SizeList();
        for (std::size_t I = 0; I < List.ControlCount(); ++I)
            if (List.Items(I)->Visible())
                Texts.push_back(List.Items(I)->Caption());
        return Texts;
    }
    // Each drive row as "letter | required | available | state".
    static std::vector<std::string> Drives(TFileGroupSelectForm& Page)
    {
        std::vector<std::string> Rows;
        TListItems& Items = *Page.DriveList()->Items();
        for (int32_t I = 0; I < Items.Count(); ++I) {
            TListItem& Item = *Items.Item(I);
            Rows.push_back(Item.Caption() + " | " + Item.SubItems()->Strings(0) + " | " + Item.SubItems()->Strings(1) +
                           " | " + std::to_string(Item.StateIndex()));
            // Every row keeps image 0; only the state image tells a full drive from one with room.
            EXPECT_EQ(Item.ImageIndex(), 0);
        }
        return Rows;
    }
    // Searches all tree nodes for the one whose data is the group, and returns nullptr when the
    // group has no node.
    static TTreeNode* NodeOf(TFileGroupSelectForm& Page, TFileContainer* Group)
    {
        for (TTreeNode* Node : Page.GroupTree()->Items()->Nodes(false))
            if (Node->Data() == Group)
                return Node;
        return nullptr;
    }

    TForm* main = new TForm(Application);
    TInstall* install = new TInstall(main);
    TInstallFileGroupsDlg* page = new TInstallFileGroupsDlg(main);
    TInstallFileGroup* Program = nullptr;
    TInstallFileGroup* Help = nullptr;
    TInstallFileGroup* Samples = nullptr;
    TInstallFileGroup* Shared = nullptr;
};

TEST_F(FileGroupPageTest, TheDriveTableCountsIncludedGroupsOnTheirDrivesInSixtyFourBits)
{
    const int64_t FreeC = FreeSpace("C:\\");
    const int64_t FreeZ = FreeSpace("Z:\\");
    auto Table = [&] {
        std::vector<std::tuple<char, int64_t>> Rows;
        for (const TDriveSpace& Drive : DriveSpaceOf(*install)) {
            // Free space may move between the two reads, so the available value only has to lie
            // within 64 MiB of the measured one.
            EXPECT_NEAR(double(Drive.Available), double(Drive.Letter == 'C' ? FreeC : FreeZ), 64.0 * 1024 * 1024);
            Rows.emplace_back(Drive.Letter, Drive.Required);
        }
        return Rows;
    };
    using Rows = std::vector<std::tuple<char, int64_t>>;
    // C: needs 10 + 3,000 + 500 = 3,510 bytes; Shared's folder "\Shared" names no drive and makes
    // no row.
    EXPECT_EQ(Table(), (Rows{{'C', 10 + 3000 + 500}, {'Z', 3 * kGiB}})); // \Shared has no drive
    Help->SetInclude(false);
    EXPECT_EQ(Table(), (Rows{{'C', 3010}, {'Z', 3 * kGiB}}));
    Samples->SetInclude(false); // the drive stays, with nothing required
    EXPECT_EQ(Table(), (Rows{{'C', 3010}, {'Z', 0}}));
    Help->SetInclude(true);
    // Help is included again, yet Program's exclusion takes its 3,000 bytes and Help's 500 off C:,
    // leaving the root's 10.
    Program->SetInclude(false); // nothing below an excluded group counts
    EXPECT_EQ(Table(), (Rows{{'C', 10}, {'Z', 0}}));
    install->SetInclude(false);
    // With the root excluded the Z: row is gone and only the root's drive remains, with nothing
    // required.
    EXPECT_EQ(Table(), (Rows{{'C', 0}}));
    // Only a letter with its colon names a drive.
    install->SetInclude(true);
    // A relative folder, a digit before the colon, a network share and an empty string each name
    // no drive and so add no row and no bytes.
    const char* Folders[] = {"Music\\Rock", "7:\\x", "\\\\server\\share", ""};
    for (std::size_t I = 0; I < std::size(Folders); ++I)
        AddGroup(install, ("Other" + std::to_string(I)).c_str(), Folders[I], {1});
    EXPECT_EQ(Table(), (Rows{{'C', 10}, {'Z', 0}}));
}

TEST_F(FileGroupPageTest, ShowsTheTreeTheColumnsAndTheDriveTable)
{
    Run([&](TFileGroupSelectForm& Page) {
        EXPECT_FALSE(Page.BackBtn()->Visible());
        EXPECT_EQ(Page.ProceedBtn()->ModalResult(), mrOk);
        TTreeNodes& Nodes = *Page.GroupTree()->Items();
        // Main, Program, Help, Samples and Shared make five nodes, though Help stays hidden while
        // Program is folded.
        ASSERT_EQ(Nodes.Count(), 5);
        EXPECT_EQ(Nodes.Item(0)->Text(), "Main");
        EXPECT_EQ(Nodes.Item(1)->Text(), "Program");
        EXPECT_EQ(Nodes.Item(2)->Text(), "Help");
        EXPECT_EQ(Nodes.Item(2)->Parent(), Nodes.Item(1));
        EXPECT_TRUE(Nodes.Item(0)->Expanded());
        EXPECT_FALSE(Nodes.Item(1)->Expanded()); // one level only
        EXPECT_TRUE(Nodes.Item(0)->Selected());
        // Main, Program and Samples are checked, and Shared's box is disabled.
        EXPECT_EQ(Boxes(Page), "+++x");
        EXPECT_EQ(Sizes(Page),
                  (std::vector<std::string>{"3,221,229,082 Bytes", "3,500 Bytes", "3,221,225,472 Bytes", "100 Bytes"}));
        const std::string FreeZ = SizeText(FreeSpace("Z:\\"));
        ASSERT_EQ(Drives(Page).size(), 2u);
        // Only the start of the row is compared: the available part depends on the machine's free
        // space.
        EXPECT_EQ(Drives(Page)[1].substr(0, 26), "Z | 3,221,225,472 Bytes | ");
        EXPECT_EQ(Page.DriveSpacePanel()->Height(), 18 * 2 + 25);
        EXPECT_EQ(Page.DirectoryLabel()->Text(), "C:\\Velmorin");
        // The memo stays hidden while Main, which has no description, is selected.
        EXPECT_FALSE(Page.DescriptionMemo()->Visible());

        // Unchecking a group takes its size off its drive; the row stays.
        Page.IncludeList()->Items(2)->Click();
        EXPECT_FALSE(Samples->Include());
        EXPECT_EQ(Drives(Page)[1].substr(0, 14), "Z | 0 Bytes | ");
        EXPECT_EQ(Page.DriveList()->Items()->Item(1)->StateIndex(), -1);
        EXPECT_EQ(Boxes(Page), "++-x");
        // Main's size counts only included groups now: 10 + 3,500 + 100 = 3,610.
        EXPECT_EQ(Sizes(Page)[0], "3,610 Bytes");

        // Unfolding a group gives its sub-groups rows and columns.
        NodeOf(Page, Program)->Expand(false);
        // Help's row is inserted third, so the columns shift and gain its checked box.
        EXPECT_EQ(Boxes(Page), "+++-x");
        EXPECT_EQ(Sizes(Page)[2], "500 Bytes");
    });
    // The unchecked box is kept on the component after the page has closed.
    EXPECT_FALSE(Samples->Include());
}

TEST_F(FileGroupPageTest, TheTreeHasNoHorizontalScrollBar)
{
    Run([&](TFileGroupSelectForm& Page) {
        TGroupTreeView& Tree = *Page.GroupTree();
        // Forces a horizontal scroll bar style on the tree so that Fill has one to take away.
        detail::SetFrameStyle(Tree, GWL_STYLE, WS_HSCROLL, true);
        Tree.Fill();
        EXPECT_FALSE(GetWindowLongA(Tree.Handle(), GWL_STYLE) & LONG(WS_HSCROLL));
        EXPECT_TRUE(Page.IncludeSpacer()->Visible()) << "its spacers show below the columns";
        // The spacer under the size column is as high as a system horizontal scroll bar.
        EXPECT_EQ(Page.SizeSpacer()->Height(), GetSystemMetrics(SM_CYHSCROLL));
    });
}

TEST_F(FileGroupPageTest, ADriveWithoutRoomForTheGroupsIsMarked)
{
    // Enough 2 GiB files on Z: to need more than it has free.
    const int64_t Free = FreeSpace("Z:\\");
    // The loop adds INT32_MAX files until the sum passes Z:'s free space; with 5 GiB free it stops
    // after three files, 6,442,450,941 bytes.
    auto* Big = AddGroup(install, "Big", "Z:\\Big", {});
    for (int64_t Sum = 0; Sum <= Free; Sum += INT32_MAX)
        AddFile(Big, INT32_MAX);
    Run([&](TFileGroupSelectForm& Page) {
        ASSERT_EQ(Page.DriveList()->Items()->Count(), 2);
        TListItem& Z = *Page.DriveList()->Items()->Item(1);
        EXPECT_EQ(Z.Caption(), "Z");
        EXPECT_EQ(Z.StateIndex(), 1);
        EXPECT_EQ(Page.DriveList()->Items()->Item(0)->StateIndex(), -1);
        EXPECT_EQ(Page.DriveList()->StateImages(), Page.DriveImages());
        EXPECT_EQ(Page.DriveImages()->Count(), 2);
        // Without the big group the drive has room again.
        NodeOf(Page, Big)->TreeView().SetSelected(NodeOf(Page, Big));
        Page.IncludeList()->Items(4)->Click();
        // (The table is made anew: Z's row is another item now.)
        EXPECT_EQ(Page.DriveList()->Items()->Item(1)->StateIndex(), -1);
    });
}

TEST_F(FileGroupPageTest, TheSelectedGroupShowsItsFolderAndDescriptionAndTakesATypedFolder)
{
    Run([&](TFileGroupSelectForm& Page) {
        TCustomTreeView& Tree = *Page.GroupTree();
        Tree.SetFocus();
        // From Main, the first down arrow selects Program; the right arrow then unfolds it before
        // Help can be reached.
        TScriptedUser::PressKeys(Page, {VK_DOWN}); // Program
        EXPECT_EQ(Tree.Selected()->Text(), "Program");
        EXPECT_EQ(Page.DirectoryLabel()->Text(), "C:\\Program Files\\Velmorin");
        EXPECT_TRUE(Page.BrowseBtn()->Enabled());
        EXPECT_TRUE(Page.DescriptionMemo()->Visible());
        EXPECT_TRUE(Page.GroupDescLabel()->Visible());
        EXPECT_EQ(Page.DescriptionMemo()->Lines()->Text(), "The player and its settings\r\n");
        // Showing a folder in the edit writes nothing back to the group.
        EXPECT_EQ(Program->DestDir(), "C:\\Program Files\\Velmorin"); // showing it changed nothing
        TScriptedUser::PressKeys(Page, {VK_RIGHT, VK_DOWN, VK_DOWN}); // unfold, Help, Samples
        EXPECT_EQ(Tree.Selected()->Text(), "Samples");
        EXPECT_EQ(Boxes(Page), "++++x");
        // Samples may not change its folder, so Browse is off; it has no description, so the memo
        // hides.
        EXPECT_FALSE(Page.BrowseBtn()->Enabled());
        EXPECT_FALSE(Page.DescriptionMemo()->Visible());
        // Its folder is fixed: neither typed nor pasted into.
        EXPECT_TRUE(Page.DirectoryLabel()->ReadOnly());
        Page.DirectoryLabel()->SetFocus();
        TScriptedUser::PressKeys(Page, {VK_END});
        TScriptedUser::TypeChars(Page, "2");
        // Setting the text from code is also ignored for a fixed folder.
        Page.DirectoryLabel()->SetText("Z:\\Music\\Samples");
        EXPECT_EQ(Samples->DestDir(), "Z:\\Samples");
        Page.GroupTree()->SelectGroup(Shared);
        EXPECT_FALSE(Page.DirectoryLabel()->ReadOnly());
        Page.DirectoryLabel()->SetText("Z:\\Music\\Shared");
    });
    // The typed folder is stored as a plain string and no dest-dir type is set.
    EXPECT_EQ(Shared->DestDirType(), nullptr);
    EXPECT_EQ(Shared->DestDir(), "Z:\\Music\\Shared");
    EXPECT_EQ(Samples->DestDir(), "Z:\\Samples");
    EXPECT_EQ(Program->DestDir(), "C:\\Program Files\\Velmorin");
}

TEST_F(FileGroupPageTest, NextRefusesATypedFolderThatIsNoFullPath)
{
    // The page refuses only folders typed on it; a folder the install declares this way passes.
    Program->SetDestDir("Relative\\Velmorin"); // declared so: not the page's to judge
    Run([&](TFileGroupSelectForm& Page) {
        Page.GroupTree()->SelectGroup(Help);
        // Selecting a group inside a folded one unfolds its parent.
        EXPECT_TRUE(NodeOf(Page, Program)->Expanded());
        Page.GroupTree()->SelectGroup(Shared);
        Page.DirectoryLabel()->SetText("Shared");
        Page.GroupTree()->SelectGroup(Help);
        // The answer is registered before the click so the error box is closed as soon as it
        // appears.
        user.Answer("Error", "\"Shared\" is not a full folder path on a drive of this computer.", mrOk);
        Page.ProceedBtn()->Click();
        // Proceed fails: the page stays open and the tree returns to the group whose folder was
        // refused.
        EXPECT_EQ(Page.ModalResult(), mrNone);
        EXPECT_EQ(Page.GroupTree()->SelectedGroup(), Shared); // shown where it was typed
        // With a full path in place, the Proceed pressed by Run now succeeds and the folder is
        // stored.
        Page.DirectoryLabel()->SetText("Z:\\Shared");
    });
    EXPECT_EQ(Shared->DestDir(), "Z:\\Shared");
}

TEST_F(FileGroupPageTest, BrowsingFromAFolderThatDoesNotExistLeavesNoFolderBehind)
{
    Program->SetDestDir("C:\\New\\Deeper\\Velmorin");
    ForceDirectories("C:\\Music");
    // Registers a handler for one showing of the browser: it checks where the browser opens, lets
    // Choose act and closes it with the named button.
    const auto Browse = [&](const char* Button, std::function<void(TFolderBrowserForm&)> Choose) {
        user.Work("Browse for Folder", TOFDResourceStrings::DialogTitle(), [=](TCustomForm& Form) {
            auto& Browser = dynamic_cast<TFolderBrowserForm&>(Form);
            // The browser opens at the group's folder, made for it.
            EXPECT_EQ(Browser.Selection()->Path, "C:\\New\\Deeper\\Velmorin");
            Choose(Browser);
            ASSERT_TRUE(TScriptedUser::ClickControl(Form, Button));
        });
    };
    Run([&](TFileGroupSelectForm& Page) {
        Page.GroupTree()->SetSelected(NodeOf(Page, Program));
        Browse("Cancel", [](TFolderBrowserForm&) {});
        Page.BrowseBtn()->Click();
        // The missing folder was shown to the browser, but none of it remains after a cancel.
        EXPECT_FALSE(DirectoryExists("C:\\New"));
        EXPECT_EQ(Program->DestDir(), "C:\\New\\Deeper\\Velmorin");

        Browse("OK", [](TFolderBrowserForm& Browser) { EXPECT_TRUE(Browser.SelectPath("C:\\Music")); });
        Page.BrowseBtn()->Click();
        EXPECT_FALSE(DirectoryExists("C:\\New"));
        // Only OK changes the group's folder; the browser's choice replaces it in the group and in
        // the edit.
        EXPECT_EQ(Program->DestDir(), "C:\\Music");
        EXPECT_EQ(Page.DirectoryLabel()->Text(), "C:\\Music");
    });
    EXPECT_EQ(Program->DestDirType(), nullptr);
}

TEST_F(FileGroupPageTest, BrowsingFromAFolderThatIsNoFullPathMakesNothing)
{
    Program->SetDestDir("Relative\\Velmorin");
    Run([&](TFileGroupSelectForm& Page) {
        Page.GroupTree()->SetSelected(NodeOf(Page, Program));
        user.Work("Browse for Folder", TOFDResourceStrings::DialogTitle(), [](TCustomForm& Form) {
            // While the browser is open, nothing has been made for the relative folder either.
            EXPECT_FALSE(DirectoryExists("C:\\Relative"));
            ASSERT_TRUE(TScriptedUser::ClickControl(Form, "Cancel"));
        });
        Page.BrowseBtn()->Click();
    });
    EXPECT_FALSE(DirectoryExists("C:\\Relative"));
    EXPECT_EQ(Program->DestDir(), "Relative\\Velmorin");
}

TEST_F(FileGroupPageTest, AFolderMadeInTheBrowserStays)
{
    Program->SetDestDir("C:\\New\\Velmorin");
    Run([&](TFileGroupSelectForm& Page) {
        Page.GroupTree()->SetSelected(NodeOf(Page, Program));
        // The three handlers are queued in the order the windows appear: the browser, the name
        // prompt and the browser again.
        user.Work("Browse for Folder", TOFDResourceStrings::DialogTitle(),
                  [](TCustomForm& Form) { ASSERT_TRUE(TScriptedUser::ClickControl(Form, "CreateFolderButton")); });
        user.Work(TOFDResourceStrings::CreateButtonCaption(), TOFDResourceStrings::NewFolderPrompt(),
                  [](TCustomForm& Query) {
                      TScriptedUser::TypeChars(Query, "Player");
                      ASSERT_TRUE(TScriptedUser::ClickControl(Query, "OK"));
                  });
        user.Click("Browse for Folder", TOFDResourceStrings::DialogTitle(), "OK");
        Page.BrowseBtn()->Click();
    });
    // The folder made in the browser is kept on disk and becomes the group's folder.
    EXPECT_EQ(Program->DestDir(), "C:\\New\\Velmorin\\Player");
    EXPECT_TRUE(DirectoryExists("C:\\New\\Velmorin\\Player"));
}

TEST_F(FileGroupPageTest, TheColumnsFollowTheTreesScrolling)
{
    for (int32_t I = 0; I < 8; ++I)
        AddGroup(Help, ("Topic" + std::to_string(I)).c_str(), "C:\\Help", {I + 1});
    Run([&](TFileGroupSelectForm& Page) {
        TCustomTreeView& Tree = *Page.GroupTree();
        NodeOf(Page, Program)->Expand(true);
        // Fitting counts the whole rows the tree's client area holds; the columns also give the
        // row cut off by the bottom.
        const int32_t Fitting = Tree.ClientHeight() / Tree.RowHeight();
        ASSERT_LT(Fitting, 14);
        const std::size_t Shown = Sizes(Page).size();
        EXPECT_EQ(Shown, std::size_t(Fitting + 1)); // the row cut by the bottom too
        // Main now also counts the topics: 3,221,229,082 + 36.
        EXPECT_EQ(Sizes(Page)[0], "3,221,229,118 Bytes");
        Tree.Perform(WM_VSCROLL, SB_LINEDOWN, 0);
        Tree.Perform(WM_VSCROLL, SB_LINEDOWN, 0);
        // Two lines down puts Help, the third row, at the top.
        EXPECT_EQ(Tree.TopIndex(), 2);
        EXPECT_EQ(Sizes(Page)[0], "536 Bytes"); // Help and its topics
        EXPECT_EQ(Sizes(Page)[1], "1 Bytes");
        // Scrolling does not move the columns: their first control is bound to the new top row and
        // stays at the top.
        EXPECT_EQ(Page.IncludeList()->Items(0)->Group(), Help);
        EXPECT_EQ(Page.IncludeList()->Items(0)->Top(), 0);
        Tree.Perform(WM_VSCROLL, SB_BOTTOM, 0);
        EXPECT_EQ(Sizes(Page).back(), "100 Bytes"); // Shared, the last row
        EXPECT_LE(Sizes(Page).size(), Shown);
    });
}

TEST_F(FileGroupPageTest, InTheBeforeInstallManagerItFollowsTheWelcomePageForCustomInstallsOnly)
{
    auto* Manager = new TDialogManager(main);
    Manager->SetName("DialogManager");
    Manager->SetContainer(install);
    auto* Welcome = new TWelcomeDlg(main);
    Welcome->SetName("WelcomeDlg");
    Welcome->SetContainer(install);
    Welcome->SetDialogManager(Manager);
    page->SetDialogManager(Manager);
    // Each pass selects the install type and runs the manager once more.
    for (const auto& [Type, Shown] : {std::pair{itCustom, true}, {itDefault, false}}) {
        install->SelectInstallType(Type);
        // Shown is captured by copy because a lambda cannot capture a structured binding by
        // reference before C++20.
        user.Work("TBaseFormContainer", "", [&, Shown = Shown](TCustomForm& Form) {
            TBaseFormContainer& Host = HostOf(Form);
            // Both pages are in the manager, the welcome page first.
            EXPECT_EQ(Orders(Host), (std::vector<int32_t>{10, 50}));
            ClickOnPage(Host, "ProceedBtn");
            if (Shown) {
                ASSERT_EQ(Host.CurrentIndex(), 1);
                auto& Page = dynamic_cast<TFileGroupSelectForm&>(*Host.Pages(1));
                EXPECT_TRUE(Page.BackBtn()->Visible());
                EXPECT_EQ(Boxes(Page), "+++x");
                EXPECT_EQ(Drives(Page).size(), 2u);
                ClickOnPage(Host, "ProceedBtn");
            }
            // For the default type the page is skipped, so the welcome page's Proceed already
            // finishes the manager.
            EXPECT_TRUE(Host.Finished());
        });
        Manager->Execute();
    }
}

TEST_F(FileGroupPageTest, ShowsOnlyForTheInstallTypesAlwaysAndCustom)
{
    TFileGroupSelectForm Form(Application);
    for (const auto& [Type, Skipped] :
         {std::pair{itAlways, false}, {itCustom, false}, {itDefault, true}, {itFull, true}, {itCompact, true}}) {
        install->SelectInstallType(Type);
        // Only the always and custom install types leave the page in the wizard.
        EXPECT_EQ(Form.SkipPage(), Skipped) << int(Type);
    }
    delete install;
    // The pointer is cleared once the install is deleted.
    install = nullptr;
    // With no install the page is always skipped.
    EXPECT_TRUE(Form.SkipPage());
}

TEST_F(FileGroupPageTest, NeedsAFileContainer)
{
    page->SetContainer(nullptr);
    try {
        page->Execute();
        FAIL() << "ran without a container";
    } catch (const IException& Error) {
        // The message names the dialog component by its name.
        EXPECT_EQ(Error.Message(), "Cannot run this dialog InstallFileGroupsDlg with a blank Container property");
    }
    TFileGroupSelectForm Form(Application);
    try {
        Form.FileContainer("GroupTreeView");
        FAIL() << "no container";
    } catch (const IEFileGroupSelectForm& Error) {
        // A form with no container fails at once, whatever control asks for it.
        EXPECT_EQ(Error.Message(), "Cannot show the install file groups dialog for blank container property");
    }
    auto* Other = new TInstallContainer(main);
    Form.SetContainer(Other);
    try {
        Form.FileContainer("DriveSpaceListView");
        FAIL() << "no file container";
    } catch (const IEFileGroupSelectForm& Error) {
        // A container of the wrong kind is refused with the asking control's name in the message.
        EXPECT_EQ(Error.Message(), "Container is not a TFileContainer for DriveSpaceListView");
    }
}

} // namespace
