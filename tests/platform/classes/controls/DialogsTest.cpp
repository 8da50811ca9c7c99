/*
 * Runs the file dialogs under a scripted user: each test registers what to do when a window with a
 * given caption shows and what to answer in its message boxes, then calls Execute and checks the
 * outcome. The fixture builds a folder with a subfolder, two text files and one document, and sets
 * a three-filter list and that folder as the start. Controls of the shown dialog are found by
 * their component names.
 */
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/controls/Dialogs.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ListBox.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/win/user/Keyboard.h"

#include <gtest/gtest-spi.h>

namespace {

class DialogsTest : public FormTest {
protected:
    DialogsTest()
    {
        ForceDirectories("C:\\DATA\\SUB");
        // Each temporary stream creates an empty file and is destroyed at the end of its
        // statement.
        for (const char* Name : {"C:\\DATA\\one.txt", "C:\\DATA\\two.txt", "C:\\DATA\\notes.doc"})
            TFileStream(Name, fmCreate);
        // Three filters; the second holds two patterns separated by a semicolon and a blank.
        Dialog.SetFilter("Text files (*.txt)|*.txt|Documents|*.doc; *.txt|All files (*.*)|*.*");
        Dialog.SetInitialDir("C:\\DATA");
    }
    template <typename T>
    static T& Find(TCustomForm& Form, const std::string& Name)
    {
        // Assumes the named component exists and has type T.
        return *static_cast<T*>(Form.FindComponent(Name));
    }
    static std::vector<std::string> Lines(TStrings& Items)
    {
        std::vector<std::string> Lines;
        for (int32_t I = 0; I < Items.Count(); ++I)
            Lines.push_back(Items.Strings(I));
        return Lines;
    }
    // Types a name into the dialog's field and presses Enter.
    static void Choose(TCustomForm& Form, const std::string& Name)
    {
        Find<TEdit>(Form, "FileNameEdit").SetText(Name);
        TScriptedUser::PressKeys(Form, {VK_RETURN});
    }
    TOpenDialog Dialog{nullptr};
};

} // namespace

TEST_F(DialogsTest, ListsTheFolderByFilterAndChoosesATypedName)
{
    std::vector<std::string> Shown;
    user.Work("Open", "", [&](TCustomForm& F) {
        Shown = Lines(*Find<TListBox>(F, "FileList").Items());
        const auto Folders = Lines(*Find<TListBox>(F, "FolderList").Items());
        // Folders are shown lowercased and in brackets, after the parent entry.
        EXPECT_EQ(Folders, (std::vector<std::string>{"..", "[sub]"}));
        const auto& Folder = Find<TLabel>(F, "FolderLabel");
        EXPECT_EQ(Folder.Caption(), "c:\\data\\");
        EXPECT_GE(Folder.Width(), detail::MeasureText(Folder.Font(), Folder.Caption()).cx) << "the whole folder shows";
        EXPECT_EQ(Find<TEdit>(F, "FileNameEdit").Text(), "*.txt");
        // The second filter takes two patterns.
        auto& Filters = Find<TComboBox>(F, "FilterCombo");
        Filters.SetFocus();
        // Down on the focused filter box moves to the second filter, which lists the document
        // beside the text files.
        TScriptedUser::PressKeys(F, {VK_DOWN});
        EXPECT_EQ(Lines(*Find<TListBox>(F, "FileList").Items()),
                  (std::vector<std::string>{"notes.doc", "one.txt", "two.txt"}));
        Find<TEdit>(F, "FileNameEdit").SetFocus();
        Choose(F, "two");
    });
    // The typed name two ends as two.txt once the extension is added.
    Dialog.SetDefaultExt("*.txt"); // as some forms give it: the extension is "txt"
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Shown, (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(Dialog.FileName(), "C:\\DATA\\two.txt");
    // FilterIndex counts from 1, so the second filter reads 2.
    EXPECT_EQ(Dialog.FilterIndex(), 2);
    EXPECT_EQ(Lines(*Dialog.Files()), (std::vector<std::string>{"C:\\DATA\\two.txt"}));
    // Without ofNoChangeDir, choosing a file moved the current folder to the file's folder.
    EXPECT_EQ(AnsiUpperCase(GetCurrentDir()), "C:\\DATA");
}

TEST_F(DialogsTest, CancelKeepsTheFileNameAndFoldersOpenByName)
{
    Dialog.SetFileName("C:\\DATA\\one.txt");
    user.Work("Open", "", [&](TCustomForm& F) {
        EXPECT_EQ(Find<TEdit>(F, "FileNameEdit").Text(), "one.txt");
        // Entering a folder's name opens that folder instead of choosing; it holds no files and
        // shows only the parent entry.
        Choose(F, "SUB");
        EXPECT_EQ(Find<TListBox>(F, "FileList").Items()->Count(), 0);
        EXPECT_EQ(Lines(*Find<TListBox>(F, "FolderList").Items()), (std::vector<std::string>{".."}));
        TScriptedUser::PressKeys(F, {VK_ESCAPE});
    });
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), "C:\\DATA\\one.txt");
}

TEST_F(DialogsTest, AMissingFileIsRefusedWhenItMustExist)
{
    Dialog.SetOptions(OpenOptionBit(ofFileMustExist));
    Dialog.SetTitle("Find it");
    // The answer to the not-found box is OK; the script then cancels the dialog itself.
    user.Work("Find it", "",
              [](TCustomForm& F) {
                  Choose(F, "three.txt"); // the warning comes, and the dialog stays
                  EXPECT_TRUE(F.Visible());
                  TScriptedUser::ClickControl(F, "Cancel");
              })
        .Answer("Find it", "three.txt\nFile not found.\nPlease verify the correct file name was given.", mrOk);
    EXPECT_FALSE(Dialog.Execute());
}

TEST_F(DialogsTest, SavingOverAnExistingFileAsksFirst)
{
    TSaveDialog Save(nullptr);
    Save.SetInitialDir("C:\\DATA");
    Save.SetOptions(OpenOptionBit(ofOverwritePrompt) | OpenOptionBit(ofNoChangeDir));
    const std::string Before = GetCurrentDir();
    const std::string Question = "C:\\DATA\\one.txt already exists.\nDo you want to replace it?";
    // The two answers are used in order: No for the first prompt and Yes for the second.
    user.Work("Save As", "",
              [](TCustomForm& F) {
                  Choose(F, "one.txt"); // No: the dialog stays
                  EXPECT_TRUE(F.Visible());
                  Choose(F, "one.txt"); // Yes
              })
        .Answer("Save As", Question, mrNo)
        .Answer("Save As", Question, mrYes);
    ASSERT_TRUE(Save.Execute());
    EXPECT_EQ(Save.FileName(), "C:\\DATA\\one.txt");
    // ofNoChangeDir leaves the current folder as it was.
    EXPECT_EQ(GetCurrentDir(), Before);
}

TEST_F(DialogsTest, AScriptThatRunsOutFailsInsteadOfWaitingOnTheCaret)
{
    // The name field's caret blinks on a timer; a dialog nobody answers must
    // still count as stuck.
    ::testing::TestPartResultArray Failures;
    {
        ::testing::ScopedFakeTestPartResultReporter Reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &Failures);
        // Its failures go through ADD_FAILURE and are caught by the fake reporter, so this test
        // checks for exactly one report instead of failing.
        TScriptedUser Idle([](const std::string& Failure) { ADD_FAILURE() << Failure; });
        Idle.Work("Open", "", [](TCustomForm&) {});
        EXPECT_FALSE(Dialog.Execute());
    }
    EXPECT_EQ(Failures.size(), 1);
}
