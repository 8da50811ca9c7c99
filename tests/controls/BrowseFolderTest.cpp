/*
 * Tests the folder browser component. ShortenPath's abbreviation of long paths for the status line
 * is checked on its own. A fixture then creates a test directory and scripts the dialog to check
 * the defaults, how OK and Cancel treat Directory, the preselection, the status text and OK
 * enabling, the custom check box, and roots at special folders. Each dialog test registers an
 * action with Expect before calling Execute, because the scripted user runs that action only once
 * the dialog appears. The action drives the form and closes it by pressing a button.
 */
#include "controls/BrowseFolder.h"
#include "tests/support/FormTestSupport.h"

#include "platform/rtl/FileRoutines.h"

namespace {

TEST(ShortenPath, KeepsTheDriveAndTheLastPartsThatFit)
{
    struct Case {
        const char* Path;
        const char* Shown;
    };
    // From the cases: paths of 31 and 36 characters stay whole. A 38-character one becomes the
    // drive, "..." and its last three parts, 31 characters in all. With longer parts fewer of the
    // last ones are kept, and a last part too long on its own is still shown whole after
    // "C:\...\".
    for (const Case& C : {
             Case{"C:\\Program Files\\Velmorin\\Music", "C:\\Program Files\\Velmorin\\Music"},         // short
             Case{"C:\\aaaaaaaaaaaaaaaa\\bbbbbbbbbbbbbbbb", "C:\\aaaaaaaaaaaaaaaa\\bbbbbbbbbbbbbbbb"}, // 36, 3 parts
             Case{"C:\\aaaaaaaaaa\\bbbbbbbbbb\\cccccccccc\\dd", "C:\\...\\bbbbbbbbbb\\cccccccccc\\dd"},
             Case{"C:\\aaaaaaaaaa\\bbbbbbbbbbbbbbbbbbbb\\cccccccccccccccccccc\\d.txt",
                  "C:\\...\\cccccccccccccccccccc\\d.txt"},
             Case{"C:\\aaaaaaaaaa\\bbbbbbbbbb\\cccccccccc\\dddddddddddddddddddddddddddddddddddd",
                  "C:\\...\\dddddddddddddddddddddddddddddddddddd"}, // still too long with three parts
         })
        EXPECT_EQ(ShortenPath(C.Path), C.Shown) << C.Path;
}

class BrowseFolderTest : public FormTest {
protected:
    BrowseFolderTest()
    {
        // kMusic must exist, because SelectPath, the preselection case and the status test all
        // pick it.
        ForceDirectories(kMusic);
        // Expect finds the dialog by this title, which the dialog shows as its prompt.
        Browse->SetTitle("Where should the tracks go?");
    }
    // Works the dialog when it shows.
    void Expect(std::function<void(TFolderBrowserForm& Dialog)> Action)
    {
        // The scripted user runs the action once a form captioned "Browse for Folder" appears with
        // the title as its prompt. The reference dynamic_cast throws std::bad_cast if that form is
        // not a TFolderBrowserForm.
        user.Work("Browse for Folder", "Where should the tracks go?",
                  [Action](TCustomForm& Form) { Action(dynamic_cast<TFolderBrowserForm&>(Form)); });
    }
    static void Press(TFolderBrowserForm& Dialog, const char* Button)
    {
        // ASSERT_TRUE returns only from this helper, so a missing button fails the test while the
        // rest of the action still runs.
        ASSERT_TRUE(TScriptedUser::ClickControl(Dialog, Button));
    }
    // The outline's row showing that name.
    static int32_t RowOf(TFolderBrowserForm& Dialog, const std::string& Name)
    {
        TStrings& Rows = *Dialog.Folders()->Items();
        // Returns the first row whose text contains Name, or -1 if none does. Matching is by
        // substring, so "(C:)" finds the drive's row.
        for (int32_t I = 0; I < Rows.Count(); ++I)
            if (Rows.Strings(I).find(Name) != std::string::npos)
                return I;
        return -1;
    }

    // Static, so lambdas that capture nothing can name it. It is 36 characters in three parts,
    // short enough for ShortenPath to leave whole.
    static constexpr char kMusic[] = "C:\\aaaaaaaaaaaaaaaa\\bbbbbbbbbbbbbbbb";
    TComponent Owner{nullptr};
    // Created with Owner as its owner; the fixture never deletes it directly.
    TBrowseFolder* Browse = new TBrowseFolder(&Owner);
};

TEST_F(BrowseFolderTest, Defaults)
{
    // Flags is a bit set indexed by the bf values, and by default only the file-system-directories
    // and status-text bits are on.
    EXPECT_EQ(Browse->Flags(), (1u << bfFileSysDirsOnly) | (1u << bfStatusText));
    EXPECT_EQ(Browse->RootFolder(), foDesktopExpanded);
    EXPECT_EQ(Browse->CustomButtonWidth(), 75);
    // A negative width is refused and the earlier 75 stays; 120 is then taken.
    Browse->SetCustomButtonWidth(-5);
    EXPECT_EQ(Browse->CustomButtonWidth(), 75);
    Browse->SetCustomButtonWidth(120);
    EXPECT_EQ(Browse->CustomButtonWidth(), 120);
}

TEST_F(BrowseFolderTest, OkSetsTheDirectoryAndCancelLeavesIt)
{
    Browse->SetDirectory("C:\\WINDOWS");
    Expect([](TFolderBrowserForm& Dialog) {
        EXPECT_TRUE(Dialog.SelectPath(kMusic));
        Press(Dialog, "Cancel");
    });
    // On Cancel, Execute returns false and Directory keeps its old value, even though the dialog
    // had selected kMusic.
    EXPECT_FALSE(Browse->Execute());
    EXPECT_EQ(Browse->Directory(), "C:\\WINDOWS");

    Expect([](TFolderBrowserForm& Dialog) {
        EXPECT_TRUE(Dialog.SelectPath(kMusic));
        Press(Dialog, "OK");
    });
    // On OK, Execute returns true and the selected path becomes Directory.
    EXPECT_TRUE(Browse->Execute());
    EXPECT_EQ(Browse->Directory(), kMusic);
}

TEST_F(BrowseFolderTest, PreselectsAnExistingDirectoryOnly)
{
    struct Case {
        std::string Directory;
        std::string Selected;
    };
    // An existing Directory is selected when the dialog opens. A missing one is ignored and the
    // root stays selected.
    for (const Case& C : {Case{kMusic, kMusic}, Case{"C:\\Missing\\Folder", "C:\\WINDOWS\\Desktop"}}) {
        Browse->SetDirectory(C.Directory);
        // "none" stays if the dialog never showed, so that case fails visibly instead of passing
        // by chance.
        std::string Selected = "none";
        Expect([&](TFolderBrowserForm& Dialog) {
            Selected = Dialog.Selection()->Path;
            Press(Dialog, "Cancel");
        });
        Browse->Execute();
        EXPECT_EQ(Selected, C.Selected) << C.Directory
                                        << " (without one, the root: the desktop, whose path is its folder)";
    }
}

TEST_F(BrowseFolderTest, StatusShowsTheShortenedPathAndOkWaitsForAFileSystemFolder)
{
    // With the path shown, the status line carries ShortenPath of the current selection.
    Browse->SetShowPathInStatusArea(true);
    Expect([](TFolderBrowserForm& Dialog) {
        EXPECT_TRUE(Dialog.Status()->Visible());
        Dialog.SelectPath(kMusic);
        EXPECT_EQ(Dialog.Status()->Caption(), kMusic) << "36 characters in three parts";
        EXPECT_TRUE(Dialog.OkButton()->Enabled());
        // My Computer is not a file-system folder, so its status is empty and OK stays off until
        // the drive row is picked.
        Dialog.SelectRow(RowOf(Dialog, "My Computer"));
        EXPECT_EQ(Dialog.Status()->Caption(), "");
        EXPECT_FALSE(Dialog.OkButton()->Enabled());
        Dialog.SelectRow(RowOf(Dialog, "(C:)"));
        EXPECT_TRUE(Dialog.OkButton()->Enabled());
        // A fourth part makes the path 47 characters, so the status shows the shortened form of 34
        // characters.
        ForceDirectories(std::string(kMusic) + "\\cccccccccc");
        Dialog.SelectPath(std::string(kMusic) + "\\cccccccccc");
        EXPECT_EQ(Dialog.Status()->Caption(), "C:\\...\\bbbbbbbbbbbbbbbb\\cccccccccc");
        Press(Dialog, "Cancel");
    });
    Browse->Execute();
}

TEST_F(BrowseFolderTest, TheCheckBoxIsStoredOnOkOnly)
{
    Browse->SetCustomButtonVisible(true);
    Browse->SetCustomButtonType(btCheckBox);
    Browse->SetCustomButtonCaption("Make a folder per disc");
    int Clicks = 0;
    // Counts clicks on the custom button across both runs.
    Browse->OnCustomButtonClick = [&](TObject*, HWND) { ++Clicks; };
    for (const char* Closing : {"Cancel", "OK"}) {
        Expect([Closing](TFolderBrowserForm& Dialog) {
            auto* Box = dynamic_cast<TCheckBox*>(Dialog.FindComponent("CustomButton"));
            ASSERT_NE(Box, nullptr);
            // Placed at (12, 270) and 75 wide, the default CustomButtonWidth.
            EXPECT_EQ(Box->BoundsRect(), (RECT{12, 270, 12 + 75, 270 + 23}));
            EXPECT_EQ(Box->Caption(), "Make a folder per disc");
            Press(Dialog, "CustomButton");
            Dialog.SelectPath(kMusic);
            Press(Dialog, Closing);
        });
        Browse->Execute();
        // The box is clicked in both runs, but after Cancel CustomButtonChecked is still false;
        // only OK stores the checked state.
        EXPECT_EQ(Browse->CustomButtonChecked(), std::string(Closing) == "OK") << Closing;
    }
    // OnCustomButtonClick fires on each click, whichever button then closes the dialog.
    EXPECT_EQ(Clicks, 2);
}

TEST_F(BrowseFolderTest, RootsAreTheMachinesSpecialFolders)
{
    struct Case {
        TSHFolders Root;
        std::string Path; // empty: a virtual folder, OK stays disabled
    };
    // Personal, Start Menu and Fonts are directories on the machine. Control Panel and My Computer
    // are virtual, so OK stays off and those cases close with Cancel.
    for (const Case& C : {Case{foPersonal, "C:\\My Documents"}, Case{foStartMenu, "C:\\WINDOWS\\Start Menu"},
                          Case{foFonts, "C:\\WINDOWS\\Fonts"}, Case{foControlPanel, ""}, Case{foMyComputer, ""}}) {
        Browse->SetRootFolder(C.Root);
        // An empty Directory preselects nothing, so the root row at index 0 keeps the selection.
        Browse->SetDirectory("");
        Expect([&](TFolderBrowserForm& Dialog) {
            EXPECT_EQ(Dialog.Folders()->ItemIndex(), 0) << "the root comes first";
            EXPECT_EQ(Dialog.OkButton()->Enabled(), !C.Path.empty());
            Press(Dialog, C.Path.empty() ? "Cancel" : "OK");
        });
        // Execute is true only for the cases closed with OK, and in those cases Directory is the
        // root's path.
        EXPECT_EQ(Browse->Execute(), !C.Path.empty()) << C.Root;
        if (!C.Path.empty()) {
            EXPECT_EQ(Browse->Directory(), C.Path);
            EXPECT_TRUE(DirectoryExists(C.Path));
        }
    }
}

} // namespace
