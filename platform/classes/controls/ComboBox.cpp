/*
 * A combo box drawn by itself: a field, with a drop button unless the style is csSimple, and a
 * list box (detail::TComboList) that either drops as a topmost popup under the box or sits as a
 * child below the field in csSimple. The list hands its drawing and measuring back to the box and
 * reports each selection through Choose, so the field and the list share one OnDrawItem and one
 * OnChange. While the list is dropped, it holds the mouse capture, and the box keeps in chosen_
 * the item that was selected before the drop; CloseUp either chooses the item under the pointer or
 * puts the list back on chosen_. The keys go to the box, which toggles the drop, steps through the
 * items or edits the text in edit_.
 */
#include "platform/classes/controls/ComboBox.h"

#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/FrameControls.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

namespace {

constexpr UINT VK_F4 = 0x73;
// Pixels between the field's edge and its text or item on each side; the csSimple field height
// counts it twice.
constexpr int32_t FieldMargin = 2;

// Calls RegisterClasses once, during static initialisation of this file; the bool only gives the
// call a place to run.
const bool Registered = (RegisterClasses({&TComboBox::StaticClass()}), true);

bool Inside(const RECT& R, POINT P)
{
    return PtInRect(&R, P);
}

} // namespace

// The names under which form files store Style; as a function-local static it is built on the
// first call.
const TEnumType& ComboBoxStyleType()
{
    static const TEnumType Type(
        "TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    return Type;
}

namespace detail {

// The combo box owns the list, and the list takes no tab stop, so Tab passes over it.
TComboList::TComboList(TCustomComboBox& Combo) : TCustomListBox(&Combo), combo_(Combo)
{
    SetTabStop(false);
}

// Every style except csSimple drops the list as a popup window.
bool TComboList::Popup() const
{
    return combo_.Style() != csSimple;
}

// As a popup, the list is a topmost tool window with a plain border, placed in screen coordinates
// from its bounds, so the form does not clip it; csSimple keeps the ordinary child list box.
void TComboList::CreateParams(TCreateParams& Params)
{
    if (!Popup()) {
        TCustomListBox::CreateParams(Params);
        return;
    }
    Params.Style = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    Params.WinClassName = ClassName();
}

void TComboList::DrawItem(int32_t Index, TRect Rect, TOwnerDrawState State)
{
    combo_.DrawItemOn(Canvas()->Handle(), Index, Rect, State);
}

void TComboList::MeasureItem(int32_t Index, int32_t& Height)
{
    combo_.MeasureItem(Index, Height);
}

// Every selection in the list becomes a choice of the box: its text, then OnClick, then OnChange.
void TComboList::SelectionChanged()
{
    combo_.Choose(ItemIndex());
}

// The popup has the mouse while it shows: the item under it lights up, a
// release over an item chooses it, a press outside closes.
bool TComboList::PopupMouse(const TMessage& Message)
{
    // Returns true when the message is consumed, so the list box's own handling is skipped;
    // because the list holds the capture, presses outside it arrive here too.
    const POINT P = MousePoint(Message.LParam);
    const bool Over = Inside(ClientRect(), P);
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        // A hover moves only the list's highlight; CloseUp later compares it with the box's
        // chosen_.
        if (Over && ItemAtPos(P, true) >= 0)
            SetItemIndex(ItemAtPos(P, true));
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        // A press outside closes without choosing, which puts the list back on chosen_.
        if (!Over)
            combo_.CloseUp(false);
        return true;
    case WM_LBUTTONUP:
        if (Over && ItemAtPos(P, true) >= 0) {
            SetItemIndex(ItemAtPos(P, true));
            // A release over an item closes the list and chooses that item when it differs from
            // the one chosen before the drop.
            combo_.CloseUp(true);
        }
        return true;
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    // Other buttons are swallowed, so they do nothing while the popup shows.
    case WM_MBUTTONUP: return true;
    }
    return false;
}

void TComboList::WndProc(TMessage& Message)
{
    if (Popup() && PopupMouse(Message))
        return;
    // On the first paint after each drop, the box is sent WM_CTLCOLORLISTBOX with the list's
    // handle, once.
    if (Message.Msg == WM_PAINT && announce_) {
        announce_ = false;
        combo_.Perform(WM_CTLCOLORLISTBOX, 0, LPARAM(Handle()));
    }
    if (Message.Msg == WM_SETFOCUS && !Popup()) {
        // The simple list leaves the keys to the box.
        combo_.SetFocus();
        return;
    }
    TCustomListBox::WndProc(Message);
}

} // namespace detail

const TMetaClass& TCustomComboBox::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomComboBox>("TCustomComboBox", &TCustomControl::StaticClass()).Build();
    return Class;
}

// The default bounds of 145 by 21 are only stored, so no window is created here.
TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomControl(AOwner), list_(new detail::TComboList(*this))
{
    SetTabStop(true);
    StoreBounds(0, 0, 145, 21);
}

TCustomComboBox::~TCustomComboBox()
{
    // Destroying and DestroyComponents run in this destructor, before the box's own members are
    // torn down.
    Destroying();
    DestroyComponents();
}

void TCustomComboBox::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // Only the drop-down styles get a sunken edge round the whole box; csSimple draws its own
    // sunken edge round the field in Paint.
    if (style_ != csSimple)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomComboBox::CreateWnd()
{
    TCustomControl::CreateWnd();
    PlaceList();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (Value == style_)
        return;
    // Closes an open drop first, because the list is about to switch between a popup and a child.
    CloseUp(false);
    style_ = Value;
    list_->SetStyle(Value == csOwnerDrawFixed          ? lbOwnerDrawFixed
                        : Value == csOwnerDrawVariable ? lbOwnerDrawVariable
                                                       : lbStandard);
    // The list changes between a popup and a child, and the box's frame.
    list_->SetParent(nullptr);
    // With a window, the frame bit is flipped in place and a csSimple list is placed again;
    // without one, CreateWnd places the list when the window is made.
    if (HandleAllocated()) {
        detail::SetFrameStyle(*this, GWL_EXSTYLE, WS_EX_CLIENTEDGE, Value != csSimple);
        PlaceList();
    }
    Invalidate();
}

void TCustomComboBox::SetItemHeight(int32_t Value)
{
    list_->SetItemHeight(Value);
    Invalidate();
}

// The drop button is a strip as wide as a vertical scroll bar at the right, over the full height,
// with its left edge clamped at 0. For csSimple the rect is empty at the right edge, so the field
// reaches the full client width.
RECT TCustomComboBox::ButtonRect() const
{
    const RECT Client = ClientRect();
    if (style_ == csSimple)
        return {Client.right, 0, Client.right, 0};
    return {std::max(0, Client.right - GetSystemMetrics(SM_CXVSCROLL)), 0, Client.right, Client.bottom};
}

RECT TCustomComboBox::FieldRect() const
{
    const RECT Client = ClientRect();
    if (style_ == csSimple) {
        // One text line plus both margins plus 4 for the sunken edge; for example, 13 px text
        // gives 13 + 4 + 4 = 21, cut to the client height.
        const int32_t Height = detail::TTextMeasurer(Font()->Handle()).TextHeight() + 2 * FieldMargin + 4;
        return {0, 0, Client.right, std::min(Height, Client.bottom)};
    }
    return {0, 0, ButtonRect().left, Client.bottom};
}

// Only csSimple places the list here, as a child filling the space below the field; the popup is
// placed at each drop.
void TCustomComboBox::PlaceList()
{
    if (style_ == csSimple) {
        const RECT Field = FieldRect();
        list_->SetParent(this);
        list_->SetBounds(0, Field.bottom, ClientWidth(), std::max(0, ClientHeight() - Field.bottom));
    }
}

void TCustomComboBox::Resize()
{
    TCustomControl::Resize();
    PlaceList();
}

int32_t TCustomComboBox::ItemIndex() const
{
    // While the list is dropped, its highlight follows the mouse, so the item chosen before the
    // drop is reported until CloseUp.
    return dropped_ ? chosen_ : list_->ItemIndex();
}

void TCustomComboBox::SetItemIndex(int32_t Value)
{
    // Reading the list's index back keeps chosen_ and the text on the index the list accepted; -1
    // clears the text, and with an edit the whole text is selected.
    list_->SetItemIndex(Value);
    chosen_ = list_->ItemIndex();
    SetText(chosen_ >= 0 ? Items()->Strings(chosen_) : std::string());
    if (HasEdit())
        edit_.Select(0, int32_t(Text().size()));
    Invalidate();
}

// This is the user's path: unlike SetItemIndex, it fires OnClick and then OnChange.
void TCustomComboBox::Choose(int32_t Index)
{
    SetItemIndex(Index);
    Click();
    Change();
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    if (Value == dropped_ || style_ == csSimple)
        return;
    if (!Value) {
        CloseUp(false);
        return;
    }
    DropDown();
    RECT Box;
    GetWindowRect(Handle(), &Box);
    // Heights of the first Count rows, where Count is the item count held between 1 and
    // DropDownCount; for example, 20 items with DropDownCount 8 and 16 px rows give 128 px, plus 2
    // for the border.
    const int32_t Count = std::clamp(Items()->Count(), 1, dropDownCount_);
    int32_t Rows = 0;
    for (int32_t I = 0; I < Count; ++I)
        Rows += list_->ItemRect(I).bottom - list_->ItemRect(I).top;
    // chosen_ is set before dropped_, so from here on ItemIndex reports it.
    chosen_ = list_->ItemIndex();
    dropped_ = true;
    // The list is never narrower than the box; CB_SETDROPPEDWIDTH can make it wider.
    const int32_t ListWidth = std::max(Box.right - Box.left, droppedWidth_);
    list_->SetBounds(Box.left, Box.bottom, ListWidth, Rows + 2);
    list_->AnnounceNextPaint();
    // SWP_NOACTIVATE leaves the focus, and so the keys, with the box.
    SetWindowPos(list_->Handle(), HWND_TOPMOST, Box.left, Box.bottom, ListWidth, Rows + 2,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (chosen_ >= 0)
        list_->SetItemIndex(chosen_);
    // The capture sends every mouse message to the list, which is how PopupMouse sees presses
    // outside it.
    SetCapture(list_->Handle());
    Invalidate();
}

void TCustomComboBox::CloseUp(bool Choose)
{
    if (!dropped_)
        return;
    // dropped_ is cleared first, so ItemIndex reads the list again and a repeated call returns at
    // once.
    dropped_ = false;
    if (GetCapture() == list_->Handle())
        ReleaseCapture();
    SetWindowPos(list_->Handle(), 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    const int32_t Pointed = list_->ItemIndex();
    // The highlighted item is chosen only when Choose is true and it differs; otherwise the
    // highlight goes back to chosen_.
    if (Choose && Pointed != chosen_)
        this->Choose(Pointed);
    else
        list_->SetItemIndex(chosen_);
    Invalidate();
}

void TCustomComboBox::EditByUser(const std::function<void(detail::TEditText&)>& Edit)
{
    // Edits a copy so the result can be compared with Text(). userEditing_ stops the
    // CM_TEXTCHANGED handler from resetting edit_ and its caret. OnChange fires only when the text
    // differs, so a caret move alone just repaints.
    detail::TEditText Edited = edit_;
    Edit(Edited);
    const bool Changed = Edited.Text() != Text();
    edit_ = Edited;
    if (Changed) {
        userEditing_ = true;
        SetText(Edited.Text());
        userEditing_ = false;
        Change();
    }
    Invalidate();
}

void TCustomComboBox::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const bool Alt = Shift.Contains(ssAlt);
    // F4, or Alt with Up or Down, opens or closes the list.
    if (Key == VK_F4 || (Alt && (Key == VK_DOWN || Key == VK_UP))) {
        SetDroppedDown(!dropped_);
        Key = 0;
        return;
    }
    if (dropped_ && (Key == VK_RETURN || Key == VK_ESCAPE)) {
        CloseUp(Key == VK_RETURN);
        Key = 0;
        return;
    }
    // Up and Down step one item, and PgUp and PgDn step DropDownCount - 1 items, clamped to the
    // list; from -1, both Up and Down give 0 and PgDn gives DropDownCount - 1. Home and End pick
    // the ends only without an edit; with one, -1 leaves them to the text.
    const int32_t Last = Items()->Count() - 1;
    const int32_t Current = ItemIndex();
    int32_t Target = -1;
    switch (Key) {
    case VK_UP: Target = std::max(Current - 1, 0); break;
    case VK_DOWN: Target = std::min(Current + 1, Last); break;
    case VK_PRIOR: Target = std::max(Current - (dropDownCount_ - 1), 0); break;
    case VK_NEXT: Target = std::min(std::max(Current, 0) + dropDownCount_ - 1, Last); break;
    case VK_HOME: Target = HasEdit() ? -1 : 0; break;
    case VK_END: Target = HasEdit() ? -1 : Last; break;
    }
    // Last >= 0 skips an empty list, where Up would give 0.
    if (Target >= 0 && Last >= 0) {
        if (Target != Current)
            Choose(Target);
        Key = 0;
        return;
    }
    // The remaining keys matter only with an edit: caret moves (Shift extends the selection, Ctrl
    // goes to LineMoveTarget) and Delete.
    if (!HasEdit())
        return;
    const int32_t Moved = detail::LineMoveTarget(edit_, Key, Shift.Contains(ssCtrl));
    if (Moved >= 0) {
        edit_.MoveTo(Moved, Shift.Contains(ssShift));
        Invalidate();
        Key = 0;
    } else if (Key == VK_DELETE) {
        EditByUser([](detail::TEditText& E) { detail::DeleteForward(E); });
        Key = 0;
    }
}

void TCustomComboBox::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    // NUL, Enter and Escape are never typed; while the list is dropped, KeyDown handles Enter and
    // Escape.
    if (Key == '\0' || Key == '\r' || Key == '\x1B')
        return;
    if (HasEdit()) {
        EditByUser([this, Key](detail::TEditText& E) { detail::TypeChar(E, Key, maxLength_); });
        return;
    }
    // Without an edit, a typed letter jumps to the item the list finds for it.
    const int32_t Found = list_->FindByLetter(Key);
    if (Found >= 0 && Found != ItemIndex())
        Choose(Found);
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft) {
        if (CanFocus() && !Focused())
            SetFocus();
        const RECT Field = FieldRect();
        // A click in an edit's field puts the caret at the character under X; any other left click
        // on a drop-down style opens or closes the list.
        if (HasEdit() && Inside(Field, {X, Y})) {
            const detail::TTextMeasurer Measure(Font()->Handle());
            edit_.MoveTo(detail::CharAtX(Measure, Text(), X - Field.left - FieldMargin), Shift.Contains(ssShift));
            Invalidate();
        } else if (style_ != csSimple) {
            SetDroppedDown(!dropped_);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::MeasureItem(int32_t Index, int32_t& Height)
{
    if (OnMeasureItem)
        OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::DrawItem(int32_t Index, TRect Rect, TOwnerDrawState State)
{
    // OnDrawItem is used only by the owner-draw styles; otherwise the string is drawn 2 px in from
    // the left.
    if (OnDrawItem && OwnerDraw()) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    Canvas()->FillRect(Rect);
    Canvas()->TextOut(Rect.left + 2, Rect.top, Items()->Strings(Index));
}

void TCustomComboBox::DrawItemOn(HDC DC, int32_t Index, const TRect& Rect, TOwnerDrawState State)
{
    // Points the box's canvas at the list's DC for the call, with colours set for the state.
    detail::PaintOnCanvas(*Canvas(), DC, *this, [&] {
        detail::PrepareItemColours(*Canvas(), *this, State);
        DrawItem(Index, Rect, State);
    });
}

void TCustomComboBox::PaintField(const RECT& Field)
{
    TCanvas& C = *Canvas();
    const HDC DC = C.Handle();
    if (HasEdit()) {
        // The selection shows only while the box is focused; the caret is a 1 px inverted bar
        // after edit_.Caret() characters.
        const int32_t Y = Field.top + FieldMargin;
        const bool Selecting = Focused();
        detail::DrawEditLine(C, Field.left + FieldMargin, Y, Text(), Selecting ? SelStart() : 0,
                             Selecting ? SelStart() + SelLength() : 0);
        if (Focused()) {
            const detail::TTextMeasurer Measure(Font()->Handle());
            const int32_t X = Field.left + FieldMargin + Measure.TextWidth(Text().c_str(), edit_.Caret());
            const RECT Caret{X, Y, X + 1, Y + Measure.TextHeight()};
            InvertRect(DC, &Caret);
        }
        return;
    }
    const int32_t Index = ItemIndex();
    RECT Item = Field;
    InflateRect(&Item, -FieldMargin, -FieldMargin);
    TOwnerDrawState State;
    // The field's item looks selected only while the box is focused and the list is closed; while
    // the list is dropped, the highlight is in the list.
    if (Focused() && !dropped_)
        State.Include(odSelected).Include(odFocused);
    if (Index >= 0) {
        detail::PrepareItemColours(C, *this, State);
        DrawItem(Index, Item, State);
        // Restores the canvas colours that PrepareItemColours changed.
        C.Font()->SetColor(Font()->Color());
        C.Brush()->SetColor(Color());
    } else if (State.Contains(odSelected)) {
        FillRect(DC, &Item, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if (State.Contains(odFocused))
        DrawFocusRect(DC, &Item);
}

void TCustomComboBox::Paint()
{
    const RECT Field = FieldRect();
    if (style_ == csSimple) {
        RECT Edge = Field;
        DrawEdge(Canvas()->Handle(), &Edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        // The clip keeps the text inside the sunken edge.
        IntersectClipRect(Canvas()->Handle(), Edge.left, Edge.top, Edge.right, Edge.bottom);
        PaintField(Edge);
        return;
    }
    RECT Button = ButtonRect();
    DrawFrameControl(Canvas()->Handle(), &Button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (dropped_ ? DFCS_PUSHED | DFCS_FLAT : 0) | (Enabled() ? 0 : DFCS_INACTIVE));
    // The clip stops long text at the button.
    IntersectClipRect(Canvas()->Handle(), Field.left, Field.top, Field.right, Field.bottom);
    PaintField(Field);
}

void TCustomComboBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    // While the list is dropped, the box asks for all keys, so Enter and Escape reach KeyDown
    // rather than the dialog.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0); return;
    // Losing the focus closes without choosing, then the base handler runs.
    case WM_KILLFOCUS: CloseUp(false); break;
    // Reports at least the box's width, which is the width a drop uses.
    case CB_GETDROPPEDWIDTH: Message.Result = std::max(droppedWidth_, Width()); return;
    case CB_SETDROPPEDWIDTH:
        // A negative width gets CB_ERR and leaves the stored width unchanged.
        if (int32_t(Message.WParam) < 0) {
            Message.Result = CB_ERR;
            return;
        }
        droppedWidth_ = int32_t(Message.WParam);
        Message.Result = std::max(droppedWidth_, Width());
        return;
    }
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        // Text set from code resets the edit state; text set by EditByUser is skipped, because
        // edit_ already holds it along with its caret.
        if (!userEditing_) {
            edit_.SetText(Text());
            Invalidate();
        }
        break;
    case WM_SETFOCUS:
        // On gaining the focus, all of the text is selected; both focus changes repaint the caret
        // and the focus look.
        if (HasEdit())
            edit_.Select(0, int32_t(Text().size()));
        [[fallthrough]];
    case WM_KILLFOCUS: Invalidate(); break;
    // The list follows the box's font.
    case CM_FONTCHANGED: list_->SetFont(Font()); break;
    }
}

const TMetaClass& TComboBox::StaticClass()
{
    // The published properties and events; TabStop's default of true matches the constructor's
    // SetTabStop(true).
    static const TMetaClass Class =
        TClassBuilder<TComboBox>("TComboBox", &TCustomComboBox::StaticClass())
            .Enum("Style", ComboBoxStyleType(), &TComboBox::Style, &TComboBox::SetStyle)
            .Default(csDropDown)
            .Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount)
            .Default(8)
            .Integer("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight)
            .Default(16)
            .Object("Items", &TComboBox::Items)
            .Integer("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength)
            .Default(0)
            .Boolean("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted)
            .Default(false)
            .Boolean("TabStop", &TComboBox::TabStop, &TComboBox::SetTabStop)
            .Default(true)
            .String("Text", &TComboBox::Text, &TComboBox::SetText)
            .Event("OnChange", static_cast<TNotifyEvent TComboBox::*>(&TComboBox::OnChange))
            .Event("OnDropDown", static_cast<TNotifyEvent TComboBox::*>(&TComboBox::OnDropDown))
            .Event("OnDrawItem", static_cast<TDrawItemEvent TComboBox::*>(&TComboBox::OnDrawItem))
            .Event("OnMeasureItem", static_cast<TMeasureItemEvent TComboBox::*>(&TComboBox::OnMeasureItem))
            .Build();
    return Class;
}
