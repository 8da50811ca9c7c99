/*
 * Lists the files of directory_ whose names match mask_, one list item per name. The mask is split
 * at semicolons, each part is searched with FindFirst/FindNext with folders left out, and the
 * names go into a set ordered by CompareText, so a name matched by two parts appears once and the
 * list comes out sorted without regard to case. SetDirectory, SetMask and SetFileName each rebuild
 * the list through Update. A selection change copies the bare name into the linked edit and raises
 * OnChange.
 */
#include "platform/classes/controls/FileListBox.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <set>

namespace {

const bool Registered = (RegisterClass(TFileListBox::StaticClass()), true);

// Empty parts are dropped: "*.JPG;;*.GIF;" gives "*.JPG" and "*.GIF". An empty mask gives no
// parts, so the list stays empty.
std::vector<std::string> MaskParts(const std::string& Mask)
{
    std::vector<std::string> Parts;
    size_t Start = 0;
    while (Start <= Mask.size()) {
        const size_t End = std::min(Mask.find(';', Start), Mask.size());
        if (End > Start)
            Parts.push_back(Mask.substr(Start, End - Start));
        Start = End + 1;
    }
    return Parts;
}

struct TNoCaseLess {
    bool operator()(const std::string& A, const std::string& B) const { return CompareText(A, B) < 0; }
};

// faAnyFile without faDirectory asks for files only. Insert ignores a name that an earlier part
// already found, comparing without case.
std::set<std::string, TNoCaseLess> MatchingFiles(const std::string& Folder, const std::string& Mask)
{
    std::set<std::string, TNoCaseLess> Names;
    for (const std::string& Part : MaskParts(Mask)) {
        TSearchRec Found;
        for (int32_t Result = FindFirst(IncludeTrailingBackslash(Folder) + Part, faAnyFile & ~faDirectory, Found);
             Result == 0; Result = FindNext(Found))
            Names.insert(Found.Name);
        FindClose(Found);
    }
    return Names;
}

} // namespace

const TMetaClass& TFileListBox::StaticClass()
{
    using F = TFileListBox;
    static const TMetaClass Class = TClassBuilder<F>("TFileListBox", &TListBox::StaticClass())
                                        .String("Mask", &F::Mask, &F::SetMask)
                                        .Component("FileEdit", &F::FileEdit, &F::SetFileEdit)
                                        .Event("OnChange", &F::OnChange)
                                        .Build();
    return Class;
}

TFileListBox::TFileListBox(TComponent* AOwner) : TListBox(AOwner), directory_(GetCurrentDir())
{
}

// The folder becomes the current one too, so the bare names the list puts
// into its edit name its files.
void TFileListBox::SetDirectory(const std::string& Value)
{
    directory_ = Value;
    SetCurrentDir(Value);
    Update();
}

void TFileListBox::SetMask(const std::string& Value)
{
    mask_ = Value;
    Update();
}

void TFileListBox::SetFileEdit(TEdit* Value)
{
    fileEdit_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TFileListBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TListBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == fileEdit_)
        fileEdit_ = nullptr;
}

void TFileListBox::Update()
{
    Items()->BeginUpdate();
    Items()->Clear();
    for (const std::string& Name : MatchingFiles(directory_, mask_))
        Items()->Add(Name);
    Items()->EndUpdate();
}

std::string TFileListBox::FileName() const
{
    const int32_t Index = ItemIndex();
    if (Index < 0)
        return {};
    // "C:\Pics" and the item "a.jpg" give "C:\Pics\a.jpg". IncludeTrailingBackslash keeps a root
    // such as "C:\" from getting a second backslash.
    return IncludeTrailingBackslash(directory_) + Items()->Strings(Index);
}

void TFileListBox::SetFileName(const std::string& Value)
{
    // IndexOf gives -1 when the file is not in the new listing, which leaves nothing picked.
    // SelectionChanged still runs, so OnChange fires either way.
    SetDirectory(ExcludeTrailingBackslash(ExtractFilePath(Value)));
    SetItemIndex(Items()->IndexOf(ExtractFileName(Value)));
    SelectionChanged();
}

void TFileListBox::SelectionChanged()
{
    // Only a picked item is written to the edit. With none picked, the edit keeps its text.
    if (fileEdit_ && ItemIndex() >= 0)
        fileEdit_->SetText(Items()->Strings(ItemIndex()));
    if (OnChange)
        OnChange(this);
    TListBox::SelectionChanged();
}
