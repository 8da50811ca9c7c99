/*
 * Shows a folder's path as one line per level from the root, followed by its subfolders, drawn by
 * hand with a picture and an indent. SetDirectory is the one place the folder changes: it stores
 * the path without a trailing backslash, makes it the current directory, refills, hands it to the
 * linked file list and fires OnChange. Fill rebuilds levels_ and the lines together, so an index
 * below levels_.size() is a path level and any larger one a subfolder; GetItemPath, IndentOf and
 * DrawItem all rely on that split. The line height follows the font at construction, window
 * creation and font change.
 */
#include "platform/classes/controls/DirectoryListBox.h"

#include "platform/classes/controls/ControlMessages.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/Resources.h"

#include <algorithm>

namespace {

// Registers the class during static initialisation; the bool exists only so the call runs.
const bool Registered = (RegisterClass(TDirectoryListBox::StaticClass()), true);

// Folder pictures are this size; each level sits this much further right
// than its parent.
constexpr int32_t PictureSize = 16;
constexpr int32_t IndentStep = 10;
// Pixels left of the picture, between picture and name, and on each side of the name.
constexpr int32_t Margin = 2;

// A folder picture of the program's resources, its corner colour see-through.
std::unique_ptr<TBitmap> LoadFolderPicture(const char* Name)
{
    auto Picture = std::make_unique<TBitmap>();
    // The bitmap is loaded by name from the module's resources.
    Picture->SetHandle(LoadBitmapA(HInstance, Name));
    Picture->SetTransparent(true);
    return Picture;
}

// "C:\pics\sub" as "C:\", "pics", "sub".
std::vector<std::string> PathLevels(const std::string& Path)
{
    // Empty parts are skipped, so doubled or leading backslashes add no level; "C:\" alone gives
    // {"C:\"} and an empty path gives no levels.
    std::vector<std::string> Levels;
    const std::string Folder = ExcludeTrailingBackslash(Path);
    size_t Start = 0;
    while (Start <= Folder.size()) {
        // min maps a missing backslash to the end, so the last part is taken and Start then passes
        // the size, ending the loop.
        const size_t End = std::min(Folder.find('\\', Start), Folder.size());
        if (End > Start)
            Levels.push_back(Folder.substr(Start, End - Start));
        Start = End + 1;
    }
    if (!Levels.empty())
        Levels.front() += "\\";
    return Levels;
}

// Names only, in the order found, without "." and "..".
std::vector<std::string> Subfolders(const std::string& Folder)
{
    std::vector<std::string> Names;
    TSearchRec Found;
    for (int32_t Result = FindFirst(IncludeTrailingBackslash(Folder) + "*.*", faDirectory, Found); Result == 0;
         Result = FindNext(Found))
        if ((Found.Attr & faDirectory) && Found.Name != "." && Found.Name != "..")
            Names.push_back(Found.Name);
    FindClose(Found);
    return Names;
}

} // namespace

const TMetaClass& TDirectoryListBox::StaticClass()
{
    using F = TDirectoryListBox;
    static const TMetaClass Class = TClassBuilder<F>("TDirectoryListBox", &TListBox::StaticClass())
                                        .Component("FileList", &F::FileList, &F::SetFileList)
                                        .Event("OnChange", &F::OnChange)
                                        .Build();
    return Class;
}

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner)
    : TListBox(AOwner), directory_(GetCurrentDir()), openFolder_(LoadFolderPicture("DIROPEN")),
      closedFolder_(LoadFolderPicture("DIRCLOSED"))
{
    // Fixed owner-drawn lines need their height fitted before any are drawn.
    SetStyle(lbOwnerDrawFixed);
    FitItemHeight();
    Fill();
}

void TDirectoryListBox::FitItemHeight()
{
    // A 13-pixel font gives 16-pixel lines; a 20-pixel font gives 20.
    SetItemHeight(std::max(PictureSize, detail::TTextMeasurer(Font()->Handle()).TextHeight()));
}

// The height follows the font, whatever height a stored form gave.
void TDirectoryListBox::CreateWnd()
{
    // Fitted before the base creates the window, so a height loaded from a stored form is
    // replaced.
    FitItemHeight();
    TListBox::CreateWnd();
}

void TDirectoryListBox::WndProc(TMessage& Message)
{
    // The base runs first, so the new font is in place when measured.
    TListBox::WndProc(Message);
    if (Message.Msg == CM_FONTCHANGED)
        FitItemHeight();
}

void TDirectoryListBox::SetDirectory(const std::string& Value)
{
    // Stored without the backslash, but passed to SetCurrentDir with one, so a root stored as "C:"
    // is passed as "C:\".
    directory_ = ExcludeTrailingBackslash(Value);
    SetCurrentDir(IncludeTrailingBackslash(directory_));
    Fill();
    if (fileList_)
        fileList_->SetDirectory(directory_);
    if (OnChange)
        OnChange(this);
}

void TDirectoryListBox::Fill()
{
    levels_ = PathLevels(directory_);
    Items()->BeginUpdate();
    Items()->Clear();
    for (const std::string& Level : levels_)
        Items()->Add(Level);
    for (const std::string& Name : Subfolders(directory_))
        Items()->Add(Name);
    Items()->EndUpdate();
    // Selects the last path line, the folder itself; with no levels this is -1.
    SetItemIndex(int32_t(levels_.size()) - 1);
}

std::string TDirectoryListBox::GetItemPath(int32_t Index) const
{
    // An out-of-range index, such as -1 with nothing selected, gives the current folder.
    if (Index < 0 || Index >= Items()->Count())
        return directory_;
    if (size_t(Index) >= levels_.size())
        return IncludeTrailingBackslash(directory_) + Items()->Strings(Index);
    // Joins the levels up to Index: with {"C:\", "pics", "sub"}, Index 1 gives "C:\pics";
    // IncludeTrailingBackslash avoids doubling after the root.
    std::string Path = levels_.front();
    for (int32_t Level = 1; Level <= Index; ++Level)
        Path = IncludeTrailingBackslash(Path) + levels_[size_t(Level)];
    return Path;
}

int32_t TDirectoryListBox::IndentOf(int32_t Index) const
{
    // Path lines indent by their own index; every subfolder one step past the deepest level, so
    // with 3 levels subfolders indent 3 steps.
    return std::min(Index, int32_t(levels_.size()));
}

// The picture on the list's own colour; only the name shows the selection.
void TDirectoryListBox::DrawItem(int32_t Index, TRect Rect, TOwnerDrawState)
{
    TCanvas& C = *Canvas();
    // The brush colour on entry is kept for the name's background after the line is cleared in the
    // control's colour.
    const TColor ItemColour = C.Brush()->Color();
    C.Brush()->SetColor(Color());
    C.FillRect(Rect);
    const int32_t PictureLeft = Rect.left + Margin + IndentOf(Index) * IndentStep;
    TBitmap& Picture = Index < int32_t(levels_.size()) ? *openFolder_ : *closedFolder_;
    // Centred vertically: a 20-pixel line puts the picture 2 pixels below its top.
    C.Draw(PictureLeft, Rect.top + (Rect.bottom - Rect.top - PictureSize) / 2, &Picture);

    const std::string& Name = Items()->Strings(Index);
    const int32_t TextLeft = PictureLeft + PictureSize + Margin;
    // Only as wide as the name plus margins, clipped at the line's right edge, so the selection
    // colour covers just the name.
    const TRect TextArea{TextLeft, Rect.top, std::min(Rect.right, TextLeft + C.TextWidth(Name) + 2 * Margin),
                         Rect.bottom};
    C.Brush()->SetColor(ItemColour);
    C.TextRect(TextArea, TextLeft + Margin, Rect.top + (Rect.bottom - Rect.top - C.TextHeight(Name)) / 2, Name);
}

void TDirectoryListBox::DblClick()
{
    // With nothing selected GetItemPath gives the current folder, so the list refills in place.
    SetDirectory(GetItemPath(ItemIndex()));
    TListBox::DblClick();
}

void TDirectoryListBox::SetFileList(TFileListBox* Value)
{
    fileList_ = Value;
    // Asks to be told when the file list is destroyed, so Notification can clear the pointer.
    if (Value)
        Value->FreeNotification(this);
}

void TDirectoryListBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TListBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == fileList_)
        fileList_ = nullptr;
}
