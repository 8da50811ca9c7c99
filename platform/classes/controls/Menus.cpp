/*
 * Keeps menus as trees of items. Each item holds its sub-items and a link to its parent, and a
 * TMenu owns a hidden root item whose back link to the menu is how any item finds its menu.
 * Setters that change an item's look call Changed, which walks to the root and tells the menu
 * through MenuChanged; the main menu answers by redrawing its bar while its window shows it. A
 * radio item that gets checked unchecks its checked radio siblings of the same group index.
 * Opening, tracking and painting go to the detail functions, and taking items out or freeing a
 * menu first closes any open menu.
 */
#include "platform/classes/controls/Menus.h"

#include "platform/classes/controls/MenuLook.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/kernel/Handles.h"
#include "platform/win/user/HitTest.h"
#include "platform/win/user/MenuBar.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"

#include <algorithm>

// ---- Menu items ---------------------------------------------------------------

namespace {

const TEnumType& MenuBreakType()
{
    static const TEnumType Type("TMenuBreak", {"mbNone", "mbBreak", "mbBarBreak"});
    return Type;
}

// The comma expression runs the registration during static initialisation and leaves a bool to
// hold it, so the three menu classes are registered with no call site.
const bool Registered =
    (RegisterClasses({&TMenuItem::StaticClass(), &TMainMenu::StaticClass(), &TPopupMenu::StaticClass()}), true);

} // namespace

const TMetaClass& TMenuItem::StaticClass()
{
    // The declared defaults match the field initialisers in the class: enabled and visible true,
    // the other flags off, numbers zero and the shortcut scNone. Caption and Hint declare none.
    static const TMetaClass Class = TClassBuilder<TMenuItem>("TMenuItem", &TComponent::StaticClass())
                                        .Enum("Break", MenuBreakType(), &TMenuItem::Break, &TMenuItem::SetBreak)
                                        .Default(mbNone)
                                        .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
                                        .Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
                                        .Default(false)
                                        .Boolean("Default", &TMenuItem::Default, &TMenuItem::SetDefault)
                                        .Default(false)
                                        .Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled)
                                        .Default(true)
                                        .Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex)
                                        .Default(0)
                                        .Integer("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext)
                                        .Default(0)
                                        .String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
                                        .Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem)
                                        .Default(false)
                                        .Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut)
                                        .Default(scNone)
                                        .Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible)
                                        .Default(true)
                                        .Event("OnClick", &TMenuItem::OnClick)
                                        .Build();
    return Class;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner)
{
}

TMenuItem::~TMenuItem()
{
    // Each child's destructor calls Remove on this item, which erases it from items_, so deleting
    // the last element shrinks the list and the loop ends once every sub-item, with its own
    // sub-items, is freed.
    while (!items_.empty())
        delete items_.back();
    // Leaving goes through Delete, so the parent drops the pointer and the menu hears of the
    // change.
    if (parent_)
        parent_->Remove(this);
}

void TMenuItem::Changed()
{
    // A detached tree has no menu, so changes to it notify nothing.
    if (TMenu* Menu = GetParentMenu())
        Menu->MenuChanged();
}

void TMenuItem::SetCaption(const std::string& Value)
{
    caption_ = Value;
    Changed();
}

void TMenuItem::SetChecked(bool Value)
{
    checked_ = Value;
    // Only checking a radio item clears its group; unchecking, or checking a plain item, leaves
    // siblings alone.
    if (Value && radioItem_)
        UncheckGroupSiblings();
    Changed();
}

void TMenuItem::UncheckGroupSiblings()
{
    if (!parent_)
        return;
    // Siblings are cleared through the field rather than SetChecked, so no further uncheck pass
    // runs for each one.
    for (TMenuItem* Sibling : parent_->items_)
        if (Sibling != this && Sibling->radioItem_ && Sibling->groupIndex_ == groupIndex_)
            Sibling->checked_ = false;
}

void TMenuItem::SetDefault(bool Value)
{
    default_ = Value;
    Changed();
}

void TMenuItem::SetEnabled(bool Value)
{
    enabled_ = Value;
    Changed();
}

void TMenuItem::SetGroupIndex(uint8_t Value)
{
    groupIndex_ = Value;
    // Moving a checked radio item into another group makes it the checked one there: moving it to
    // group 2 unchecks any checked radio sibling already in group 2.
    if (checked_ && radioItem_)
        UncheckGroupSiblings();
}

void TMenuItem::SetRadioItem(bool Value)
{
    radioItem_ = Value;
    if (checked_ && radioItem_)
        UncheckGroupSiblings();
    Changed();
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    shortCut_ = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value)
{
    visible_ = Value;
    Changed();
}

void TMenuItem::SetBreak(TMenuBreak Value)
{
    break_ = Value;
    Changed();
}

int32_t TMenuItem::MenuIndex() const
{
    return parent_ ? parent_->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(int32_t Value)
{
    if (!parent_)
        return;
    TMenuItem* Parent = parent_;
    // The clamp uses the count before removal; after Remove the list is one shorter, so the
    // largest value, Count() - 1, is exactly the append position Insert accepts. With 4 items,
    // SetMenuIndex(9) becomes 3 and the item ends last.
    Value = std::clamp(Value, 0, Parent->Count() - 1);
    Parent->Remove(this);
    Parent->Insert(Value, this);
}

int32_t TMenuItem::IndexOf(const TMenuItem* Item) const
{
    const auto Found = std::find(items_.begin(), items_.end(), Item);
    return Found == items_.end() ? -1 : int32_t(Found - items_.begin());
}

void TMenuItem::Insert(int32_t Index, TMenuItem* Item)
{
    if (!Item)
        return;
    if (Item->parent_)
        throw EMenuError("Menu inserted twice");
    // Walks from this item up to the root; meeting Item means it is this item or an ancestor, and
    // adding it would make a cycle. With A holding B holding C, C->Add(A) meets A on the third
    // step and throws.
    for (const TMenuItem* Ancestor = this; Ancestor; Ancestor = Ancestor->parent_)
        if (Ancestor == Item)
            throw EMenuError("A menu item cannot hold itself");
    // Index may equal Count(), which appends; Add relies on that.
    if (Index < 0 || Index > Count())
        throw EMenuError("Menu index out of range");
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
    // An item that arrives checked as a radio item wins its group, clearing checked radio siblings
    // with its group index.
    if (Item->checked_ && Item->radioItem_)
        Item->UncheckGroupSiblings();
    Changed();
}

void TMenuItem::Delete(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        throw EMenuError("Menu index out of range");
    TMenuItem* Item = items_[std::size_t(Index)];
    // Any open menu is closed before the list changes, so tracking does not go on over entries
    // that are shifting.
    if (detail::MenuTracking())
        detail::CloseMenus();
    items_.erase(items_.begin() + Index);
    Item->parent_ = nullptr;
    Changed();
}

void TMenuItem::Remove(TMenuItem* Item)
{
    if (const int32_t Index = IndexOf(Item); Index >= 0)
        Delete(Index);
}

TMenu* TMenuItem::GetParentMenu() const
{
    // Only the root item a TMenu creates has menu_ set, so the walk to the top decides the menu.
    const TMenuItem* Root = this;
    while (Root->parent_)
        Root = Root->parent_;
    return Root->menu_;
}

void TMenuItem::Click()
{
    if (enabled_ && OnClick)
        OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const
{
    // For a top-level item the parent is the menu's hidden root, so the menu itself is reported;
    // deeper items report their parent item, detached ones null.
    if (parent_ && parent_->menu_)
        return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent* Value)
{
    // The item leaves its old parent first, so re-parenting does not trip the "inserted twice"
    // check; a null Value only detaches it.
    if (parent_)
        parent_->Remove(this);
    if (auto* Menu = dynamic_cast<TMenu*>(Value))
        Menu->Items()->Add(this);
    else if (auto* Item = dynamic_cast<TMenuItem*>(Value))
        Item->Add(this);
    else if (Value)
        throw EMenuError("A menu item's parent must be a menu or a menu item");
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent*)
{
    for (TMenuItem* Item : items_)
        Proc(Item);
}

// ---- Menus --------------------------------------------------------------------

const TMetaClass& TMenu::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TMenu>("TMenu", &TComponent::StaticClass()).Build();
    return Class;
}

// The root item has no owner, so this menu alone frees it.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(new TMenuItem(nullptr)), handle_(NewMachineHandle())
{
    items_->menu_ = this;
}

TMenu::~TMenu()
{
    if (detail::MenuTracking())
        detail::CloseMenus();
    // Clearing the back link first makes every Changed raised while the items are freed find no
    // menu, so MenuChanged is not called on a menu being destroyed.
    items_->menu_ = nullptr;
    delete items_;
}

namespace {

TMenuItem* FindShortCut(TMenuItem& Parent, TShortCut Value)
{
    // Depth first in item order, so of two items sharing a shortcut the first met wins, a parent
    // before its sub-items.
    for (int32_t I = 0; I < Parent.Count(); ++I) {
        TMenuItem* Item = Parent.Items(I);
        // A disabled item is skipped along with its sub-items, which is why a match needs every
        // parent enabled.
        if (!Item->Enabled())
            continue;
        if (Item->ShortCut() == Value)
            return Item;
        if (TMenuItem* Found = FindShortCut(*Item, Value))
            return Found;
    }
    return nullptr;
}

} // namespace

TMenuItem* TMenu::FindItem(TShortCut Value) const
{
    // scNone marks items without a shortcut, so it must never match them.
    return Value == scNone ? nullptr : FindShortCut(*items_, Value);
}

bool TMenu::IsShortCut(WORD Key, TShiftState Shift)
{
    TMenuItem* Item = FindItem(::ShortCut(Key, Shift));
    if (!Item)
        return false;
    Item->Click();
    return true;
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    items_->GetChildren(Proc, Root);
}

const TMetaClass& TMainMenu::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TMainMenu>("TMainMenu", &TMenu::StaticClass()).Build();
    return Class;
}

void TMainMenu::MenuChanged()
{
    // A form may show another menu or none, so the bar is redrawn only while this menu's handle is
    // the one set on the window.
    if (window_ && GetMenu(window_) == Handle())
        DrawMenuBar(window_);
}

const TMetaClass& TPopupMenu::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TPopupMenu>("TPopupMenu", &TMenu::StaticClass())
                                        .Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup)
                                        .Default(true)
                                        .Event("OnPopup", &TPopupMenu::OnPopup)
                                        .Build();
    return Class;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner)
{
}

void TPopupMenu::SetPopupComponent(TComponent* Value)
{
    popupComponent_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupComponent_)
        popupComponent_ = nullptr;
}

std::vector<RECT> TMainMenu::BarItemRects() const
{
    return detail::LayoutMenuBar(*Items(), detail::MenuBarRect(window_));
}

void TMainMenu::PaintBar()
{
    // The window DC covers the non-client area where the bar lies; it is released after each
    // paint.
    const HDC DC = GetWindowDC(window_);
    detail::PaintMenuBar(DC, detail::MenuBarRect(window_), *Items(), BarItemRects(), detail::SelectedBarItem(*this));
    ReleaseDC(window_, DC);
}

bool TMainMenu::WindowMessage(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_NCPAINT:
    case WM_NCACTIVATE: // repaints the frame with an empty bar
        // The default result is kept and the bar painted afterwards, so it lands on top of the
        // default frame painting.
        Message.Result = DefWindowProcA(window_, Message.Msg, Message.WParam, Message.LParam);
        PaintBar();
        return true;
    case WM_NCLBUTTONDOWN:
        // Presses on the caption or borders are left to default handling.
        if (Message.WParam != WPARAM(HTMENU))
            return false;
        // Both halves of LParam are read as signed 16-bit values, so points left of or above the
        // primary screen keep their negative coordinates.
        detail::TrackBarAt(*this, POINT{int16_t(LOWORD(DWORD(Message.LParam))), int16_t(HIWORD(DWORD(Message.LParam)))});
        return true;
    case WM_SYSCOMMAND:
        // The low four bits of the command are used by the system, so they are masked off before
        // comparing.
        if ((Message.WParam & 0xFFF0) != SC_KEYMENU)
            return false;
        // For SC_KEYMENU, LParam holds the character typed with Alt, or zero for Alt or F10 alone.
        detail::TrackBarKey(*this, WORD(Message.LParam));
        return true;
    }
    return false;
}

void TPopupMenu::Popup(int32_t X, int32_t Y)
{
    detail::CloseMenus();
    // OnPopup runs before tracking starts, so a handler can still change the items that will be
    // shown.
    if (OnPopup)
        OnPopup(this);
    detail::TrackPopup(*Items(), POINT{X, Y}, GetActiveWindow());
}
