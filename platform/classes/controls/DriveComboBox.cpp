/*
 * Lists the machine's logical drives as lower-case "x:" entries in a drop-down-only combo box and
 * selects the drive of the current directory at construction. Picking an entry fires Change, which
 * points the linked directory list at that drive's root. FreeNotification and Notification
 * together clear that link when the list is removed, so Change never reaches a freed list.
 */
#include "platform/classes/controls/DriveComboBox.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/SystemInfo.h"

#include <cctype>

namespace {

const bool Registered = (RegisterClass(TDriveComboBox::StaticClass()), true);

char Lower(char Letter)
{
    return char(std::tolower(static_cast<unsigned char>(Letter)));
}

} // namespace

const TMetaClass& TDriveComboBox::StaticClass()
{
    using F = TDriveComboBox;
    static const TMetaClass Class = TClassBuilder<F>("TDriveComboBox", &TComboBox::StaticClass())
                                        .Component("DirList", &F::DirList, &F::SetDirList)
                                        .Build();
    return Class;
}

TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TComboBox(AOwner)
{
    SetStyle(csDropDownList);
    // Each root comes back as four bytes, such as "C:\" and its NUL, so 26 roots plus the final
    // NUL fit. The zeroed buffer leaves an empty list if the call fails, and the loop stops at the
    // first empty string.
    char Roots[26 * 4 + 1] = {};
    GetLogicalDriveStringsA(sizeof(Roots), Roots);
    for (const char* Root = Roots; *Root; Root += 4)
        Items()->Add(std::string{Lower(Root[0]), ':'});
    const std::string Current = GetCurrentDir();
    // With no current directory the choice falls back to 'c'. SetDrive lowers the letter to match
    // the stored entries.
    SetDrive(Current.empty() ? 'c' : Current[0]);
}

char TDriveComboBox::Drive() const
{
    const int32_t Index = ItemIndex();
    // Items are stored lower case, so this returns a lower-case letter.
    return Index >= 0 ? Items()->Strings(Index)[0] : 0;
}

void TDriveComboBox::SetDrive(char Value)
{
    SetItemIndex(Items()->IndexOf(std::string{Lower(Value), ':'}));
}

void TDriveComboBox::SetDirList(TDirectoryListBox* Value)
{
    dirList_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TDriveComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dirList_)
        dirList_ = nullptr;
}

void TDriveComboBox::Change()
{
    // Drive() returning 0 means nothing is chosen, so the list is left alone. Otherwise the letter
    // goes up to the root form, for example 'd' becomes "D:\".
    if (dirList_ && Drive())
        dirList_->SetDirectory(std::string{char(std::toupper(static_cast<unsigned char>(Drive()))), ':', '\\'});
    TComboBox::Change();
}
