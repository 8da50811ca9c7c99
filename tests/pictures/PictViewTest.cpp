/*
 * Exercises the picture dialog that attaches a picture to a disc by calling its handlers directly,
 * then checks what it shows, what it writes under CDPic and whether the image form appears. The
 * fixture creates the image form and gives it the disc's identity read from the player. It then
 * creates the dialog and puts the host window's handle in the dialog's tag, which the image form
 * carries once a picture is attached. Message boxes are answered by replies scripted through User,
 * matched by caption and text.
 */
#include "pictures/PictView.h"

#include "pictures/Cdimgfrm.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowFocus.h"
#include "tests/pictures/DiscPictureFixture.h"

#include <fstream>

class PictureBrowserTest : public DiscPictureFixture {
protected:
    PictureBrowserTest()
    {
        Application->CreateForm(CDImageFrm);
        CDImageFrm->Disc = ReadDiscIdentity(*Player);
        Application->CreateForm(PictureEditorDlg2);
        Dialog = PictureEditorDlg2;
        // The host window's handle travels in the dialog's tag;
        // AGoodFileIsPreselectedPreviewedAttachedAndShown checks that the image form's tag ends up
        // holding it.
        Dialog->SetTag(int32_t(Host.Handle()));
    }
    ~PictureBrowserTest() override
    {
        // Both globals are cleared so that no later test reaches this test's forms through them.
        CDImageFrm = nullptr;
        PictureEditorDlg2 = nullptr;
    }

    TPictureEditorDlg2* Dialog;
};

TEST_F(PictureBrowserTest, ThePreviewIsCentredWhenItFitsAndElseFittedByTheSmallerRatio)
{
    // From the scaled cases, the preview area starts at 464,15 and works out to 209 wide and 230
    // high. A 100x50 picture fits and is centred: (209-100)/2 = 54 and (230-50)/2 = 90. A larger
    // one is scaled by the smaller of the two ratios and kept at the top left. For 250x240,
    // 209/250 = 0.836 against 230/240 ≈ 0.958, so 0.836 wins and 240 becomes 200.6, rounded to
    // 201. For 100x400 the ratio is 0.575, giving a width of 57.5, rounded to 58.
    const struct {
        int32_t Width, Height;
        TRect Expected;
    } Cases[] = {
        {100, 50, Rect(464 + 54, 15 + 90, 464 + 154, 15 + 140)},
        {418, 100, Rect(464, 15, 464 + 209, 15 + 50)},
        {100, 400, Rect(464, 15, 464 + 58, 15 + 230)},
        {250, 240, Rect(464, 15, 464 + 209, 15 + 201)},
    };
    for (const auto& Case : Cases) {
        TBitmap Picture;
        Picture.SetSize(Case.Width, Case.Height);
        Dialog->Preview()->SetGraphic(&Picture);
        const TRect Drawn = Dialog->PreviewRect();
        EXPECT_EQ(Drawn.left, Case.Expected.left) << Case.Width << "x" << Case.Height;
        EXPECT_EQ(Drawn.top, Case.Expected.top) << Case.Width << "x" << Case.Height;
        EXPECT_EQ(Drawn.right, Case.Expected.right) << Case.Width << "x" << Case.Height;
        EXPECT_EQ(Drawn.bottom, Case.Expected.bottom) << Case.Width << "x" << Case.Height;
        EXPECT_LE(Drawn.bottom, 15 + 230);
    }
}

TEST_F(PictureBrowserTest, OkWithNoNameAsksAndNoKeepsEverything)
{
    WriteIniValue("CDPic", "C:\\old.bmp");
    Dialog->Show();
    Dialog->EditFileName->SetText("");
    // An empty name makes OK ask for confirmation; No leaves the dialog open and the stored
    // picture untouched.
    User.Answer("Confirm", "Do you really want no picture attached to this CD?", mrNo);
    Dialog->OKClick(nullptr);
    EXPECT_TRUE(Dialog->Visible());
    EXPECT_EQ(IniValue("CDPic"), "C:\\old.bmp");

    // The image form is shown first so the test can see that confirming the empty name hides it
    // along with the dialog and writes an empty CDPic.
    CDImageFrm->Show();
    User.Answer("Confirm", "Do you really want no picture attached to this CD?", mrYes);
    Dialog->OKClick(nullptr);
    EXPECT_FALSE(Dialog->Visible());
    EXPECT_FALSE(CDImageFrm->Visible());
    EXPECT_EQ(IniValue("CDPic"), "");
}

TEST_F(PictureBrowserTest, OkOnANameThatIsNoPictureSaysWhyAndKeepsTheDialogOpen)
{
    nviewlib_test::InstallLibrary();
    // The bad file exists but holds text, so it is found yet cannot be read; the first case's name
    // does not exist and gets the not-found message instead.
    std::ofstream(nviewlib_test::HostPath("C:\\bad.jpg")) << "no picture";
    const struct {
        const char* Name;
        const char* Message;
    } Cases[] = {
        {"C:\\nowhere.jpg", "C:\\nowhere.jpg\nFile not found.\nPlease verify the correct file name was given."},
        {"C:\\bad.jpg", "C:\\bad.jpg\nThis picture cannot be read."},
    };
    for (const auto& Case : Cases) {
        Dialog->Show();
        Dialog->EditFileName->SetText(Case.Name);
        User.Answer("Warning", Case.Message, mrOk);
        Dialog->OKClick(nullptr);
        EXPECT_EQ(User.Pending(), 0u) << Case.Name;
        EXPECT_TRUE(Dialog->Visible()) << Case.Name;
        EXPECT_EQ(Dialog->ActiveControl(), Dialog->EditFileName) << Case.Name;
        EXPECT_EQ(IniValue("CDPic"), "<none>") << Case.Name;
    }
}

TEST_F(PictureBrowserTest, OkOnAFolderOrAMaskOpensItInTheLists)
{
    std::filesystem::create_directories(nviewlib_test::HostPath("C:\\pics"));
    for (const char* Name : {"C:\\pics\\a.jpg", "C:\\pics\\notes.txt"})
        std::ofstream(nviewlib_test::HostPath(Name)) << "x";
    Dialog->Show();
    EXPECT_EQ(Dialog->ActiveControl(), Dialog->EditFileName) << "the name box has the keys when the dialog opens";
    // On opening, all of the name box's text is selected, so typing replaces it.
    EXPECT_EQ(Dialog->EditFileName->SelLength(), int32_t(Dialog->EditFileName->Text().size())) << "all selected";

    Dialog->EditFileName->SetText("C:\\pics");
    // OK on a folder name opens that folder in the file list instead of attaching it; only a.jpg
    // is listed, and the name box then shows the list's mask.
    Dialog->OKClick(nullptr);
    EXPECT_TRUE(Dialog->Visible());
    EXPECT_EQ(Dialog->FileListBox->Directory(), "C:\\pics");
    EXPECT_EQ(Dialog->FileListBox->Items()->Count(), 1);
    EXPECT_EQ(Dialog->EditFileName->Text(), Dialog->FileListBox->Mask());

    Dialog->EditFileName->SetText("*.txt");
    Dialog->OKClick(nullptr);
    EXPECT_TRUE(Dialog->Visible());
    EXPECT_EQ(Dialog->FileListBox->Mask(), "*.txt");
    ASSERT_EQ(Dialog->FileListBox->Items()->Count(), 1);
    EXPECT_EQ(Dialog->FileListBox->Items()->Strings(0), "notes.txt");

    // A mask with a folder opens the folder and lists by the mask.
    Dialog->EditFileName->SetText("C:\\");
    Dialog->OKClick(nullptr);
    Dialog->EditFileName->SetText("C:\\pics\\*.jpg");
    Dialog->OKClick(nullptr);
    EXPECT_EQ(Dialog->FileListBox->Directory(), "C:\\pics");
    EXPECT_EQ(Dialog->FileListBox->Mask(), "*.jpg");
    ASSERT_EQ(Dialog->FileListBox->Items()->Count(), 1);
    EXPECT_EQ(Dialog->FileListBox->Items()->Strings(0), "a.jpg");
    EXPECT_EQ(IniValue("CDPic"), "<none>");
    EXPECT_TRUE(User.Shown().empty());
}

TEST_F(PictureBrowserTest, AGoodFileIsPreselectedPreviewedAttachedAndShown)
{
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    nviewlib_test::InstallLibrary();
    std::filesystem::create_directories(nviewlib_test::HostPath("C:\\pics"));
    ASSERT_TRUE(nviewlib_test::MakePicture(nviewlib_test::HostPath("C:\\pics\\cover.jpg"), 300, 200));
    ASSERT_TRUE(nviewlib_test::MakePicture(nviewlib_test::HostPath("C:\\pics\\back.gif"), 30, 20));
    // The saved picture decides where the dialog opens: in its folder, with that file selected,
    // its bare name in the box and its picture in the preview at its own width of 30.
    WriteIniValue("CDPic", "C:\\pics\\back.gif");
    WriteIniValue("Title", "Test Title");

    Dialog->Show();
    EXPECT_EQ(Dialog->FileListBox->Directory(), "C:\\pics");
    EXPECT_EQ(Dialog->FileListBox->Items()->Count(), 2);
    EXPECT_EQ(Dialog->FileListBox->FileName(), "C:\\pics\\back.gif");
    EXPECT_EQ(Dialog->EditFileName->Text(), "back.gif");
    EXPECT_EQ(Dialog->Preview()->Width(), 30);

    Dialog->FileListBox->SetFileName("C:\\pics\\cover.jpg"); // picked: its name goes to the edit
    // The double-click acts as OK. The name picked from the list is written to CDPic, the dialog
    // closes, and the image form shows the picture, captioned with its name and the title and as
    // wide as the picture.
    Dialog->FileListBox->OnDblClick(Dialog->FileListBox);    // as OK
    EXPECT_FALSE(Dialog->Visible());
    EXPECT_EQ(IniValue("CDPic"), "C:\\pics\\cover.jpg");
    EXPECT_TRUE(CDImageFrm->Visible());
    EXPECT_EQ(CDImageFrm->Caption(), "cover.jpg - Test Title");
    EXPECT_EQ(CDImageFrm->CDImage->Picture()->Width(), 300);
    EXPECT_EQ(CDImageFrm->Width(), 300) << "sized to a picture picked from the list";
    // Attaching writes none of the image form's position keys.
    for (const char* Key : {"CDPicLeft", "CDPicTop", "CDPicWidth", "CDPicHeight"})
        EXPECT_EQ(IniValue(Key), "<none>") << Key << ": the program's place is not the user's";
    EXPECT_EQ(HWND(CDImageFrm->Tag()), Host.Handle());
    EXPECT_TRUE(User.Shown().empty());
}

TEST_F(PictureBrowserTest, TheFolderDriveAndKindListsLeadTheFileList)
{
    // The old subfolder gives the folder list its third entry; a.jpg and b.PCX count as picture
    // kinds, the upper-case extension included, while notes.txt does not.
    std::filesystem::create_directories(nviewlib_test::HostPath("C:\\pics\\old"));
    for (const char* Name : {"C:\\pics\\a.jpg", "C:\\pics\\b.PCX", "C:\\pics\\notes.txt"})
        std::ofstream(nviewlib_test::HostPath(Name)) << "x";

    Dialog->DirectoryListBox->SetDirectory("C:\\pics");
    EXPECT_EQ(Dialog->FileListBox->Directory(), "C:\\pics");
    EXPECT_EQ(Dialog->FileListBox->Items()->Count(), 2) << "the picture kinds only";
    ASSERT_EQ(Dialog->DirectoryListBox->Items()->Count(), 3);
    EXPECT_EQ(Dialog->DirectoryListBox->Items()->Strings(0), "C:\\");
    EXPECT_EQ(Dialog->DirectoryListBox->Items()->Strings(2), "old");
    EXPECT_EQ(Dialog->DirectoryListBox->GetItemPath(2), "C:\\pics\\old");
    EXPECT_EQ(Dialog->DirectoryListBox->GetItemPath(0), "C:\\");

    ASSERT_EQ(Dialog->FilterComboBox->Items()->Count(), 2);
    EXPECT_EQ(Dialog->FilterComboBox->Items()->Strings(1), "All files (*.*)");
    Dialog->FilterComboBox->SetItemIndex(1);
    EXPECT_EQ(Dialog->FilterComboBox->Mask(), "*.*");

    Dialog->DriveComboBox->SetDrive('C');
    EXPECT_EQ(Dialog->DriveComboBox->Drive(), 'c');
    EXPECT_NE(Dialog->DriveComboBox->Items()->IndexOf("d:"), -1);
}

// Each label's accelerator focuses the control it names, with Alt or, where
// the focus takes no characters, alone; typing then goes to that control.
TEST_F(PictureBrowserTest, TheLabelsAcceleratorsFocusTheControlsTheyName)
{
    const struct {
        UINT Msg;
        char Key;
        TWinControl* From;
        TWinControl* Focused;
    } Cases[] = {
        {WM_SYSCHAR, 'n', Dialog->FileListBox, Dialog->EditFileName},
        {WM_SYSCHAR, 'D', Dialog->EditFileName, Dialog->DirectoryListBox},
        {WM_SYSCHAR, 't', Dialog->FileListBox, Dialog->FilterComboBox},
        {WM_SYSCHAR, 'v', Dialog->EditFileName, Dialog->DriveComboBox},
        {WM_CHAR, 'n', Dialog->ClearBtn, Dialog->EditFileName},
        {WM_CHAR, 'v', Dialog->Cancel, Dialog->DriveComboBox},
    };
    Dialog->Show();
    // Each case puts the focus on a control other than the target and posts the character to
    // whichever window has the focus, with a repeat count of 1. It lets the application handle it
    // before checking where the focus went.
    for (const auto& Case : Cases) {
        const std::string What = std::string(Case.Msg == WM_SYSCHAR ? "Alt+" : "") + Case.Key + " from " +
            Case.From->Name();
        Case.From->SetFocus();
        PostMessageA(GetFocus(), Case.Msg, WPARAM(uint8_t(Case.Key)), 1);
        Application->ProcessMessages();
        EXPECT_EQ(Dialog->ActiveControl(), Case.Focused) << What;
        EXPECT_TRUE(Dialog->Visible()) << What;
    }
    EXPECT_EQ(IniValue("CDPic"), "<none>");
}

TEST_F(PictureBrowserTest, EscapeCancelsWhereverTheFocusIs)
{
    TWinControl* const Controls[] = {Dialog->EditFileName, Dialog->FileListBox, Dialog->DirectoryListBox};
    for (TWinControl* Focused : Controls) {
        Dialog->Show();
        Focused->SetFocus();
        TScriptedUser::PressKeys(*Dialog, {VK_ESCAPE});
        Application->ProcessMessages();
        EXPECT_FALSE(Dialog->Visible()) << Focused->Name();
    }
    EXPECT_EQ(IniValue("CDPic"), "<none>");
}
