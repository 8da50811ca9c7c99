/*
 * Implements a list box that paints and handles input itself. Items live in list_ with their text,
 * object, selection flag and height. TListBoxStrings presents them as the Items string list and
 * routes every change through InsertItem, DeleteItem or ClearItems. Those and the setters end in
 * Changed, which clamps the top index, updates the scroll bar and repaints. caret_ (the focus
 * item) and anchor_ (where a shift range starts) are indices kept in step with inserts and
 * deletes. Keys and mouse presses become a target item handed to SelectByUser, which applies the
 * single, multiple or extended selection rules.
 */
#include "platform/classes/controls/ListBox.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

namespace detail {

// The items of a list box as a string list: every change goes to the box,
// which keeps selection and heights beside the texts.
class TListBoxStrings : public TStrings {
public:
    explicit TListBoxStrings(TCustomListBox& Box) : box_(Box) {}

    int32_t Count() const override { return int32_t(box_.list_.size()); }
    std::string Strings(int32_t Index) const override
    {
        CheckIndex(Index, Count());
        return box_.list_[size_t(Index)].Text;
    }
    TObject* Objects(int32_t Index) const override
    {
        CheckIndex(Index, Count());
        return box_.list_[size_t(Index)].Object;
    }
    void SetObjects(int32_t Index, TObject* AObject) override
    {
        CheckIndex(Index, Count());
        box_.list_[size_t(Index)].Object = AObject;
    }
    void Clear() override { box_.ClearItems(); }
    void Delete(int32_t Index) override
    {
        CheckIndex(Index, Count());
        box_.DeleteItem(Index);
    }
    void Insert(int32_t Index, const std::string& S) override { InsertObject(Index, S, nullptr); }
    void InsertObject(int32_t Index, const std::string& S, TObject* AObject) override
    {
        // Inserting accepts Count as an index, which appends.
        CheckIndex(Index, Count() + 1);
        box_.InsertItem(Index, S, AObject);
    }
    // A sorted box puts an added item in its place.
    int32_t AddObject(const std::string& S, TObject* AObject) override
    {
        // AddPlace returns Count in an unsorted box, so Add appends. In a sorted box the returned
        // index is where the item landed.
        const int32_t Index = box_.AddPlace(S);
        box_.InsertItem(Index, S, AObject);
        return Index;
    }
    int32_t Add(const std::string& S) override { return AddObject(S, nullptr); }

private:
    TCustomListBox& box_;
};

// Selection wins over disabled, so a selected item in a disabled box still uses the highlight
// colours.
void PrepareItemColours(TCanvas& Canvas, const TControl& Control, TOwnerDrawState State)
{
    const bool Selected = State.Contains(odSelected);
    Canvas.Brush()->SetColor(Selected ? clHighlight : Control.Color());
    Canvas.Font()->SetColor(Selected                         ? clHighlightText
                                : State.Contains(odDisabled) ? clGrayText
                                                             : Control.Font()->Color());
}

} // namespace detail

namespace {

const bool Registered = (RegisterClasses({&TListBox::StaticClass()}), true);

} // namespace

const TEnumType& ListBoxStyleType()
{
    static const TEnumType Type("TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"});
    return Type;
}

const TMetaClass& TCustomListBox::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomListBox>("TCustomListBox", &TCustomControl::StaticClass()).Build();
    return Class;
}

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), items_(std::make_unique<detail::TListBoxStrings>(*this)), scrollBars_(*this)
{
    SetTabStop(true);
    StoreBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= detail::BorderExStyle(borderStyle_);
}

void TCustomListBox::SetBorderStyle(TFormBorderStyle Value)
{
    borderStyle_ = Value;
    detail::ApplyBorderStyle(*this, Value);
}

int32_t TCustomListBox::AddPlace(const std::string& S) const
{
    // upper_bound puts the new item after every item that compares equal under AnsiCompareText.
    // Equal texts therefore keep the order in which they were added.
    if (!sorted_)
        return int32_t(list_.size());
    const auto Place = std::upper_bound(list_.begin(), list_.end(), S, [](const std::string& Text, const TItem& Item) {
        return AnsiCompareText(Text, Item.Text) < 0;
    });
    return int32_t(Place - list_.begin());
}

void TCustomListBox::InsertItem(int32_t Index, const std::string& S, TObject* Object)
{
    // New items start unselected with height 0. Only variable owner-draw boxes ask MeasureItem,
    // starting from ItemHeight.
    list_.insert(list_.begin() + Index, TItem{S, Object, false, 0});
    if (style_ == lbOwnerDrawVariable) {
        int32_t Height = itemHeight_;
        MeasureItem(Index, Height);
        list_[size_t(Index)].Height = Height;
    }
    // Marks at or after the insert point move down one, so they still name the same item. For
    // example, with caret 3, inserting at 2 makes the caret 4. A mark of -1 stays -1.
    for (int32_t* Mark : {&caret_, &anchor_})
        if (*Mark >= Index)
            ++*Mark;
    Changed();
}

void TCustomListBox::DeleteItem(int32_t Index)
{
    list_.erase(list_.begin() + Index);
    // Marks after the deleted item move up one. A mark on the deleted item keeps its index, which
    // now names the next item. If the deleted item was last, the mark moves to the new last item,
    // or to -1 when the list becomes empty.
    for (int32_t* Mark : {&caret_, &anchor_})
        if (*Mark > Index || *Mark >= int32_t(list_.size()))
            --*Mark;
    Changed();
}

void TCustomListBox::ClearItems()
{
    list_.clear();
    caret_ = anchor_ = -1;
    topIndex_ = 0;
    Changed();
}

void TCustomListBox::Changed()
{
    // Keeps the top no further down than the point where the last item sits at the bottom, since
    // items may have been removed or the client resized.
    topIndex_ = std::clamp(topIndex_, 0, LastTopIndex());
    UpdateScrollBar();
    Invalidate();
}

int32_t TCustomListBox::ItemIndex() const
{
    // In a multiple-selection box this is the focus item, selected or not. Otherwise it is the
    // first selected item.
    if (multiSelect_)
        return caret_;
    for (size_t I = 0; I < list_.size(); ++I)
        if (list_[I].Selected)
            return int32_t(I);
    return -1;
}

void TCustomListBox::SetItemIndex(int32_t Value)
{
    // Out-of-range values, including those below -1, become -1. In a single box this clears the
    // selection.
    if (Value < -1 || Value >= int32_t(list_.size()))
        Value = -1;
    if (multiSelect_) {
        caret_ = Value;
    } else {
        SelectOnly(Value);
        caret_ = anchor_ = Value;
    }
    if (Value >= 0)
        ScrollIntoView(Value);
    Invalidate();
}

bool TCustomListBox::Selected(int32_t Index) const
{
    if (Index < 0 || Index >= int32_t(list_.size()))
        throw EListError::IndexOutOfBounds(Index);
    return list_[size_t(Index)].Selected;
}

void TCustomListBox::SetSelected(int32_t Index, bool Value)
{
    if (Index < 0 || Index >= int32_t(list_.size()))
        throw EListError::IndexOutOfBounds(Index);
    if (!multiSelect_) {
        // A single box selects by moving the index. Deselecting the current item clears it, and
        // deselecting any other item keeps the current one.
        SetItemIndex(Value ? Index : (Index == ItemIndex() ? -1 : ItemIndex()));
        return;
    }
    list_[size_t(Index)].Selected = Value;
    Invalidate();
}

int32_t TCustomListBox::SelCount() const
{
    // -1 marks a single-selection box, not an empty selection.
    if (!multiSelect_)
        return -1;
    return int32_t(std::count_if(list_.begin(), list_.end(), [](const TItem& I) { return I.Selected; }));
}

void TCustomListBox::SetSorted(bool Value)
{
    if (Value == sorted_)
        return;
    sorted_ = Value;
    // Turning sorting off keeps the current order.
    if (!Value)
        return;
    // The caret's item is found again after sorting by its text and object. With duplicates the
    // last match wins, and an empty caret text leaves no caret.
    const TObject* CaretItem = caret_ >= 0 ? list_[size_t(caret_)].Object : nullptr;
    const std::string CaretText = caret_ >= 0 ? list_[size_t(caret_)].Text : "";
    std::stable_sort(list_.begin(), list_.end(),
                     [](const TItem& A, const TItem& B) { return AnsiCompareText(A.Text, B.Text) < 0; });
    caret_ = anchor_ = -1;
    for (size_t I = 0; I < list_.size() && !CaretText.empty(); ++I)
        if (list_[I].Text == CaretText && list_[I].Object == CaretItem)
            caret_ = anchor_ = int32_t(I);
    Changed();
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    style_ = Value;
    Changed();
}

void TCustomListBox::SetItemHeight(int32_t Value)
{
    // A non-positive height is ignored, but Changed still runs.
    if (Value > 0)
        itemHeight_ = Value;
    Changed();
}

void TCustomListBox::SetMultiSelect(bool Value)
{
    multiSelect_ = Value;
    Invalidate();
}

void TCustomListBox::SetTopIndex(int32_t Value)
{
    topIndex_ = std::clamp(Value, 0, LastTopIndex());
    UpdateScrollBar();
    Invalidate();
}

int32_t TCustomListBox::RowHeight(int32_t Index) const
{
    // Variable boxes use each item's stored height, and standard boxes use the font's text height.
    // Fixed owner-draw boxes, and variable boxes asked about an index out of range, use
    // ItemHeight.
    if (style_ == lbOwnerDrawVariable && Index >= 0 && Index < int32_t(list_.size()))
        return list_[size_t(Index)].Height;
    if (style_ == lbStandard)
        return detail::TTextMeasurer(Font()->Handle()).TextHeight();
    return itemHeight_;
}

int32_t TCustomListBox::VisibleCount() const
{
    const int32_t Client = ClientHeight();
    int32_t Count = 0;
    // Counts whole rows that fit from the top item. For example, a client 50 high with rows of 16
    // fits 3 (48 pixels). The result is at least 1, so paging always moves.
    for (int32_t I = topIndex_, Y = 0; I < int32_t(list_.size()) && Y + RowHeight(I) <= Client; ++I, ++Count)
        Y += RowHeight(I);
    return std::max(Count, 1);
}

int32_t TCustomListBox::LastTopIndex() const
{
    const int32_t Client = ClientHeight();
    int32_t Top = int32_t(list_.size());
    // Walks up from the end while rows still fit. Ten rows of 16 in 50 pixels give Top 7, where
    // rows 7–9 use 48 pixels. The min keeps the result within 0..Count-1, and an empty list gives
    // 0.
    for (int32_t Used = 0; Top > 0 && Used + RowHeight(Top - 1) <= Client;)
        Used += RowHeight(--Top);
    return std::min(Top, std::max(0, int32_t(list_.size()) - 1));
}

TRect TCustomListBox::ItemRect(int32_t Index) const
{
    int32_t Y = 0;
    // Y is measured from the top item, so items above it get negative tops.
    if (Index >= topIndex_)
        for (int32_t I = topIndex_; I < Index; ++I)
            Y += RowHeight(I);
    else
        for (int32_t I = Index; I < topIndex_; ++I)
            Y -= RowHeight(I);
    return {0, Y, ClientWidth(), Y + RowHeight(Index)};
}

int32_t TCustomListBox::ItemAtPos(POINT P, bool Existing) const
{
    const RECT Client = ClientRect();
    // Points left, right or above the client area hit no item. A point below the last item gives
    // -1 when Existing, else Count.
    if (P.x >= Client.left && P.x < Client.right && P.y >= 0)
        for (int32_t I = topIndex_, Y = 0; I < int32_t(list_.size()); ++I) {
            Y += RowHeight(I);
            if (P.y < Y)
                return I;
        }
    return Existing ? -1 : int32_t(list_.size());
}

void TCustomListBox::ScrollIntoView(int32_t Index)
{
    if (Index < topIndex_)
        topIndex_ = Index;
    // Scrolls down one row at a time until the item's bottom fits. An item taller than the client
    // stops as the top item.
    while (topIndex_ < Index && ItemRect(Index).bottom > ClientHeight())
        ++topIndex_;
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::UpdateScrollBar()
{
    const int32_t Last = LastTopIndex();
    // The bar shows only when LastTopIndex is above 0. Its range is the item indices, with a page
    // of the visible row count.
    scrollBars_.Show(true, Last > 0);
    scrollBars_.SetRange(true, {0, int32_t(list_.size()) - 1, VisibleCount(), topIndex_});
}

void TCustomListBox::Scroll(WORD Code, int32_t Track)
{
    int32_t Top = topIndex_;
    switch (Code) {
    case SB_LINEUP: --Top; break;
    case SB_LINEDOWN: ++Top; break;
    case SB_PAGEUP: Top -= VisibleCount(); break;
    case SB_PAGEDOWN: Top += VisibleCount(); break;
    case SB_THUMBTRACK:
    // The thumb position is taken as a top index, and SetTopIndex clamps it.
    case SB_THUMBPOSITION: Top = Track; break;
    case SB_TOP: Top = 0; break;
    case SB_BOTTOM: Top = LastTopIndex(); break;
    default: return;
    }
    SetTopIndex(Top);
}

bool TCustomListBox::SelectOnly(int32_t Index)
{
    return SelectRange(Index, Index);
}

bool TCustomListBox::SelectRange(int32_t From, int32_t To)
{
    if (From > To)
        std::swap(From, To);
    bool Changed = false;
    for (int32_t I = 0; I < int32_t(list_.size()); ++I) {
        // A negative From clears every item, so SelectOnly(-1) deselects all. The result tells
        // whether any flag actually changed.
        const bool Value = I >= From && I <= To && From >= 0;
        Changed |= list_[size_t(I)].Selected != Value;
        list_[size_t(I)].Selected = Value;
    }
    return Changed;
}

void TCustomListBox::SelectByUser(int32_t Index, TShiftState Shift, bool Toggle)
{
    if (Index < 0 || Index >= int32_t(list_.size()))
        return;
    // In multiple boxes, moving the caret alone counts as a change and fires SelectionChanged. In
    // a single box, only a change of the selected item counts.
    bool Changed = caret_ != Index;
    if (!multiSelect_) {
        Changed = SelectOnly(Index);
        anchor_ = Index;
    } else if (!extendedSelect_) {
        // Toggling happens only for clicks and space. Other calls just move the caret.
        if (Toggle) {
            list_[size_t(Index)].Selected = !list_[size_t(Index)].Selected;
            Changed = true;
        }
    } else if (Shift.Contains(ssShift) && anchor_ >= 0) {
        // Shift+Ctrl adds the anchor-to-item range to the current selection, while Shift alone
        // replaces the selection with that range. For example, with anchor 2, a Shift-click on 5
        // selects 2–5 and clears the rest. The anchor stays put either way.
        if (Shift.Contains(ssCtrl)) {
            for (int32_t I = std::min(anchor_, Index); I <= std::max(anchor_, Index); ++I)
                list_[size_t(I)].Selected = true;
            Changed = true;
        } else {
            Changed = SelectRange(anchor_, Index) || Changed;
        }
    } else if (Shift.Contains(ssCtrl)) {
        if (Toggle) {
            list_[size_t(Index)].Selected = !list_[size_t(Index)].Selected;
            Changed = true;
        }
        // Ctrl makes the item the new anchor even when nothing is toggled.
        anchor_ = Index;
    } else {
        Changed = SelectOnly(Index) || Changed;
        anchor_ = Index;
    }
    caret_ = Index;
    ScrollIntoView(Index);
    if (Changed)
        SelectionChanged();
}

int32_t TCustomListBox::FindByLetter(char Letter) const
{
    const int32_t Count = int32_t(list_.size());
    const std::string Wanted = AnsiUpperCase(std::string(1, Letter));
    for (int32_t Step = 1; Step <= Count; ++Step) {
        // Searches from the item after the caret and wraps around, so repeated presses cycle
        // through the items with that initial. With caret 3 of 5 it checks 4, 0, 1, 2, 3, and with
        // no caret it starts at 0.
        const int32_t I = (std::max(caret_, -1) + Step) % Count;
        if (!list_[size_t(I)].Text.empty() && AnsiUpperCase(list_[size_t(I)].Text.substr(0, 1)) == Wanted)
            return I;
    }
    return -1;
}

int32_t TCustomListBox::KeyTarget(WORD Key) const
{
    const int32_t Last = int32_t(list_.size()) - 1;
    const int32_t From = std::max(caret_, 0);
    switch (Key) {
    // With no caret, Up and Down both go to the first item. PageUp and PageDown move VisibleCount
    // - 1 rows: with 3 rows visible, PageDown from 5 goes to 7.
    case VK_UP: return caret_ < 0 ? 0 : std::max(caret_ - 1, 0);
    case VK_DOWN: return caret_ < 0 ? 0 : std::min(caret_ + 1, Last);
    case VK_PRIOR: return std::max(From - (VisibleCount() - 1), 0);
    case VK_NEXT: return std::min(From + (VisibleCount() - 1), Last);
    case VK_HOME: return 0;
    case VK_END: return Last;
    default: return -1;
    }
}

void TCustomListBox::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // No key is handled in an empty list, so KeyTarget never returns Last = -1 as a target.
    if (list_.empty())
        return;
    if (Key == VK_SPACE && multiSelect_) {
        // Space toggles the caret item in multiple boxes, or the first item when there is no
        // caret.
        SelectByUser(std::max(caret_, 0), Shift, true);
        Key = 0;
        return;
    }
    // Left and Right act as Up and Down.
    const int32_t Target = KeyTarget(Key == VK_LEFT ? VK_UP : Key == VK_RIGHT ? VK_DOWN : Key);
    if (Target < 0)
        return;
    // Ctrl moves the focus alone in an extended box; a plain multiple
    // selection box moves it without selecting.
    if (multiSelect_ && (!extendedSelect_ || (Shift.Contains(ssCtrl) && !Shift.Contains(ssShift)))) {
        caret_ = Target;
        ScrollIntoView(Target);
    } else {
        SelectByUser(Target, Shift, false);
    }
    // Zeroed to mark the key as handled.
    Key = 0;
}

void TCustomListBox::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    // Spaces and control characters are left alone. Any other character jumps to the next item
    // starting with it.
    if (uint8_t(Key) <= ' ' || list_.empty())
        return;
    const int32_t Found = FindByLetter(Key);
    if (Found >= 0)
        SelectByUser(Found, TShiftState(), false);
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft) {
        // Takes the focus first, so the clicked item is painted with the focus rectangle.
        if (CanFocus() && !Focused())
            SetFocus();
        const int32_t Index = ItemAtPos({X, Y}, true);
        if (Index >= 0) {
            // tracking_ is set only when an item was hit, so a drag that starts below the items
            // selects nothing.
            tracking_ = true;
            SelectByUser(Index, Shift, true);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    // With the button held, the selection follows the mouse (from the
    // anchor in an extended box).
    if (tracking_ && (!multiSelect_ || extendedSelect_)) {
        // Y is clamped to the client area, so dragging above or below the box still picks the top
        // or bottom visible row. A multiple box extends the range from the anchor.
        const int32_t Index = ItemAtPos({X, std::clamp(Y, 0, ClientHeight() - 1)}, true);
        if (Index >= 0 && Index != caret_)
            SelectByUser(Index, multiSelect_ ? TShiftState().Include(ssShift) : TShiftState(), false);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // Releasing any button ends tracking.
    tracking_ = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Items added before the window existed could not show the scroll bar.
void TCustomListBox::CreateWnd()
{
    TCustomControl::CreateWnd();
    Changed();
}

void TCustomListBox::Resize()
{
    TCustomControl::Resize();
    // A new client height changes how many rows fit, so the top index and scroll bar are
    // recomputed.
    Changed();
}

void TCustomListBox::MeasureItem(int32_t Index, int32_t& Height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

void TCustomListBox::DrawItem(int32_t Index, TRect Rect, TOwnerDrawState State)
{
    // OnDrawItem is used only in the owner-draw styles. Otherwise the text is drawn 2 pixels in,
    // over a fill in the colours set by PrepareItemColours.
    if (OnDrawItem && style_ != lbStandard) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    Canvas()->FillRect(Rect);
    Canvas()->TextOut(Rect.left + 2, Rect.top, list_[size_t(Index)].Text);
}

void TCustomListBox::PaintItem(int32_t Index, const TRect& Rect)
{
    TOwnerDrawState State;
    const bool Selected = list_[size_t(Index)].Selected;
    if (Selected)
        State.Include(odSelected);
    if (!Enabled())
        State.Include(odDisabled);
    if (Focused() && Index == caret_)
        State.Include(odFocused);
    TCanvas& C = *Canvas();
    detail::PrepareItemColours(C, *this, State);
    DrawItem(Index, Rect, State);
    // Restores the canvas colours after each item, so changes made by a handler do not carry over
    // to the next one.
    C.Font()->SetColor(Font()->Color());
    C.Brush()->SetColor(Color());
    if (State.Contains(odFocused))
        C.DrawFocusRect(Rect);
}

void TCustomListBox::Paint()
{
    const int32_t Bottom = ClientHeight();
    for (int32_t I = topIndex_; I < int32_t(list_.size()); ++I) {
        const TRect R = ItemRect(I);
        // Stops at the first item that starts below the client area. A partly visible last item is
        // still painted.
        if (R.top >= Bottom)
            break;
        PaintItem(I, R);
    }
}

void TCustomListBox::WndProc(TMessage& Message)
{
    // A message that scrollBars_ reports as handled goes no further.
    if (HandleAllocated() && scrollBars_.Handle(Message))
        return;
    switch (Message.Msg) {
    // Asks the dialog handling to pass arrow keys and characters to the box instead of using them
    // to move between controls.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    // The high word is read as a signed 16-bit value before it is used as a top index.
    case WM_VSCROLL: Scroll(LOWORD(DWORD(Message.WParam)), int16_t(HIWORD(DWORD(Message.WParam)))); return;
    case WM_SETFOCUS:
    // Repaints on focus changes so the focus rectangle appears or goes.
    case WM_KILLFOCUS: Invalidate(); break;
    case WM_LBUTTONUP: tracking_ = false; break;
    }
    TCustomControl::WndProc(Message);
    // After a font change, standard rows take the new text height, so the rows and scroll bar are
    // recomputed.
    if (Message.Msg == CM_FONTCHANGED)
        Changed();
}

const TMetaClass& TListBox::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TListBox>("TListBox", &TCustomListBox::StaticClass())
            .Enum("BorderStyle", BorderStyleType(), &TListBox::BorderStyle, &TListBox::SetBorderStyle)
            .Default(bsSingle)
            .Boolean("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect)
            .Default(true)
            .Integer("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight)
            .Default(16)
            .Object("Items", &TListBox::Items)
            .Boolean("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect)
            .Default(false)
            .Boolean("Sorted", &TListBox::Sorted, &TListBox::SetSorted)
            .Default(false)
            .Enum("Style", ListBoxStyleType(), &TListBox::Style, &TListBox::SetStyle)
            .Default(lbStandard)
            .Boolean("TabStop", &TListBox::TabStop, &TListBox::SetTabStop)
            .Default(true)
            .Event("OnDrawItem", static_cast<TDrawItemEvent TListBox::*>(&TListBox::OnDrawItem))
            .Event("OnMeasureItem", static_cast<TMeasureItemEvent TListBox::*>(&TListBox::OnMeasureItem))
            .Build();
    return Class;
}
