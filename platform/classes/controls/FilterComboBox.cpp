/*
 * Turns a bar-separated filter into combo box items plus a parallel list of masks, so item I's
 * mask is masks_[I]. Change passes the chosen mask to the linked file list box. That link is
 * cleared through Notification when the list box is destroyed.
 */
#include "platform/classes/controls/FilterComboBox.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

namespace {

const bool Registered = (RegisterClass(TFilterComboBox::StaticClass()), true);

// Empty parts are kept so that descriptions and masks stay paired: "A||B|*.b" gives "A", "", "B",
// "*.b". A trailing bar adds no empty part.
std::vector<std::string> SplitBars(const std::string& Text)
{
    std::vector<std::string> Parts;
    size_t Start = 0;
    while (Start < Text.size()) {
        const size_t End = std::min(Text.find('|', Start), Text.size());
        Parts.push_back(Text.substr(Start, End - Start));
        Start = End + 1;
    }
    return Parts;
}

} // namespace

const TMetaClass& TFilterComboBox::StaticClass()
{
    using F = TFilterComboBox;
    static const TMetaClass Class = TClassBuilder<F>("TFilterComboBox", &TComboBox::StaticClass())
                                        .String("Filter", &F::Filter, &F::SetFilter)
                                        .Component("FileList", &F::FileList, &F::SetFileList)
                                        .Build();
    return Class;
}

TFilterComboBox::TFilterComboBox(TComponent* AOwner) : TComboBox(AOwner)
{
    SetStyle(csDropDownList);
}

void TFilterComboBox::SetFilter(const std::string& Value)
{
    filter_ = Value;
    masks_.clear();
    Items()->Clear();
    const std::vector<std::string> Parts = SplitBars(Value);
    // An odd last part, a description with no mask, is dropped. The first pair is chosen unless
    // the filter gave no pairs at all.
    for (size_t Index = 0; Index + 1 < Parts.size(); Index += 2) {
        Items()->Add(Parts[Index]);
        masks_.push_back(Parts[Index + 1]);
    }
    SetItemIndex(masks_.empty() ? -1 : 0);
}

std::string TFilterComboBox::Mask() const
{
    const int32_t Index = ItemIndex();
    return Index >= 0 && size_t(Index) < masks_.size() ? masks_[size_t(Index)] : "*.*";
}

void TFilterComboBox::SetFileList(TFileListBox* Value)
{
    fileList_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TFilterComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == fileList_)
        fileList_ = nullptr;
}

void TFilterComboBox::Change()
{
    if (fileList_)
        fileList_->SetMask(Mask());
    TComboBox::Change();
}
