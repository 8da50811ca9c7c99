/*
 * The drop-down width follows the box through the constructor, SetBounds and SetStyle until
 * SetDropDownWidth or a loaded non-default value marks it explicit. The list is resized each time
 * the box sends WM_CTLCOLORLISTBOX.
 */
#include "controls/RHCombo.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

const bool Registered = (RegisterClass(TrhCustomComboBox::StaticClass()), true);

// The edit styles' list stays inside the box's drop-down button.
constexpr int32_t EditStyleInset = 8;

} // namespace

const TMetaClass& TrhCustomComboBox::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TrhCustomComboBox>("TrhCustomComboBox", &TComboBox::StaticClass())
                                        .Integer("DropDownWidth", &TrhCustomComboBox::DropDownWidth,
                                                 &TrhCustomComboBox::SetDropDownWidth)
                                        .Float("About", &TrhCustomComboBox::About, &TrhCustomComboBox::SetAbout)
                                        .Stored(false)
                                        .Build();
    return Class;
}

TrhCustomComboBox::TrhCustomComboBox(TComponent* AOwner) : TComboBox(AOwner)
{
    // Starts at the default for the base class's initial width and style.
    dropDownWidth_ = DefaultDropDownWidth();
}

uint16_t TrhCustomComboBox::DefaultDropDownWidth() const
{
    if (Style() != csDropDown && Style() != csSimple)
        return uint16_t(Width());
    // Width 120 gives 112; widths of 8 or less give 0 instead of an unsigned wrap.
    return Width() > EditStyleInset ? uint16_t(Width() - EditStyleInset) : 0;
}

void TrhCustomComboBox::SetDropDownWidth(uint16_t Value)
{
    if (Value == dropDownWidth_)
        return;
    dropDownWidth_ = Value;
    explicitWidth_ = true;
}

void TrhCustomComboBox::FollowBox()
{
    // This runs after the base setters, so the default uses the new width and style.
    if (!explicitWidth_)
        dropDownWidth_ = DefaultDropDownWidth();
}

void TrhCustomComboBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    TComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    FollowBox();
}

void TrhCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (Value == Style())
        return;
    TComboBox::SetStyle(Value);
    FollowBox();
}

void TrhCustomComboBox::Loaded()
{
    TComboBox::Loaded();
    // The stored width is compared with the default for the loaded bounds and style. On a 120-wide
    // csDropDown box, a stored 112 keeps following the box, while 200 stays fixed.
    explicitWidth_ = dropDownWidth_ != DefaultDropDownWidth();
}

// Keeps the list's place and height and gives it the drop-down width.
void TrhCustomComboBox::WidenList(HWND List) const
{
    RECT R;
    GetWindowRect(List, &R);
    SetWindowPos(List, 0, R.left, R.top, dropDownWidth_, R.bottom - R.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(List, nullptr, TRUE);
}

void TrhCustomComboBox::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_CTLCOLORLISTBOX && Style() != csSimple)
        WidenList(HWND(Message.LParam));
    TComboBox::WndProc(Message);
}
