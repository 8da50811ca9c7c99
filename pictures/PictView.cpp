#include "pictures/PictView.h"

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/VelmorinSettings.h"
#include "pictures/Cdimgfrm.h"
#include "pictures/NViewLib.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Rounding.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowPaint.h"

TPictureEditorDlg2* PictureEditorDlg2 = nullptr;

namespace {

constexpr int32_t kHelpContext = 235;
constexpr char kNoPictureQuestion[] = "Do you really want no picture attached to this CD?";

// The section of the picture window's disc; "CD0" without one.
std::string CurrentDiscSection()
{
    return CDImageFrm ? CDImageFrm->Disc.Section() : DiscSectionName(0);
}

// The picture window sized to the picture and kept on the screen: moved to
// the edge it passes, then a side still too long halved once. The size is
// the program's choice, not the user's: the disc keeps its saved place.
void SizeToPicture(TCDImageFrm& Window, int32_t Width, int32_t Height)
{
    const int32_t ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int32_t ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    int32_t Left = Window.Left();
    int32_t Top = Window.Top();
    if (Top + Height > ScreenHeight)
        Top = 0;
    if (Left + Width > ScreenWidth)
        Left = 0;
    if (Top + Height > ScreenHeight)
        Height /= 2;
    if (Left + Width > ScreenWidth)
        Width /= 2;
    Window.Place(Left, Top, Width, Height);
}

} // namespace

const TMetaClass& TPictureEditorDlg2::StaticClass()
{
    using F = TPictureEditorDlg2;
    static const TMetaClass Class = TClassBuilder<F>("TPictureEditorDlg2", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("FormShow", &F::FormShow)
                                        .Handler("FormPaint", &F::FormPaint)
                                        .Handler("EditFileNameChange", &F::EditFileNameChange)
                                        .Handler("ClearBtnClick", &F::ClearBtnClick)
                                        .Handler("FileListBoxChange", &F::FileListBoxChange)
                                        .Handler("FileListBoxDblClick", &F::FileListBoxDblClick)
                                        .Handler("HelpBtnClick", &F::HelpBtnClick)
                                        .Handler("CancelClick", &F::CancelClick)
                                        .Handler("OKClick", &F::OKClick)
                                        .Build();
    return Class;
}

TPictureEditorDlg2::TPictureEditorDlg2(TComponent* AOwner) : TForm(AOwner), preview_(std::make_unique<TPicture>())
{
    InitForm();
}

TPictureEditorDlg2::~TPictureEditorDlg2() = default;

void TPictureEditorDlg2::FormCreate(TObject*)
{
    EditFileName = StoredComponent<TEdit>(*this, "EditFileName");
    FileListBox = StoredComponent<TFileListBox>(*this, "FileListBox");
    DirectoryListBox = StoredComponent<TDirectoryListBox>(*this, "DirectoryListBox");
    DriveComboBox = StoredComponent<TDriveComboBox>(*this, "DriveComboBox");
    FilterComboBox = StoredComponent<TFilterComboBox>(*this, "FilterComboBox");
    Shape1 = StoredComponent<TShape>(*this, "Shape1");
    OK = StoredComponent<TButton>(*this, "OK");
    Cancel = StoredComponent<TButton>(*this, "Cancel");
    HelpBtn = StoredComponent<TButton>(*this, "HelpBtn");
    ClearBtn = StoredComponent<TButton>(*this, "ClearBtn");
    ElasticForm1 = StoredComponent<TElasticForm>(*this, "ElasticForm1");
    SetHelpContext(kHelpContext);
    HelpBtn->SetHelpContext(kHelpContext);
}

void TPictureEditorDlg2::FormShow(TObject*)
{
    ShowStoredPicture();
    FocusFileName();
}

void TPictureEditorDlg2::ShowStoredPicture()
{
    TIniFile Ini(kVelmorinIni);
    const std::string Picture = Ini.ReadString(CurrentDiscSection(), kCDPicIdent, EditFileName->Text());
    if (Picture.empty() || !FileExists(Picture))
        return;
    const std::string Path = ExpandFileName(Picture);
    DirectoryListBox->SetDirectory(ExtractFilePath(Path));
    DriveComboBox->SetDrive(Path[0]);
    FileListBox->SetFileName(Path);
}

// The file-name box takes the keys, its text selected, so that typing
// replaces it.
void TPictureEditorDlg2::FocusFileName()
{
    SetActiveControl(EditFileName);
    EditFileName->SelectAll();
}

void TPictureEditorDlg2::EditFileNameChange(TObject*)
{
    const std::string Name = EditFileName->Text();
    if (Name.find('*') != std::string::npos || !FileExists(Name))
        return;
    const TPictureKind Kind = PictureKind(Name);
    if (Kind == pkUnknown || Kind == pkBMP) {
        preview_->LoadFromFile(Name);
    } else {
        const auto Bitmap = LoadPicture(Name, 0);
        preview_->SetGraphic(Bitmap.get());
    }
    Invalidate();
}

TRect TPictureEditorDlg2::PreviewRect() const
{
    const TRect Frame = Shape1->BoundsRect();
    const int32_t FrameWidth = Frame.right - Frame.left;
    const int32_t FrameHeight = Frame.bottom - Frame.top;
    const int32_t Width = preview_->Width();
    const int32_t Height = preview_->Height();
    if (Width <= FrameWidth && Height <= FrameHeight) {
        const int32_t Left = Frame.left + (FrameWidth - Width) / 2;
        const int32_t Top = Frame.top + (FrameHeight - Height) / 2;
        return Rect(Left, Top, Left + Width, Top + Height);
    }
    // The smaller ratio keeps both sides inside the frame.
    if (int64_t(Width) * FrameHeight >= int64_t(Height) * FrameWidth)
        return Rect(Frame.left, Frame.top, Frame.right, Frame.top + MulDiv(Height, FrameWidth, Width));
    return Rect(Frame.left, Frame.top, Frame.left + MulDiv(Width, FrameHeight, Height), Frame.bottom);
}

void TPictureEditorDlg2::FormPaint(TObject*)
{
    const HDC Dc = GetDC(Handle());
    TCanvas Canvas;
    Canvas.SetHandle(Dc);
    Canvas.SetFont(Font());
    Canvas.Brush()->SetColor(Color());
    const TRect Frame = Shape1->BoundsRect();
    if (preview_->Width() == 0) {
        const std::string None = "(None)";
        const int32_t X = Frame.left + (Frame.right - Frame.left - Canvas.TextWidth(None)) / 2;
        const int32_t Y = Frame.top + (Frame.bottom - Frame.top - Canvas.TextHeight(None)) / 2;
        Canvas.TextOut(X, Y, None);
    } else {
        Canvas.StretchDraw(PreviewRect(), preview_->Graphic());
    }
    Canvas.SetHandle(0);
    ReleaseDC(Handle(), Dc);
}

void TPictureEditorDlg2::ClearBtnClick(TObject*)
{
    preview_->SetGraphic(nullptr);
    Invalidate();
    ClearBtn->SetEnabled(false);
    EditFileName->SetText("");
}

void TPictureEditorDlg2::FileListBoxChange(TObject*)
{
    ClearBtn->SetEnabled(true);
}

// The dialog is shown without waiting: a double click attaches as OK does.
void TPictureEditorDlg2::FileListBoxDblClick(TObject* Sender)
{
    if (OK->Enabled())
        OKClick(Sender);
}

void TPictureEditorDlg2::HelpBtnClick(TObject*)
{
    Application->HelpContext(kHelpContext);
}

void TPictureEditorDlg2::CancelClick(TObject*)
{
    Hide();
}

// The picture is loaded before anything is written, so a file the library
// can't read leaves the disc's picture as it was and the dialog open.
void TPictureEditorDlg2::OKClick(TObject*)
{
    const std::string Section = CurrentDiscSection();
    TIniFile Ini(kVelmorinIni);
    const std::string Name = EditFileName->Text();
    if (Name.empty()) {
        if (MessageDlg(kNoPictureQuestion, mtConfirmation, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) != mrYes)
            return;
        Ini.WriteString(Section, kCDPicIdent, "");
        if (CDImageFrm)
            CDImageFrm->Hide();
        Hide();
        return;
    }
    const std::string Path = ExpandFileName(Name);
    if (OpenNamedFolderOrMask(Name, Path))
        return;
    if (!FileExists(Path)) {
        Refuse(Path + "\nFile not found.\nPlease verify the correct file name was given.");
        return;
    }
    const auto Bitmap = LoadPicture(Path, 1);
    if (!Bitmap) {
        Refuse(Path + "\nThis picture cannot be read.");
        return;
    }
    if (!CDImageFrm)
        return;
    Ini.WriteString(Section, kCDPicIdent, Path);
    CDImageFrm->Hide();
    CDImageFrm->CDImage->Picture()->SetGraphic(Bitmap.get());
    if (Name != Ini.ReadString(Section, kCDPicIdent, ""))
        SizeToPicture(*CDImageFrm, Bitmap->Width(), Bitmap->Height());
    const std::string Title = Ini.ReadString(Section, "Title", "");
    CDImageFrm->SetCaption(ExtractFileName(Name) + " - " + Title);
    CDImageFrm->SetTag(Tag());
    CDImageFrm->ShowClearOfMainWindow();
    Hide();
}

// A folder's name opens it in the lists and a name with wildcards becomes the
// file list's mask, in the folder it names, if any, as in a file dialog; the
// box then shows the mask.
bool TPictureEditorDlg2::OpenNamedFolderOrMask(const std::string& Name, const std::string& Path)
{
    const bool Mask = Name.find_first_of("*?") != std::string::npos;
    // The folder to open: the name's own, or a mask's folder part (none for a
    // bare mask).
    std::string Folder = Path;
    if (Mask)
        Folder = ExtractFilePath(Name).empty() ? "" : ExtractFilePath(Path);
    if ((!Mask || !Folder.empty()) && !DirectoryExists(Folder))
        return false;
    if (!Folder.empty()) {
        DirectoryListBox->SetDirectory(Folder);
        DriveComboBox->SetDrive(Folder[0]);
    }
    if (Mask)
        FileListBox->SetMask(ExtractFileName(Name));
    EditFileName->SetText(FileListBox->Mask());
    FocusFileName();
    return true;
}

// Tells the user why the name can't be attached; the dialog stays open with
// the name selected.
void TPictureEditorDlg2::Refuse(const std::string& Why)
{
    MessageDlg(Why, mtWarning, MsgDlgButton(mbOK), 0);
    FocusFileName();
}
