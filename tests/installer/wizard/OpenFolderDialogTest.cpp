/*
 * Tests the check on typed folder paths and the folder browser opened by the folder dialog, both
 * on a temporary test machine whose drive C: is a folder of the host. The fixture queues handlers
 * for the browser windows with the scripted user before the dialog runs; each Execute then plays
 * them in order. The tests check where the browser opens, where its path edit and create button
 * lie, that typed and newly made folders are returned, and, through the host file system, which
 * folders are really made or left untouched.
 */
#include "installer/wizard/routines_FileSystem.h"
#include "tests/support/FormTestSupport.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

TEST(FolderPathOnMachine, AcceptsOnlyFullPathsOnTheMachinesDrives)
{
    // The checked drives are the temporary machine's, so a drive it lacks, such as Q:, is refused.
    TTemporaryMachine Machine;
    struct Case {
        const char* Path;
        bool Valid;
    };
    for (const Case& C : {
             Case{"C:\\", true},
             Case{"C:\\Program Files\\Velmorin", true},
             Case{"c:/Music/", true},
             Case{"C:\\Music\\", true},
             Case{"Music\\New", false}, // relative
             Case{"\\Music", false},    // no drive
             Case{"C:Music", false},    // relative to the drive's folder
             Case{"C:", false},         // the drive's current folder
             Case{"Q:\\Music", false},  // no such drive
             Case{"C:\\Music\\..\\x", false},
             Case{"C:\\Music\\.", false},
             Case{"C:\\Mu?ic", false},
             Case{"C:\\Mu\"sic", false},
             Case{"C:\\a:b", false},
             Case{"C:\\Music\\\\x", false}, // an empty part
             Case{"C:\\Music\\\\", false},
             Case{"C:\\Music \\x", false}, // a part ending in a blank
             Case{"C:\\Music.\\x", false}, // or a dot
             Case{"C:\\Tab\there", false},
             Case{"", false},
         })
        EXPECT_EQ(IsFolderPathOnMachine(C.Path), C.Valid) << C.Path;
    // A path longer than MAX_PATH is refused even when every part is valid.
    EXPECT_FALSE(IsFolderPathOnMachine("C:\\" + std::string(MAX_PATH, 'a')));
}

class OpenFolderDialogTest : public FormTest {
protected:
    using TAction = std::function<void(TFolderBrowserForm& Browser)>;

    // Works the browser when it shows.
    void Expect(TAction Action)
    {
        user.Work("Browse for Folder", TOFDResourceStrings::DialogTitle(),
                  [Action](TCustomForm& Form) { Action(dynamic_cast<TFolderBrowserForm&>(Form)); });
    }
    static void Press(TCustomForm& Form, const char* Button) { ASSERT_TRUE(TScriptedUser::ClickControl(Form, Button)); }
    static std::string Selected(TFolderBrowserForm& Browser)
    {
        // No selection gives an empty string rather than a null dereference.
        return Browser.Selection() ? Browser.Selection()->Path : std::string();
    }
    // Types into the path edit as the user does, key by key.
    void Type(TFolderBrowserForm& Browser, const std::string& Text)
    {
        // The edit is cleared first so the typed text replaces the path it showed.
        Dialog->PathEdit()->SetFocus();
        Dialog->PathEdit()->SetText("");
        for (char C : Text) {
            TScriptedUser::TypeChars(Browser, std::string(1, C));
            // End after each character keeps the caret at the end, so every key goes through the
            // edit as a user's would.
            TScriptedUser::PressKeys(Browser, {VK_END});
        }
    }
    static bool HostFolderExists(const std::filesystem::path& Path) { return std::filesystem::is_directory(Path); }

    // The dialog is owned by this stack component, which ends with the fixture.
    TComponent Owner{nullptr};
    TOpenFolderDialog* Dialog = new TOpenFolderDialog(&Owner);
};

TEST_F(OpenFolderDialogTest, StartsAtTheNearestExistingFolder)
{
    ForceDirectories("C:\\Music\\Rock");
    struct Case {
        const char* Directory;
        const char* Selected;
    };
    // A missing folder opens the browser at its deepest existing parent; a bare drive opens its
    // root.
    for (const Case& C : {
             Case{"C:\\Music\\Rock\\Live\\1999", "C:\\Music\\Rock"},
             Case{"C:\\Music\\", "C:\\Music"},
             Case{"C:", "C:\\"},
             Case{"C:\\", "C:\\"},
         }) {
        Dialog->SetDirectory(C.Directory);
        Expect([&](TFolderBrowserForm& Browser) {
            EXPECT_EQ(Selected(Browser), C.Selected) << C.Directory;
            EXPECT_EQ(Dialog->PathEdit()->Text(), C.Selected);
            Press(Browser, "Cancel");
        });
        EXPECT_FALSE(Dialog->Execute());
        // Cancel leaves the dialog's folder as it was set and makes none of its missing parts.
        EXPECT_EQ(Dialog->Directory(), C.Directory);
    }
    EXPECT_FALSE(HostFolderExists(machine.DriveC() / "Music" / "Rock" / "Live"));
}

TEST_F(OpenFolderDialogTest, PlacesItsControlsBesideTheBrowsers)
{
    Dialog->SetDirectory("C:\\WINDOWS");
    Expect([&](TFolderBrowserForm& Browser) {
        TListBox& Tree = *Browser.Folders();
        // The tree gives up 60 pixels to the path edit and the create button; without them it is
        // 200 high.
        EXPECT_EQ(Tree.Height(), 200 - 60);
        EXPECT_NE(GetWindowLongA(Tree.Handle(), GWL_STYLE) & LONG(TVS_SHOWSELALWAYS), 0);
        TOFDPathEdit& Edit = *Dialog->PathEdit();
        // The edit spans the tree's width, starts 15 pixels below it and is 13 high.
        EXPECT_EQ(Edit.BoundsRect(),
                  (RECT{Tree.Left(), Tree.Top() + Tree.Height() + 15, Tree.Left() + Tree.Width(),
                        Tree.Top() + Tree.Height() + 28}));
        TOFDCreateButton& Create = *Dialog->CreateButton();
        TButton& Ok = *Browser.OkButton();
        // Step is the distance between neighbouring buttons, so the create button ends where a
        // button just left of OK would.
        const int32_t Step = dynamic_cast<TButton&>(*Browser.FindComponent("Cancel")).Left() - Ok.Left();
        EXPECT_EQ(Create.BoundsRect(),
                  (RECT{Tree.Left(), Ok.Top() - 22, Ok.Left() + Ok.Width() - Step, Ok.Top() - 22 + Ok.Height()}));
        EXPECT_EQ(Create.Caption(), TOFDResourceStrings::CreateButtonCaption());
        EXPECT_FALSE(Create.Caption().empty());
        EXPECT_TRUE(Create.Visible());
        // A virtual folder can't be chosen: no folder can be made in it.
        Browser.SelectRow(1); // My Computer
        EXPECT_FALSE(Ok.Enabled());
        EXPECT_FALSE(Create.Visible());
        Press(Browser, "Cancel");
    });
    EXPECT_FALSE(Dialog->Execute());
    // The dialog drops its create button once the browser has closed.
    EXPECT_EQ(Dialog->CreateButton(), nullptr);
}

TEST_F(OpenFolderDialogTest, WithoutItsControlsReturnsTheChosenFolder)
{
    ForceDirectories("C:\\Music\\Rock");
    Dialog->SetShowCreateButton(false);
    Dialog->SetShowPathEdit(false);
    Dialog->SetDirectory("C:\\Music");
    Expect([&](TFolderBrowserForm& Browser) {
        EXPECT_EQ(Dialog->CreateButton(), nullptr);
        EXPECT_EQ(Dialog->PathEdit(), nullptr);
        EXPECT_EQ(Browser.Folders()->Height(), 200);
        // The folder picked in the tree is returned as the dialog's folder.
        EXPECT_TRUE(Browser.SelectPath("C:\\Music\\Rock"));
        Press(Browser, "OK");
    });
    EXPECT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->Directory(), "C:\\Music\\Rock");
}

TEST_F(OpenFolderDialogTest, ATypedPathIsSelectedAndMadeOnOk)
{
    ForceDirectories("C:\\Music");
    Dialog->SetDirectory("C:\\WINDOWS");
    Expect([&](TFolderBrowserForm& Browser) {
        Type(Browser, "C:\\Music\\New\\Album");
        // The tree selects the deepest existing part while the edit keeps the whole typed path,
        // which is the one returned.
        EXPECT_EQ(Selected(Browser), "C:\\Music");
        EXPECT_EQ(Dialog->PathEdit()->Text(), "C:\\Music\\New\\Album");
        EXPECT_EQ(Dialog->CurrentPath(), "C:\\Music\\New\\Album");
        Press(Browser, "OK");
    });
    EXPECT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->Directory(), "C:\\Music\\New\\Album");
    // OK makes every missing part of the typed path.
    EXPECT_TRUE(HostFolderExists(machine.DriveC() / "Music" / "New" / "Album"));
}

TEST_F(OpenFolderDialogTest, ATypedPathThatIsNoFullPathIsRefusedAndMadeNowhere)
{
    for (const char* Typed : {"Music\\New", "Q:\\Music", "C:\\Music\\..\\..\\x"}) {
        Dialog->SetDirectory("C:\\WINDOWS");
        Expect([&](TFolderBrowserForm& Browser) {
            Type(Browser, Typed);
            Press(Browser, "OK");
        });
        // The error names the path as typed, and the browser then opens once more.
        user.Answer("Error", std::string("\"") + Typed + "\" is not a full folder path on a drive of this computer.",
                    mrOk);
        // The browser opens again where it started.
        Expect([&](TFolderBrowserForm& Browser) {
            EXPECT_EQ(Selected(Browser), "C:\\WINDOWS");
            Press(Browser, "Cancel");
        });
        EXPECT_FALSE(Dialog->Execute()) << Typed;
        EXPECT_EQ(Dialog->Directory(), "C:\\WINDOWS");
    }
    // A relative path must not be made under the host's own working folder, nor may a path that
    // climbs out of C: land at its top.
    EXPECT_FALSE(HostFolderExists(std::filesystem::current_path() / "Music"));
    EXPECT_FALSE(HostFolderExists(machine.DriveC() / "x"));
}

TEST_F(OpenFolderDialogTest, ANewFolderReopensTheBrowserThere)
{
    ForceDirectories("C:\\Music");
    Dialog->SetDirectory("C:\\Music");
    // After making a folder the browser closes and opens again, selected at the new folder.
    Expect([&](TFolderBrowserForm& Browser) { Press(Browser, "CreateFolderButton"); });
    user.Work(TOFDResourceStrings::CreateButtonCaption(), TOFDResourceStrings::NewFolderPrompt(),
              [](TCustomForm& Query) {
                  TScriptedUser::TypeChars(Query, "Jazz");
                  Press(Query, "OK");
              });
    Expect([&](TFolderBrowserForm& Browser) {
        EXPECT_EQ(Selected(Browser), "C:\\Music\\Jazz");
        Press(Browser, "OK");
    });
    EXPECT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->Directory(), "C:\\Music\\Jazz");
    EXPECT_TRUE(HostFolderExists(machine.DriveC() / "Music" / "Jazz"));
}

TEST_F(OpenFolderDialogTest, TheCreateButtonMakesATypedPathThatDoesNotExist)
{
    ForceDirectories("C:\\Music");
    Dialog->SetShowPathEdit(true);
    Dialog->SetDirectory("C:\\Music");
    Expect([&](TFolderBrowserForm& Browser) {
        // The typed path does not exist; the create button makes all of it and reopens the browser
        // there.
        Type(Browser, "C:\\Music\\Blues\\Early");
        Press(Browser, "CreateFolderButton");
    });
    Expect([&](TFolderBrowserForm& Browser) {
        EXPECT_EQ(Selected(Browser), "C:\\Music\\Blues\\Early");
        Press(Browser, "Cancel");
    });
    EXPECT_FALSE(Dialog->Execute());
    // The folder stays though the dialog was cancelled.
    EXPECT_TRUE(HostFolderExists(machine.DriveC() / "Music" / "Blues" / "Early"));
}

TEST_F(OpenFolderDialogTest, NoFolderIsMadeWhenRefusedCancelledOrInvalid)
{
    ForceDirectories("C:\\Music");
    Dialog->SetShowPathEdit(false);
    Dialog->SetDirectory("C:\\Music");
    int32_t Asked = 0;
    Dialog->OnCreateFolder = [&](TObject* Sender, bool& Allow) {
        EXPECT_EQ(Sender, Dialog);
        // The first call refuses; later calls allow, so the second and third clicks reach the name
        // prompt.
        Allow = ++Asked > 1;
    };
    Expect([&](TFolderBrowserForm& Browser) {
        Press(Browser, "CreateFolderButton"); // refused by the event
        Press(Browser, "CreateFolderButton"); // the name is cancelled
        Press(Browser, "CreateFolderButton"); // a name that climbs out
        Press(Browser, "Cancel");
    });
    // The answers are queued in click order: the second click's prompt is cancelled and the
    // third's gets a name that climbs out.
    user.Answer(TOFDResourceStrings::CreateButtonCaption(), TOFDResourceStrings::NewFolderPrompt(), mrCancel);
    user.Work(TOFDResourceStrings::CreateButtonCaption(), TOFDResourceStrings::NewFolderPrompt(),
              [](TCustomForm& Query) {
                  TScriptedUser::TypeChars(Query, "..\\..\\Outside");
                  Press(Query, "OK");
              });
    user.Answer("Error", "\"C:\\Music\\..\\..\\Outside\" is not a full folder path on a drive of this computer.", mrOk);
    EXPECT_FALSE(Dialog->Execute());
    // Each of the three clicks asked the event once.
    EXPECT_EQ(Asked, 3);
    // Music is still empty: none of the three attempts made a folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine.DriveC() / "Music"),
                            std::filesystem::directory_iterator()),
              0);
    EXPECT_FALSE(HostFolderExists(machine.DriveC() / "Outside"));
}

} // namespace
