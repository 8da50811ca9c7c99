/*
 * Runs the program's menus. Shortcuts are packed into TShortCut values and turned to and from
 * text, and TMenuItem objects form a tree whose root belongs to a TMenu; item changes are passed
 * up to that menu's MenuChanged. Drop-downs, sub-menus and popup menus are laid out and painted
 * here in windows of their own, and a TMainMenu's bar is painted into its form's non-client area.
 * One TMenuTracker at a time, held in Current, works the open menu from mouse messages on its
 * capture window and from keys passed in through detail::MenuKeyDown. EndTracking deletes it.
 */
#include "platform/classes/Menus.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/StdCtrls.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/Handles.h"
#include "platform/win/user/HitTest.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MenuBar.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/kernel/ShowCommands.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowClass.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

// ---- Shortcuts --------------------------------------------------------------

namespace {

struct TKeyName {
    WORD Key;
    const char* Name;
};

// Names for keys that are neither letters, digits nor function keys. KeyName reads the table in
// order.
constexpr TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},    {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},  {VK_NEXT, "PgDn"},  {VK_END, "End"},    {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},       {VK_RIGHT, "Right"}, {VK_DOWN, "Down"}, {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

struct TModifier {
    TShortCut Flag;
    const char* Prefix;
};

// This order fixes the order of the prefixes in shortcut text: Shift, then Ctrl, then Alt.
constexpr TModifier Modifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

std::string KeyName(WORD Key)
{
    // Virtual-key codes for letters and digits equal their upper-case characters, so the code is
    // its own name.
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        return std::string(1, char(Key));
    if (Key >= VK_F1 && Key <= VK_F12)
        return "F" + std::to_string(Key - VK_F1 + 1);
    for (const TKeyName& Name : KeyNames)
        if (Name.Key == Key)
            return Name.Name;
    return {};
}

}  // namespace

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    // Only the low byte holds the key; a code above 0xFF cannot be packed and gives scNone.
    if (Key & 0xFF00)
        return scNone;
    TShortCut Result = Key;
    if (Shift.Contains(ssShift))
        Result |= scShift;
    if (Shift.Contains(ssCtrl))
        Result |= scCtrl;
    if (Shift.Contains(ssAlt))
        Result |= scAlt;
    return Result;
}

void ShortCutToKey(TShortCut Value, WORD& Key, TShiftState& Shift)
{
    // Key is the low byte, and Shift is rebuilt from the modifier flags alone.
    Key = Value & 0xFF;
    Shift = TShiftState();
    if (Value & scShift)
        Shift.Include(ssShift);
    if (Value & scCtrl)
        Shift.Include(ssCtrl);
    if (Value & scAlt)
        Shift.Include(ssAlt);
}

std::string ShortCutToText(TShortCut Value)
{
    const std::string Name = KeyName(Value & 0xFF);
    // A key without a name gives empty text, even when modifiers are set.
    if (Name.empty())
        return {};
    std::string Text;
    for (const TModifier& Modifier : Modifiers)
        if (Value & Modifier.Flag)
            Text += Modifier.Prefix;
    // Example: scCtrl with 'S' gives Ctrl+S, and scShift, scCtrl and VK_F1 give Shift+Ctrl+F1.
    return Text + Name;
}

TShortCut TextToShortCut(const std::string& Text)
{
    TShortCut Flags = scNone;
    std::string Rest = Text;
    // Strips modifier prefixes, compared with SameText, in any order and repeatedly until none is
    // left at the front. A prefix is taken only when text follows it, so a bare Ctrl+ stays as the
    // key name and fails.
    for (bool Found = true; Found;) {
        Found = false;
        for (const TModifier& Modifier : Modifiers) {
            const std::string Prefix = Modifier.Prefix;
            if (Rest.size() > Prefix.size() && SameText(Rest.substr(0, Prefix.size()), Prefix)) {
                Flags |= Modifier.Flag;
                Rest.erase(0, Prefix.size());
                Found = true;
            }
        }
    }
    // Tries every key code from 1 to 0xFF and takes the first whose name matches the rest. For
    // example, Ctrl+F2 gives scCtrl with VK_F2.
    for (WORD Key = 1; Key <= 0xFF; ++Key)
        if (const std::string Name = KeyName(Key); !Name.empty() && SameText(Name, Rest))
            return TShortCut(Flags | Key);
    return scNone;
}

// ---- Menu items ---------------------------------------------------------------

namespace {

const TEnumType& MenuBreakType()
{
    // Names that form files use for the Break property.
    static const TEnumType Type("TMenuBreak", {"mbNone", "mbBreak", "mbBarBreak"});
    return Type;
}

// The comma expression runs RegisterClasses when this file's statics are initialized, so the three
// menu classes become known by name. The bool exists only to hold that call.
const bool Registered = (RegisterClasses({&TMenuItem::StaticClass(), &TMainMenu::StaticClass(),
                                          &TPopupMenu::StaticClass()}),
                         true);

}  // namespace

const TMetaClass& TMenuItem::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TMenuItem>("TMenuItem", &TComponent::StaticClass())
        .Enum("Break", MenuBreakType(), &TMenuItem::Break, &TMenuItem::SetBreak).Default(mbNone)
        .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
        .Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false)
        .Boolean("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false)
        .Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true)
        .Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0)
        .Integer("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).Default(0)
        .String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
        .Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false)
        .Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(scNone)
        .Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true)
        .Event("OnClick", &TMenuItem::OnClick)
        .Build();
    return Class;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem()
{
    // Each child's destructor removes it from items_ through parent_->Remove; that removal shrinks
    // the list and ends the loop.
    while (!items_.empty())
        delete items_.back();
    // Detaching goes through Remove, so open menus close and the menu is told of the change.
    if (parent_)
        parent_->Remove(this);
}

void TMenuItem::Changed()
{
    // Items not under a menu's root report nothing.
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
    // Only checking a radio item touches its group; unchecking leaves the other items as they are.
    if (Value && radioItem_)
        UncheckGroupSiblings();
    Changed();
}

void TMenuItem::UncheckGroupSiblings()
{
    if (!parent_)
        return;
    // Siblings are changed directly, without their own Changed, and the caller's single Changed
    // covers them. Only radio items with the same GroupIndex under the same parent are unchecked.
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
    // Moving a checked radio item into a group clears the checks there, but no Changed is sent.
    groupIndex_ = Value;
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

int32_t TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int32_t Value)
{
    if (!parent_)
        return;
    TMenuItem* Parent = parent_;
    // The clamp counts the item itself, so after Remove the largest index is the end of the list.
    // With four items, 9 becomes 3 and the item goes last.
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
    // An item has one parent and must be removed before it moves.
    if (Item->parent_)
        throw EMenuError("Menu inserted twice");
    // Walks from this item up to the root, so an item can be put neither into itself nor below
    // itself.
    for (const TMenuItem* Ancestor = this; Ancestor; Ancestor = Ancestor->parent_)
        if (Ancestor == Item)
            throw EMenuError("A menu item cannot hold itself");
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count())
        throw EMenuError("Menu index out of range");
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
    // A checked radio item takes over its group in its new place.
    if (Item->checked_ && Item->radioItem_)
        Item->UncheckGroupSiblings();
    Changed();
}

void TMenuItem::Delete(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        throw EMenuError("Menu index out of range");
    TMenuItem* Item = items_[std::size_t(Index)];
    // Open menu windows keep pointers to items, so any open menu is closed before the list
    // changes.
    if (detail::MenuTracking())
        detail::CloseMenus();
    items_.erase(items_.begin() + Index);
    // The item is only detached here, not deleted.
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
    const TMenuItem* Root = this;
    while (Root->parent_)
        Root = Root->parent_;
    // Only the root item made by a TMenu has menu_ set.
    return Root->menu_;
}

void TMenuItem::Click()
{
    if (enabled_ && OnClick)
        OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const
{
    // Top-level items name the menu as their parent, deeper ones their item, and loose items null.
    if (parent_ && parent_->menu_)
        return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent* Value)
{
    // The item is detached first. A value of the wrong type therefore throws with the item left
    // without a parent, and null just detaches it.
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

// The root item has no owner and is deleted by the menu; menu_ lets items find their way back to
// it.
TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner), items_(new TMenuItem(nullptr)), handle_(NewMachineHandle())
{
    items_->menu_ = this;
}

TMenu::~TMenu()
{
    // The tracker may be showing this menu, so it goes before the items do.
    if (detail::MenuTracking())
        detail::CloseMenus();
    // Cleared first, so the children removed while the root is deleted find no menu to notify.
    items_->menu_ = nullptr;
    delete items_;
}

namespace {

TMenuItem* FindShortCut(TMenuItem& Parent, TShortCut Value)
{
    // Searches depth-first in menu order, and the first match wins. A disabled item hides its
    // whole sub-menu, while hidden items are still searched.
    for (int32_t I = 0; I < Parent.Count(); ++I) {
        TMenuItem* Item = Parent.Items(I);
        if (!Item->Enabled())
            continue;
        if (Item->ShortCut() == Value)
            return Item;
        if (TMenuItem* Found = FindShortCut(*Item, Value))
            return Found;
    }
    return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindItem(TShortCut Value) const
{
    // scNone never matches, even for items that have no shortcut.
    return Value == scNone ? nullptr : FindShortCut(*items_, Value);
}

bool TMenu::IsShortCut(WORD Key, TShiftState Shift)
{
    TMenuItem* Item = FindItem(::ShortCut(Key, Shift));
    if (!Item)
        return false;
    // Returns true once an item is found, whether or not its OnClick is set.
    Item->Click();
    return true;
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { items_->GetChildren(Proc, Root); }

const TMetaClass& TMainMenu::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TMainMenu>("TMainMenu", &TMenu::StaticClass()).Build();
    return Class;
}

void TMainMenu::MenuChanged()
{
    // Redraws only while the window shows this menu.
    if (window_ && GetMenu(window_) == Handle())
        DrawMenuBar(window_);
}

const TMetaClass& TPopupMenu::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TPopupMenu>("TPopupMenu", &TMenu::StaticClass())
        .Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true)
        .Event("OnPopup", &TPopupMenu::OnPopup)
        .Build();
    return Class;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::SetPopupComponent(TComponent* Value)
{
    popupComponent_ = Value;
    // The free notification lets Notification clear the pointer when that component is destroyed.
    if (Value)
        Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupComponent_)
        popupComponent_ = nullptr;
}

// ---- Looks ----------------------------------------------------------------------

namespace {

// Popups: a raised frame of two pixels and one of the menu colour; a column
// for the check left of the text and one for the sub-menu arrow right of it.
constexpr int32_t PopupBorder = 3;
constexpr int32_t CheckColumn = 18;
constexpr int32_t ArrowColumn = 16;
// Space between the caption column and the shortcut column, added only when some item in the
// column has a shortcut.
constexpr int32_t ShortCutGap = 12;
constexpr int32_t SeparatorHeight = 8;
// Room between columns split by mbBarBreak; the etched line sits in its middle.
constexpr int32_t BarBreakGap = 4;
// Bar items: the text with this much room on each side.
constexpr int32_t BarItemPadding = 6;

// Each popup item is as tall as the system's single-line menu bar.
int32_t PopupItemHeight() { return GetSystemMetrics(SM_CYMENU); }

// The menu font (MS Sans Serif 8, bold for default items) selected into a
// context while it lives.
class TMenuFont {
public:
    // Height -11 asks GDI for an 11-unit character height; weights 700 and 400 are bold and
    // normal.
    TMenuFont(HDC DC, bool Bold)
        : dc_(DC), font_(CreateFontA(-11, 0, 0, 0, Bold ? 700 : 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif")),
          old_(SelectObject(DC, font_))
    {
    }
    ~TMenuFont()
    {
        // The old font goes back in before the new one is deleted, since GDI objects are not to be
        // deleted while still selected into a context.
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    TMenuFont(const TMenuFont&) = delete;
    TMenuFont& operator=(const TMenuFont&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

// A memory context for measuring.
class TMeasureDC {
public:
    // Compatible with the screen, so text can be measured without a window.
    TMeasureDC() : dc_(CreateCompatibleDC(0)) {}
    ~TMeasureDC() { DeleteDC(dc_); }
    TMeasureDC(const TMeasureDC&) = delete;
    TMeasureDC& operator=(const TMeasureDC&) = delete;
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

int32_t TextWidth(HDC DC, const std::string& Text, bool Bold)
{
    TMenuFont Font(DC, Bold);
    RECT R{0, 0, 0, 0};
    // DT_CALCRECT only measures: R grows from the origin, so its right edge is the width, and
    // empty text gives 0.
    DrawTextA(DC, Text.c_str(), -1, &R, DT_SINGLELINE | DT_CALCRECT);
    return R.right;
}

enum class TItemLook { Normal, Selected, Disabled, DisabledSelected };

TItemLook LookOf(const TMenuItem& Item, bool Selected)
{
    if (Item.Enabled())
        return Selected ? TItemLook::Selected : TItemLook::Normal;
    return Selected ? TItemLook::DisabledSelected : TItemLook::Disabled;
}

// Draws with Draw(colour, offset) in the look's colours: disabled items not
// selected are embossed.
template <class F>
void InLook(TItemLook Look, F Draw)
{
    // Disabled items are drawn twice: in the highlight colour one pixel down and right, then in
    // the shadow colour over it.
    switch (Look) {
    case TItemLook::Normal: Draw(GetSysColor(COLOR_MENUTEXT), 0); break;
    case TItemLook::Selected: Draw(GetSysColor(COLOR_HIGHLIGHTTEXT), 0); break;
    case TItemLook::DisabledSelected: Draw(GetSysColor(COLOR_GRAYTEXT), 0); break;
    case TItemLook::Disabled:
        Draw(GetSysColor(COLOR_BTNHIGHLIGHT), 1);
        Draw(GetSysColor(COLOR_BTNSHADOW), 0);
        break;
    }
}

void DrawMenuText(HDC DC, RECT R, const std::string& Text, UINT Format, TItemLook Look, bool Bold)
{
    TMenuFont Font(DC, Bold);
    // Transparent, so the highlight fill or the menu background shows round the letters.
    SetBkMode(DC, TRANSPARENT);
    InLook(Look, [&](COLORREF Colour, int32_t Offset) {
        RECT At = R;
        OffsetRect(&At, Offset, Offset);
        SetTextColor(DC, Colour);
        DrawTextA(DC, Text.c_str(), -1, &At, Format | DT_SINGLELINE | DT_VCENTER);
    });
}

// Small glyphs as rows of pixels ('X' drawn), centred at (X, Y).
void DrawGlyph(HDC DC, std::initializer_list<const char*> Rows, int32_t X, int32_t Y, TItemLook Look)
{
    const int32_t Height = int32_t(Rows.size());
    // Width comes from the first row. Example: a 7-wide, 7-tall glyph centred at (9, 10) fills
    // columns 6 to 12 and rows 7 to 13.
    const int32_t Width = int32_t(std::char_traits<char>::length(*Rows.begin()));
    InLook(Look, [&](COLORREF Colour, int32_t Offset) {
        int32_t Row = 0;
        for (const char* Line : Rows) {
            for (int32_t Column = 0; Column < Width; ++Column)
                if (Line[Column] == 'X')
                    SetPixel(DC, X - Width / 2 + Column + Offset, Y - Height / 2 + Row + Offset, Colour);
            ++Row;
        }
    });
}

void DrawCheck(HDC DC, int32_t X, int32_t Y, bool Radio, TItemLook Look)
{
    if (Radio)
        DrawGlyph(DC, {".XXXX.", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", ".XXXX."}, X, Y, Look);
    else
        DrawGlyph(DC, {"......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X...."}, X, Y, Look);
}

void DrawSubMenuArrow(HDC DC, int32_t X, int32_t Y, TItemLook Look)
{
    DrawGlyph(DC, {"X...", "XX..", "XXX.", "XXXX", "XXX.", "XX..", "X..."}, X, Y, Look);
}

void EtchedLine(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    // Horizontal when wider than tall. The dark line is one pixel thick, and the light one lies
    // right below it or right beside it.
    const bool Horizontal = Right - Left > Bottom - Top;
    const RECT Dark{Left, Top, Horizontal ? Right : Left + 1, Horizontal ? Top + 1 : Bottom};
    RECT Light = Dark;
    OffsetRect(&Light, Horizontal ? 0 : 1, Horizontal ? 1 : 0);
    FillRect(DC, &Dark, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(DC, &Light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

// Where a drop-down's items go: their rectangles (client coordinates; empty
// for hidden items), the lines between columns, and the window's size.
struct TPopupLayout {
    // One entry per child of the parent, in its order, so indexes match item indexes.
    std::vector<RECT> Items;
    // X of each etched line between columns.
    std::vector<int32_t> BarBreaks;
    SIZE Size{};
};

struct TColumn {
    std::vector<int32_t> Items;
    bool BarBreak = false;
};

std::vector<TColumn> ColumnsOf(const TMenuItem& Parent)
{
    // Starts with one column, so a first column always exists; it is empty when no item is
    // visible.
    std::vector<TColumn> Columns(1);
    for (int32_t I = 0; I < Parent.Count(); ++I) {
        const TMenuItem* Item = Parent.Items(I);
        if (!Item->Visible())
            continue;
        // A break starts a new column only after the current one has items, so a break on the
        // first visible item is ignored. Example: A, B (mbBreak), C gives columns [A] and [B, C].
        if (Item->Break() != mbNone && !Columns.back().Items.empty())
            Columns.push_back(TColumn{{}, Item->Break() == mbBarBreak});
        Columns.back().Items.push_back(I);
    }
    return Columns;
}

int32_t ColumnWidth(HDC DC, const TMenuItem& Parent, const TColumn& Column)
{
    int32_t Text = 0;
    int32_t Keys = 0;
    for (int32_t I : Column.Items) {
        const TMenuItem* Item = Parent.Items(I);
        if (Item->IsLine())
            continue;
        Text = std::max(Text, TextWidth(DC, Item->Caption(), Item->Default()));
        Keys = std::max(Keys, TextWidth(DC, ShortCutToText(Item->ShortCut()), false));
    }
    // Example: captions up to 60 wide and shortcuts up to 40 give 18 + 60 + 12 + 40 + 16 = 146;
    // with no shortcuts the width is 94.
    return CheckColumn + Text + (Keys ? ShortCutGap + Keys : 0) + ArrowColumn;
}

TPopupLayout LayoutPopup(const TMenuItem& Parent)
{
    TMeasureDC DC;
    TPopupLayout Layout;
    Layout.Items.assign(std::size_t(Parent.Count()), RECT{});
    int32_t X = PopupBorder;
    int32_t Bottom = PopupBorder;
    for (const TColumn& Column : ColumnsOf(Parent)) {
        if (Column.BarBreak) {
            // With the gap of 4 starting at X, the etched line is drawn at X + 1 and X + 2.
            Layout.BarBreaks.push_back(X + BarBreakGap / 2 - 1);
            X += BarBreakGap;
        }
        const int32_t Width = ColumnWidth(DC, Parent, Column);
        int32_t Y = PopupBorder;
        for (int32_t I : Column.Items) {
            const int32_t Height = Parent.Items(I)->IsLine() ? SeparatorHeight : PopupItemHeight();
            // Hidden items keep the empty rectangle, which painting and hit testing skip.
            Layout.Items[std::size_t(I)] = RECT{X, Y, X + Width, Y + Height};
            Y += Height;
        }
        Bottom = std::max(Bottom, Y);
        X += Width;
    }
    // Example with SM_CYMENU at 18: one column 94 wide holding two items and a separator gives a
    // bottom of 3 + 18 + 18 + 8 = 47 and a size of 100 by 50.
    Layout.Size = SIZE{X + PopupBorder, Bottom + PopupBorder};
    return Layout;
}

void PaintPopupItem(HDC DC, const TMenuItem& Item, const RECT& R, bool Selected)
{
    if (Item.IsLine()) {
        // Separators are never highlighted, and the line sits just above the middle.
        const int32_t Middle = (R.top + R.bottom) / 2 - 1;
        EtchedLine(DC, R.left + 1, Middle, R.right - 1, Middle + 1);
        return;
    }
    if (Selected)
        FillRect(DC, &R, GetSysColorBrush(COLOR_HIGHLIGHT));
    const TItemLook Look = LookOf(Item, Selected);
    const int32_t Middle = (R.top + R.bottom) / 2;
    if (Item.Checked())
        DrawCheck(DC, R.left + CheckColumn / 2, Middle, Item.RadioItem(), Look);
    const RECT Text{R.left + CheckColumn, R.top, R.right - ArrowColumn, R.bottom};
    // The caption is drawn without DT_NOPREFIX, so its ampersand marks the hot key.
    DrawMenuText(DC, Text, Item.Caption(), DT_LEFT, Look, Item.Default());
    // The shortcut shares the caption's rectangle, right-aligned, and DT_NOPREFIX draws any
    // ampersand in it literally.
    if (const std::string Keys = ShortCutToText(Item.ShortCut()); !Keys.empty())
        DrawMenuText(DC, Text, Keys, DT_RIGHT | DT_NOPREFIX, Look, false);
    // Any child, visible or not, gives the arrow.
    if (Item.Count() > 0)
        DrawSubMenuArrow(DC, R.right - ArrowColumn / 2, Middle, Look);
}

void PaintPopup(HDC DC, const TMenuItem& Parent, const TPopupLayout& Layout, int32_t Selected)
{
    RECT Client{0, 0, Layout.Size.cx, Layout.Size.cy};
    // The whole client area is filled here, which is why WM_ERASEBKGND is skipped.
    FillRect(DC, &Client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(DC, &Client, EDGE_RAISED, BF_RECT);
    for (int32_t X : Layout.BarBreaks)
        EtchedLine(DC, X, PopupBorder, X + 1, Layout.Size.cy - PopupBorder);
    for (int32_t I = 0; I < Parent.Count(); ++I)
        if (!IsRectEmpty(&Layout.Items[std::size_t(I)]))
            PaintPopupItem(DC, *Parent.Items(I), Layout.Items[std::size_t(I)], I == Selected);
}

// The next item from Index that keys can select (visible, no separator),
// cyclically; -1 when there is none.
int32_t NextSelectable(const TMenuItem& Parent, int32_t Index, int32_t Step)
{
    const int32_t Count = Parent.Count();
    for (int32_t Tried = 0; Tried < Count; ++Tried) {
        // The double modulo keeps negative steps in range. From 0 with step -1 in four items it
        // gives 3, and from -1 with step 1 it gives 0. No items means no tries and -1, with no
        // division by zero.
        Index = ((Index + Step) % Count + Count) % Count;
        const TMenuItem* Item = Parent.Items(Index);
        // Disabled items can still be selected.
        if (Item->Visible() && !Item->IsLine())
            return Index;
    }
    return -1;
}

// The visible item whose hot key Key is, -1 for none.
int32_t ItemOfHotKey(const TMenuItem& Parent, WORD Key)
{
    for (int32_t I = 0; I < Parent.Count(); ++I)
        if (Parent.Items(I)->Visible() && IsAccel(Key, Parent.Items(I)->Caption()))
            return I;
    return -1;
}

int32_t ItemAt(const std::vector<RECT>& Rects, POINT P)
{
    for (std::size_t I = 0; I < Rects.size(); ++I)
        if (PtInRect(&Rects[I], P))
            return int32_t(I);
    return -1;
}

}  // namespace

std::vector<RECT> TMainMenu::BarItemRects() const
{
    // Callers treat these rectangles as relative to the window's top-left corner. Items follow
    // each other on one row, and nothing wraps to a second row.
    const RECT Bar = detail::MenuBarRect(window_);
    std::vector<RECT> Rects(std::size_t(Items()->Count()), RECT{});
    TMeasureDC DC;
    int32_t X = Bar.left;
    for (int32_t I = 0; I < Items()->Count(); ++I) {
        const TMenuItem* Item = Items()->Items(I);
        if (!Item->Visible())
            continue;
        const int32_t Width = TextWidth(DC, Item->Caption(), Item->Default()) + 2 * BarItemPadding;
        Rects[std::size_t(I)] = RECT{X, Bar.top, X + Width, Bar.bottom};
        X += Width;
    }
    return Rects;
}

// ---- Working a menu -----------------------------------------------------------

namespace {

// Menus open in windows of this class (the menu class's Windows name).
constexpr const char* MenuWindowClass = "#32768";

struct TOpenPopup {
    // The item whose children this window shows.
    TMenuItem* Parent;
    HWND Window;
    TPopupLayout Layout;
    POINT Origin;  // the window's screen place
    int32_t Selected = -1;
};

// The one menu open at a time: a form's bar selected by keys or mouse, the
// drop-downs and sub-menus open from it, or a popup menu's windows. A hidden
// window holds the mouse capture (its client coordinates are the screen's),
// so a press anywhere else closes the menu; keys come through MenuKeyDown.
class TMenuTracker {
public:
    TMenuTracker(TMenu& Menu, TMainMenu* Bar, HWND Owner);
    ~TMenuTracker();
    TMenuTracker(const TMenuTracker&) = delete;
    TMenuTracker& operator=(const TMenuTracker&) = delete;

    const TMainMenu* Bar() const { return bar_; }
    int32_t BarItem() const { return barItem_; }
    bool HasPopups() const { return !popups_.empty(); }
    bool Owns(HWND Window) const;

    // Selects a bar item (-1: none); Open shows its drop-down, with its
    // first item selected when SelectFirst.
    void SelectBarItem(int32_t Index, bool Open, bool SelectFirst);
    void OpenPopup(TMenuItem& Parent, POINT At, bool SelectFirst);
    void KeyDown(WORD Key);
    void Mouse(UINT Msg, POINT Screen);
    void Paint(HWND Window);

private:
    void KeyOnBar(WORD Key);
    void ClosePopupsFrom(std::size_t Depth);
    void Select(std::size_t Depth, int32_t Index);
    void OpenSubMenu(std::size_t Depth, bool SelectFirst);
    // Enter, a hot key or a click on an item: a sub-menu opens, anything
    // else enabled is chosen.
    void Activate(std::size_t Depth, int32_t Index);
    void MoveOnBar(int32_t Step);
    RECT BarItemOnScreen(int32_t Index) const;
    bool MouseOnPopup(UINT Msg, POINT Screen);
    bool MouseOnBar(UINT Msg, POINT Screen);

    TMenu& menu_;
    TMainMenu* bar_;
    HWND owner_;
    // The hidden capture window, created in the constructor and destroyed in the destructor.
    HWND capture_ = 0;
    int32_t barItem_ = -1;
    // A stack: index 0 is a bar's drop-down or the popup menu itself, and each further entry is a
    // sub-menu of the one before.
    std::vector<TOpenPopup> popups_;
    // Set in the destructor so Owns fails for the windows it destroys; otherwise their WM_DESTROY
    // or WM_CAPTURECHANGED would end tracking again.
    bool closing_ = false;
};

// Null while no menu is open.
TMenuTracker* Current = nullptr;

// Ends the menu; the tracker is gone when this returns.
void EndTracking()
{
    TMenuTracker* Ended = Current;
    // Cleared before the delete, so messages sent while the windows go away find no tracker.
    Current = nullptr;
    delete Ended;
}

// Ends the menu, then clicks the item (so that its handler finds no menu open).
void Choose(TMenuItem* Item)
{
    // The tracker and its popups are gone after this call, so a tracker method that calls Choose
    // must not touch its own members afterwards.
    EndTracking();
    Item->Click();
}

LRESULT MenuWindowProcedure(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    // The owner form stays active while a menu window is clicked.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        if (Current && Current->Owns(Window)) {
            Current->Paint(Window);
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (Current)
            Current->Mouse(Msg, POINT{int16_t(LOWORD(DWORD(LParam))), int16_t(HIWORD(DWORD(LParam)))});
        return 0;
    case WM_CAPTURECHANGED:
    case WM_DESTROY:
        // Someone else took the mouse, or the owner window goes.
        if (Current && Current->Owns(Window))
            EndTracking();
        return 0;
    }
    return DefWindowProcA(Window, Msg, WParam, LParam);
}

void RegisterMenuWindowClass()
{
    // Registered once, on first use, by the static local's initializer.
    static const bool Registered = [] {
        WNDCLASSA Class;
        Class.lpfnWndProc = MenuWindowProcedure;
        Class.lpszClassName = MenuWindowClass;
        return RegisterClassA(&Class) != 0;
    }();
    (void)Registered;
}

HWND CreateMenuWindow(HWND Owner, POINT At, SIZE Size)
{
    RegisterMenuWindowClass();
    // Created hidden, as WS_POPUP without WS_VISIBLE. WS_EX_TOOLWINDOW keeps it off the taskbar,
    // and WS_EX_TOPMOST keeps it above other windows.
    return CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, MenuWindowClass, "", WS_POPUP, At.x, At.y, Size.cx,
                           Size.cy, Owner, 0, 0, nullptr);
}

// Moves a window of Size at At back onto the screen.
POINT OnScreen(POINT At, SIZE Size)
{
    const int32_t Width = GetSystemMetrics(SM_CXSCREEN);
    const int32_t Height = GetSystemMetrics(SM_CYSCREEN);
    // Example on an 800-pixel-wide screen: a window 100 wide asked for at x 750 moves to 700, and
    // one wider than the screen goes to 0.
    return POINT{std::max(0, std::min(At.x, Width - Size.cx)), std::max(0, std::min(At.y, Height - Size.cy))};
}

TMenuTracker::TMenuTracker(TMenu& Menu, TMainMenu* Bar, HWND Owner) : menu_(Menu), bar_(Bar), owner_(Owner)
{
    capture_ = CreateMenuWindow(owner_, POINT{0, 0}, SIZE{0, 0});
    // With the capture, presses outside every menu window still reach MenuWindowProcedure and end
    // the menu.
    SetCapture(capture_);
}

TMenuTracker::~TMenuTracker()
{
    closing_ = true;
    ClosePopupsFrom(0);
    // The capture may already belong to another window; that is the path through
    // WM_CAPTURECHANGED.
    if (GetCapture() == capture_)
        ReleaseCapture();
    DestroyWindow(capture_);
    // PaintBar reads Current, which EndTracking has already cleared, so the redraw shows no
    // highlight.
    if (bar_ && barItem_ >= 0)
        DrawMenuBar(bar_->WindowHandle());
}

bool TMenuTracker::Owns(HWND Window) const
{
    if (closing_)
        return false;
    return Window == capture_ ||
           std::any_of(popups_.begin(), popups_.end(), [Window](const TOpenPopup& P) { return P.Window == Window; });
}

void TMenuTracker::ClosePopupsFrom(std::size_t Depth)
{
    while (popups_.size() > Depth) {
        const HWND Window = popups_.back().Window;
        // Popped before DestroyWindow, so the window's WM_DESTROY finds Owns false and does not
        // end tracking.
        popups_.pop_back();
        DestroyWindow(Window);
    }
}

RECT TMenuTracker::BarItemOnScreen(int32_t Index) const
{
    // Moves the item's window coordinates by the window's top-left corner onto the screen.
    RECT Item = bar_->BarItemRects()[std::size_t(Index)];
    RECT Window;
    GetWindowRect(bar_->WindowHandle(), &Window);
    OffsetRect(&Item, Window.left, Window.top);
    return Item;
}

void TMenuTracker::SelectBarItem(int32_t Index, bool Open, bool SelectFirst)
{
    // Any open drop-down closes first, even when the same item is selected again.
    ClosePopupsFrom(0);
    barItem_ = Index;
    DrawMenuBar(bar_->WindowHandle());
    if (!Open || Index < 0)
        return;
    TMenuItem* Item = bar_->Items()->Items(Index);
    // Disabled or childless bar items are highlighted without a drop-down.
    if (Item->Enabled() && Item->Count() > 0) {
        const RECT Place = BarItemOnScreen(Index);
        OpenPopup(*Item, POINT{Place.left, Place.bottom}, SelectFirst);
    }
}

void TMenuTracker::OpenPopup(TMenuItem& Parent, POINT At, bool SelectFirst)
{
    TPopupLayout Layout = LayoutPopup(Parent);
    // An empty first column means no visible item, so nothing opens and popups_ is unchanged.
    if (ColumnsOf(Parent).front().Items.empty())
        return;
    At = OnScreen(At, Layout.Size);
    const HWND Window = CreateMenuWindow(owner_, At, Layout.Size);
    // Pushed before ShowWindow, so painting of the new window finds it through Owns.
    popups_.push_back(TOpenPopup{&Parent, Window, std::move(Layout), At});
    ShowWindow(Window, SW_SHOWNOACTIVATE);
    if (SelectFirst)
        Select(popups_.size() - 1, NextSelectable(Parent, -1, 1));
}

void TMenuTracker::Select(std::size_t Depth, int32_t Index)
{
    TOpenPopup& Popup = popups_[Depth];
    if (Popup.Selected == Index)
        return;
    Popup.Selected = Index;
    // A background erase is asked for, but WM_ERASEBKGND is skipped and Paint fills everything.
    InvalidateRect(Popup.Window, nullptr, TRUE);
}

void TMenuTracker::OpenSubMenu(std::size_t Depth, bool SelectFirst)
{
    // Deeper sub-menus close even when the selected item opens nothing.
    ClosePopupsFrom(Depth + 1);
    const TOpenPopup& Popup = popups_[Depth];
    if (Popup.Selected < 0)
        return;
    TMenuItem* Item = Popup.Parent->Items(Popup.Selected);
    if (!Item->Enabled() || Item->Count() == 0)
        return;
    const RECT& R = Popup.Layout.Items[std::size_t(Popup.Selected)];
    // The sub-menu overlaps the parent's frame by the border, and its first item lines up with the
    // selected one. Its own border of 3 puts that item at Origin.y + R.top on screen.
    POINT At{Popup.Origin.x + Popup.Layout.Size.cx - PopupBorder, Popup.Origin.y + R.top - PopupBorder};
    // A sub-menu that would leave the screen on the right opens on the left.
    if (const SIZE Size = LayoutPopup(*Item).Size; At.x + Size.cx > GetSystemMetrics(SM_CXSCREEN))
        At.x = Popup.Origin.x - Size.cx + PopupBorder;
    OpenPopup(*Item, At, SelectFirst);
}

void TMenuTracker::Activate(std::size_t Depth, int32_t Index)
{
    if (Index < 0)
        return;
    TMenuItem* Item = popups_[Depth].Parent->Items(Index);
    Select(Depth, Index);
    // A disabled item with children opens nothing, because OpenSubMenu checks Enabled, and a
    // disabled childless item is only selected. Choose comes last because it deletes this tracker.
    if (Item->Count() > 0)
        OpenSubMenu(Depth, true);
    else if (Item->Enabled() && !Item->IsLine())
        Choose(Item);
}

void TMenuTracker::MoveOnBar(int32_t Step)
{
    // Popup menus have no bar and ignore the move. A bar keeps its drop-down open if one was open.
    if (bar_)
        SelectBarItem(NextSelectable(*bar_->Items(), barItem_, Step), HasPopups(), true);
}

void TMenuTracker::KeyOnBar(WORD Key)
{
    TMenuItem& Root = *bar_->Items();
    switch (Key) {
    // Left and Right move the highlight without opening anything.
    case VK_LEFT: SelectBarItem(NextSelectable(Root, barItem_, -1), false, false); return;
    case VK_RIGHT: SelectBarItem(NextSelectable(Root, barItem_, 1), false, false); return;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10: EndTracking(); return;
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
        // A childless bar item has no drop-down: Enter chooses it when it is enabled, and Up and
        // Down do nothing.
        if (barItem_ >= 0 && Root.Items(barItem_)->Count() == 0) {
            if (Key == VK_RETURN && Root.Items(barItem_)->Enabled())
                Choose(Root.Items(barItem_));
            return;
        }
        // With nothing selected, SelectBarItem returns before opening anything.
        SelectBarItem(barItem_, true, true);
        return;
    }
    // Other keys are looked up as hot keys. A childless enabled item is chosen at once; anything
    // else has its drop-down opened.
    if (const int32_t Index = ItemOfHotKey(Root, Key); Index >= 0) {
        if (Root.Items(Index)->Count() == 0 && Root.Items(Index)->Enabled())
            Choose(Root.Items(Index));
        else
            SelectBarItem(Index, true, true);
    }
}

void TMenuTracker::KeyDown(WORD Key)
{
    // With no popup open, keys work the bar, or end a popup menu's tracking.
    if (popups_.empty()) {
        if (bar_)
            KeyOnBar(Key);
        else
            EndTracking();
        return;
    }
    // Keys go only to the deepest open popup.
    const std::size_t Depth = popups_.size() - 1;
    TOpenPopup& Popup = popups_[Depth];
    const bool Nested = Depth > 0;
    switch (Key) {
    case VK_UP:
    case VK_DOWN: Select(Depth, NextSelectable(*Popup.Parent, Popup.Selected, Key == VK_DOWN ? 1 : -1)); return;
    // Right opens the selected item's sub-menu; on anything else it moves to the next bar item.
    case VK_RIGHT:
        if (Popup.Selected >= 0 && Popup.Parent->Items(Popup.Selected)->Count() > 0 &&
            Popup.Parent->Items(Popup.Selected)->Enabled())
            OpenSubMenu(Depth, true);
        else
            MoveOnBar(1);
        return;
    case VK_LEFT:
        // Left closes a sub-menu; at the drop-down level it moves to the previous bar item.
        if (Nested)
            ClosePopupsFrom(Depth);
        else
            MoveOnBar(-1);
        return;
    case VK_ESCAPE:
        // Back one level; from a bar's drop-down back to the bar.
        ClosePopupsFrom(Depth);
        if (popups_.empty() && !bar_)
            EndTracking();
        else if (popups_.empty())
            DrawMenuBar(bar_->WindowHandle());
        return;
    case VK_MENU:
    case VK_F10: EndTracking(); return;
    case VK_RETURN: Activate(Depth, Popup.Selected); return;
    }
    // Any other key is a hot key, and Activate ignores the -1 returned when no item matches.
    Activate(Depth, ItemOfHotKey(*Popup.Parent, Key));
}

bool TMenuTracker::MouseOnPopup(UINT Msg, POINT Screen)
{
    // Deepest first, so a sub-menu lying over its parent gets the mouse.
    for (std::size_t Depth = popups_.size(); Depth-- > 0;) {
        const TOpenPopup& Popup = popups_[Depth];
        const RECT Frame{Popup.Origin.x, Popup.Origin.y, Popup.Origin.x + Popup.Layout.Size.cx,
                         Popup.Origin.y + Popup.Layout.Size.cy};
        if (!PtInRect(&Frame, Screen))
            continue;
        const int32_t Index =
            ItemAt(Popup.Layout.Items, POINT{Screen.x - Popup.Origin.x, Screen.y - Popup.Origin.y});
        if (Msg == WM_MOUSEMOVE && Index != Popup.Selected) {
            ClosePopupsFrom(Depth + 1);
            // Separators and gaps between items select nothing. The hovered item's sub-menu opens
            // without a selection.
            Select(Depth, Index >= 0 && Popup.Parent->Items(Index)->IsLine() ? -1 : Index);
            OpenSubMenu(Depth, false);
        } else if ((Msg == WM_LBUTTONUP || Msg == WM_RBUTTONUP) && Index >= 0 &&
                   Popup.Parent->Items(Index)->Count() == 0) {
            // A release on a childless item activates it. Presses, and releases on items with
            // sub-menus, only keep the menu open.
            Activate(Depth, Index);
        }
        // True for any point inside a popup, so Mouse does not end the menu.
        return true;
    }
    return false;
}

bool TMenuTracker::MouseOnBar(UINT Msg, POINT Screen)
{
    if (!bar_)
        return false;
    const std::vector<RECT> Items = bar_->BarItemRects();
    for (int32_t I = 0; I < int32_t(Items.size()); ++I) {
        const RECT OnScreen = BarItemOnScreen(I);
        if (IsRectEmpty(&Items[std::size_t(I)]) || !PtInRect(&OnScreen, Screen))
            continue;
        TMenuItem* Item = bar_->Items()->Items(I);
        // A press on the item whose drop-down is open closes the menu. Other presses, and moves
        // onto another item while a drop-down is open, switch to that item's drop-down. A release
        // on the selected childless enabled item chooses it.
        if (Msg == WM_LBUTTONDOWN && I == barItem_ && HasPopups())
            EndTracking();
        else if (Msg == WM_LBUTTONDOWN || (Msg == WM_MOUSEMOVE && I != barItem_ && HasPopups()))
            SelectBarItem(I, true, false);
        else if (Msg == WM_LBUTTONUP && I == barItem_ && Item->Count() == 0 && Item->Enabled())
            Choose(Item);
        return true;
    }
    return false;
}

void TMenuTracker::Mouse(UINT Msg, POINT Screen)
{
    if (MouseOnPopup(Msg, Screen) || MouseOnBar(Msg, Screen))
        return;
    // Presses of either button outside the menu end it; moves and releases there are ignored.
    if (Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN)
        EndTracking();
}

void TMenuTracker::Paint(HWND Window)
{
    PAINTSTRUCT PaintInfo;
    // BeginPaint and EndPaint run even for the capture window, which draws nothing, so its update
    // region is validated.
    const HDC DC = BeginPaint(Window, &PaintInfo);
    for (const TOpenPopup& Popup : popups_)
        if (Popup.Window == Window)
            PaintPopup(DC, *Popup.Parent, Popup.Layout, Popup.Selected);
    EndPaint(Window, &PaintInfo);
}

// Starts working a form's bar at Index (-1: the first item).
void TrackBar(TMainMenu& Menu, int32_t Index, bool Open, bool SelectFirst)
{
    if (Index < 0)
        Index = NextSelectable(*Menu.Items(), -1, 1);
    if (Index < 0)
        return;
    // Any menu already open, on this bar or another, ends first.
    EndTracking();
    Current = new TMenuTracker(Menu, &Menu, Menu.WindowHandle());
    Current->SelectBarItem(Index, Open, SelectFirst);
}

}  // namespace

void TMainMenu::PaintBar()
{
    // The bar lies in the non-client area, so it is drawn through the context for the whole
    // window.
    const HDC DC = GetWindowDC(window_);
    const RECT Bar = detail::MenuBarRect(window_);
    FillRect(DC, &Bar, GetSysColorBrush(COLOR_MENU));
    // Highlights an item only while the current tracker works this bar.
    const int32_t Selected = Current && Current->Bar() == this ? Current->BarItem() : -1;
    const std::vector<RECT> Rects = BarItemRects();
    for (int32_t I = 0; I < Items()->Count(); ++I) {
        const RECT& R = Rects[std::size_t(I)];
        if (IsRectEmpty(&R))
            continue;
        if (I == Selected)
            FillRect(DC, &R, GetSysColorBrush(COLOR_HIGHLIGHT));
        const TMenuItem* Item = Items()->Items(I);
        DrawMenuText(DC, R, Item->Caption(), DT_CENTER, LookOf(*Item, I == Selected), Item->Default());
    }
    ReleaseDC(window_, DC);
}

bool TMainMenu::WindowMessage(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_NCPAINT:
        // The default handler paints the frame first, and the bar is then drawn over its part.
        Message.Result = DefWindowProcA(window_, Message.Msg, Message.WParam, Message.LParam);
        PaintBar();
        return true;
    case WM_NCLBUTTONDOWN: {
        if (Message.WParam != WPARAM(HTMENU))
            return false;
        const POINT Screen{int16_t(LOWORD(DWORD(Message.LParam))), int16_t(HIWORD(DWORD(Message.LParam)))};
        RECT Window;
        GetWindowRect(window_, &Window);
        const int32_t Index = ItemAt(BarItemRects(), POINT{Screen.x - Window.left, Screen.y - Window.top});
        if (Index >= 0)
            TrackBar(*this, Index, true, false);
        return true;
    }
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before comparing, as Windows
        // requires.
        if ((Message.WParam & 0xFFF0) != SC_KEYMENU)
            return false;
        // LParam 0 means the menu key alone, which highlights the first bar item without opening
        // it. Otherwise LParam is the character typed with it.
        if (Message.LParam == 0) {
            TrackBar(*this, -1, false, false);
        } else if (const int32_t Index = ItemOfHotKey(*Items(), WORD(Message.LParam)); Index >= 0) {
            TrackBar(*this, Index, true, true);
            // A childless item is then chosen through Enter, as on the bar, when it is enabled.
            if (Current && Items()->Items(Index)->Count() == 0)
                Current->KeyDown(VK_RETURN);
        }
        // Handled even when the character matches no item.
        return true;
    }
    return false;
}

void TPopupMenu::Popup(int32_t X, int32_t Y)
{
    EndTracking();
    // OnPopup runs before the layout, so it can still change the items.
    if (OnPopup)
        OnPopup(this);
    // Owned by the active window. The popup opens at (X, Y), moved onto the screen, with nothing
    // selected.
    Current = new TMenuTracker(*this, nullptr, GetActiveWindow());
    Current->OpenPopup(*Items(), POINT{X, Y}, false);
    // Ends at once when no item is visible and no window opened.
    if (Current && !Current->HasPopups())
        EndTracking();
}

namespace detail {

bool MenuTracking() { return Current != nullptr; }

// True when an open menu took the key, so the caller stops handling it.
bool MenuKeyDown(WORD Key)
{
    if (!Current)
        return false;
    Current->KeyDown(Key);
    return true;
}

void CloseMenus() { EndTracking(); }

}  // namespace detail
