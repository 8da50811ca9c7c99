/*
 * Implements the base control: shared hover tracking, the streamed property description, geometry
 * in parent coordinates and the message path. Perform wraps a message in a TMessage and calls
 * WndProc. WndProc sends mouse messages to HandleMouse, applies inherited font and colour, and
 * leaves the rest to DefaultHandler, which is empty here. HandleMouse first lets an automatic or
 * running drag take the message, then calls MouseDown, MouseUp, MouseMove and Click, and opens
 * popup menus. Setters return early when the value is unchanged; most then notify through Perform
 * with a CM_ message.
 */
#include "platform/classes/controls/Control.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/HintManager.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/Identifiers.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

// The single control under the mouse pointer, shared by every control in the process; null when
// there is none. Only detail::SetMouseControl changes it.
TControl* HoverControl = nullptr;

// Half-open test: the right and bottom edges lie outside, so for R = {0,0,10,10} the point X = 10
// is not inside.
bool Inside(const RECT& R, int32_t X, int32_t Y)
{
    return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom;
}

// A click hides the hint until the pointer reaches another control.
void CancelHint()
{
    if (Application)
        Application->Hints().Cancel();
}

// Each coordinate is a signed 16-bit half of lParam. The int16_t cast keeps negative values, such
// as points left of or above the client area while the mouse is captured; a low word of 0xFFFF
// gives X = -1.
int32_t MouseX(LPARAM L)
{
    return int16_t(LOWORD(DWORD(L)));
}
int32_t MouseY(LPARAM L)
{
    return int16_t(HIWORD(DWORD(L)));
}

} // namespace

namespace detail {

// A second call for the same control sends nothing. The pointer changes before the hint manager
// hears of it and before the leave and enter notices, so their handlers already see the new
// MouseControl().
void SetMouseControl(TControl* Control)
{
    if (Control == HoverControl)
        return;
    TControl* Left = HoverControl;
    HoverControl = Control;
    if (Application)
        Application->Hints().MouseControlChanged(Control);
    if (Left)
        Left->Perform(CM_MOUSELEAVE, 0, 0);
    if (Control)
        Control->Perform(CM_MOUSEENTER, 0, 0);
}

TControl* MouseControl()
{
    return HoverControl;
}

// Records the hover first, so the hint manager sees the new control when it receives the screen
// position.
void MouseHovers(TControl* Control, POINT Screen)
{
    SetMouseControl(Control);
    if (Application)
        Application->Hints().MouseMoved(Screen);
}

} // namespace detail

const TEnumType& AlignType()
{
    static const TEnumType Type("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
    return Type;
}

namespace {

constexpr TIdentEntry<TCursor> CursorNames[] = {
    {crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},         {crCross, "crCross"},
    {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},     {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},       {crNo, "crNo"},
    {crAppStart, "crAppStart"}, {crHelp, "crHelp"},         {crHandPoint, "crHandPoint"},
};

} // namespace

// Both lookups go through the CursorNames table, which also supplies the idents used when the
// Cursor property is streamed.
bool CursorToIdent(TCursor Cursor, std::string& Ident)
{
    return ValueToIdent<TCursor>(CursorNames, Cursor, Ident);
}

bool IdentToCursor(const std::string& Ident, TCursor& Cursor)
{
    return IdentToValue<TCursor>(CursorNames, Ident, Cursor);
}

const TEnumType& DragModeType()
{
    static const TEnumType Type("TDragMode", {"dmManual", "dmAutomatic"});
    return Type;
}

// Built once as a function-local static, chained to TComponent's description. Stored predicates
// write Font only when IsFontStored agrees, and ShowHint only when it is not inherited from the
// parent.
const TMetaClass& TControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TControl>("TControl", &TComponent::StaticClass())
                                        .Integer("Left", &TControl::Left, &TControl::SetLeft)
                                        .Integer("Top", &TControl::Top, &TControl::SetTop)
                                        .Integer("Width", &TControl::Width, &TControl::SetWidth)
                                        .Integer("Height", &TControl::Height, &TControl::SetHeight)
                                        .Enum("Align", AlignType(), &TControl::Align, &TControl::SetAlign)
                                        .Default(alNone)
                                        .Boolean("Visible", &TControl::Visible, &TControl::SetVisible)
                                        .Default(true)
                                        .Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled)
                                        .Default(true)
                                        .Integer("Color", &TControl::Color, &TControl::SetColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(clWindow)
                                        .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
                                        .Default(false)
                                        .Object("Font", &TControl::Font)
                                        .Stored(&TControl::IsFontStored)
                                        .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
                                        .Default(true)
                                        .Integer("Cursor", &TControl::Cursor, &TControl::SetCursor)
                                        .Idents(CursorToIdent, IdentToCursor)
                                        .Default(crDefault)
                                        .String("Hint", &TControl::Hint, &TControl::SetHint)
                                        .Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
                                        .Stored([](const TControl& C) { return !C.ParentShowHint(); })
                                        .Boolean("ParentShowHint", &TControl::ParentShowHint,
                                                 &TControl::SetParentShowHint)
                                        .Default(true)
                                        .Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext)
                                        .Default(0)
                                        .Enum("DragMode", DragModeType(), &TControl::DragMode, &TControl::SetDragMode)
                                        .Default(dmManual)
                                        .Integer("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
                                        .Default(crDrag)
                                        .Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
                                        .Event("OnClick", &TControl::OnClick)
                                        .Event("OnDblClick", &TControl::OnDblClick)
                                        .Event("OnMouseDown", &TControl::OnMouseDown)
                                        .Event("OnMouseUp", &TControl::OnMouseUp)
                                        .Event("OnMouseMove", &TControl::OnMouseMove)
                                        .Event("OnDragOver", &TControl::OnDragOver)
                                        .Event("OnDragDrop", &TControl::OnDragDrop)
                                        .Event("OnStartDrag", &TControl::OnStartDrag)
                                        .Event("OnEndDrag", &TControl::OnEndDrag)
                                        .Build();
    return Class;
}

// The font is owned through font_, so the captured this never outlives its control; every change
// of the font reaches FontChanged.
TControl::TControl(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>())
{
    font_->OnChange = [this](TObject*) { FontChanged(); };
}

// A direct font change ends inheritance from the parent. While WndProc copies the parent's font,
// takingParentFont_ is set, so that copy keeps parentFont_ true.
void TControl::FontChanged()
{
    if (!takingParentFont_)
        parentFont_ = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

// Turning inheritance on copies the parent's font at once, except during reading (csReading) or
// when there is no parent.
void TControl::SetParentFont(bool Value)
{
    if (Value == parentFont_)
        return;
    parentFont_ = Value;
    if (Value && parent_ && !ComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

// Clears the shared hover pointer and any drag record before unparenting, so neither keeps
// pointing at a destroyed control.
TControl::~TControl()
{
    if (HoverControl == this)
        detail::SetMouseControl(nullptr);
    detail::TDragOperation::Forget(*this);
    SetParent(nullptr);
}

// parent_ is not assigned here. The method only calls the old parent's RemoveControl and the new
// parent's InsertControl, after rejecting the control itself as parent.
void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == parent_)
        return;
    if (AParent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (parent_)
        parent_->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

// Invalidates the old area, stores the new bounds and invalidates again, so both the uncovered and
// the covered area repaint; the parent then realigns.
void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_)
        return;
    Invalidate();
    StoreBounds(ALeft, ATop, AWidth, AHeight);
    Invalidate();
    RequestAlign();
}

// Plain storage with no repaint and no realign; SetBounds adds those.
void TControl::StoreBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
}

RECT TControl::ClientRect() const
{
    return {0, 0, width_, height_};
}

// Adds the offset at each level and lets the parent map the result. Example: a control at left 10,
// top 0 maps its point (2,3) to the parent's (12,3); if the parent maps that to (112,53), that is
// the answer. A control with no parent treats its coordinates as screen coordinates.
POINT TControl::ClientToScreen(POINT P)
{
    if (!parent_)
        return P;
    return parent_->ClientToScreen({P.x + left_, P.y + top_});
}

// The inverse of ClientToScreen: subtracts the screen position of the client origin.
POINT TControl::ScreenToClient(POINT P)
{
    const POINT Origin = ClientToScreen({0, 0});
    return {P.x - Origin.x, P.y - Origin.y};
}

void TControl::SetAlign(TAlign Value)
{
    if (Value == align_)
        return;
    align_ = Value;
    RequestAlign();
}

// Realignment is skipped while loading (csLoading) and when there is no parent.
void TControl::RequestAlign()
{
    if (parent_ && !ComponentState().Contains(csLoading))
        parent_->Realign();
}

void TControl::Show()
{
    if (Parent())
        Parent()->ShowControl(this);
    SetVisible(true);
}

// The area is invalidated both while the old state holds and after the change. The VisibleChanged
// hook runs before CM_VISIBLECHANGED, which carries the new value in wParam.
void TControl::SetVisible(bool Value)
{
    if (Value == visible_)
        return;
    Invalidate();
    visible_ = Value;
    VisibleChanged();
    Perform(CM_VISIBLECHANGED, Value, 0);
    RequestAlign();
    Invalidate();
}

// Showing needs the control's own flag, a parent, and a parent that is showing; a control with no
// parent never shows.
bool TControl::Showing() const
{
    return visible_ && parent_ && parent_->Showing();
}

void TControl::SetEnabled(bool Value)
{
    if (Value == enabled_)
        return;
    enabled_ = Value;
    EnabledChanged();
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const std::string& Value)
{
    if (Value == text_)
        return;
    text_ = Value;
    TextChanged();
    Perform(CM_TEXTCHANGED, 0, 0);
}

// Unlike SetText, this appends even an empty tail, runs only the TextChanged hook and sends no
// CM_TEXTCHANGED.
void TControl::AppendToText(const std::string& Tail)
{
    text_ += Tail;
    TextChanged();
}

// An explicit colour ends inheritance of the parent's colour.
void TControl::SetColor(TColor Value)
{
    if (Value == color_)
        return;
    color_ = Value;
    parentColor_ = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

// Turning inheritance on takes the parent's colour at once, except during reading; Loaded catches
// up on that case.
void TControl::SetParentColor(bool Value)
{
    if (Value == parentColor_)
        return;
    parentColor_ = Value;
    if (parent_ && Value && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value)
{
    if (Value == cursor_)
        return;
    cursor_ = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

// Synchronous; Result starts at 0, so a message that no handler answers returns 0.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage Message{Msg, WParam, LParam, 0};
    WndProc(Message);
    return Message.Result;
}

void TControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: HandleMouse(Message); break;
    case WM_CANCELMODE: // a press with Alt, or another program took the input
        CancelHint();
        DefaultHandler(Message);
        break;
    // The flag is set around Assign so that the resulting FontChanged keeps parentFont_ true.
    case CM_PARENTFONTCHANGED:
        if (parentFont_ && parent_) {
            takingParentFont_ = true;
            font_->Assign(parent_->Font());
            takingParentFont_ = false;
        }
        break;
    case CM_PARENTCOLORCHANGED:
        if (parentColor_ && parent_) {
            SetColor(parent_->Color());
            // SetColor cleared parentColor_, so it is set back to keep inheriting.
            parentColor_ = true;
        }
        break;
    default: DefaultHandler(Message);
    }
}

// When inheriting, the parent's ShowHint answers, which may itself defer to its own parent;
// otherwise the control's own flag decides.
bool TControl::ShowHint() const
{
    return parentShowHint_ && parent_ ? parent_->ShowHint() : showHint_;
}

void TControl::SetShowHint(bool Value)
{
    showHint_ = Value;
    parentShowHint_ = false;
}

void TControl::HandleMouse(TMessage& Message)
{
    const int32_t X = MouseX(Message.LParam);
    const int32_t Y = MouseY(Message.LParam);
    TShiftState Shift = KeysToShiftState(Message.WParam);
    // A drag that starts or runs may take the message; then no mouse event fires.
    if (HandleDragMouse(Message))
        return;
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        detail::MouseHovers(this, ClientToScreen(POINT{X, Y}));
        MouseMove(Shift, X, Y);
        break;
    case WM_LBUTTONDOWN:
        CancelHint();
        // clicked_ marks a left press seen by this control. The double-click case does not set it,
        // so the release after a double click gives no Click.
        clicked_ = true;
        MouseDown(mbLeft, Shift, X, Y);
        break;
    case WM_RBUTTONDOWN:
        CancelHint();
        MouseDown(mbRight, Shift, X, Y);
        break;
    case WM_MBUTTONDOWN:
        CancelHint();
        MouseDown(mbMiddle, Shift, X, Y);
        break;
    case WM_LBUTTONDBLCLK:
        // DblClick fires before the MouseDown that carries ssDouble.
        DblClick();
        MouseDown(mbLeft, Shift.Include(ssDouble), X, Y);
        break;
    case WM_RBUTTONDBLCLK: MouseDown(mbRight, Shift.Include(ssDouble), X, Y); break;
    case WM_MBUTTONDBLCLK: MouseDown(mbMiddle, Shift.Include(ssDouble), X, Y); break;
    case WM_LBUTTONUP: {
        const bool WasClicked = clicked_;
        clicked_ = false;
        MouseUp(mbLeft, Shift, X, Y);
        // Click needs a press seen here, ClickEvents(), and a release inside the client area.
        // Example: a control 40 pixels wide, pressed at (5,5) and released at (50,5), gets MouseUp
        // but no Click.
        if (WasClicked && ClickEvents() && Inside(ClientRect(), X, Y))
            Click();
        break;
    }
    case WM_RBUTTONUP:
        MouseUp(mbRight, Shift, X, Y);
        // The popup menu opens after MouseUp has run.
        ShowPopupMenu(X, Y);
        break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, Shift, X, Y); break;
    }
}

// A left press under dmAutomatic with no drag running starts a drag and takes the press, so
// MouseDown is not called. While dragging, the drag operation's answer for moves and left releases
// decides whether the message is taken; the release also clears clicked_.
bool TControl::HandleDragMouse(const TMessage& Message)
{
    const bool Press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
    if (Press && dragMode_ == dmAutomatic && !detail::TDragOperation::Active()) {
        BeginDrag(false);
        return true;
    }
    if (!Dragging())
        return false;
    const POINT Screen = ClientToScreen(MousePoint(Message.LParam));
    if (Message.Msg == WM_MOUSEMOVE)
        return detail::TDragOperation::MouseMoved(Screen);
    if (Message.Msg == WM_LBUTTONUP) {
        clicked_ = false;
        return detail::TDragOperation::ButtonReleased(Screen);
    }
    return false;
}

void TControl::BeginDrag(bool Immediate, int32_t Threshold)
{
    detail::TDragOperation::Begin(*this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop)
{
    if (Dragging())
        detail::TDragOperation::End(Drop);
}

void TControl::DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept)
{
    // Accept starts as whether a handler is assigned, so without OnDragOver a drop is refused.
    Accept = bool(OnDragOver);
    if (OnDragOver)
        OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int32_t X, int32_t Y)
{
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject)
{
    if (OnStartDrag)
        OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int32_t X, int32_t Y)
{
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y);
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    popupMenu_ = Value;
    // The free notice lets Notification clear popupMenu_ when the menu is destroyed.
    if (Value)
        Value->FreeNotification(this);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Applies ParentColor now, since SetParentColor skipped it during reading.
    Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupMenu_)
        popupMenu_ = nullptr;
}

void TControl::ShowPopupMenu(int32_t X, int32_t Y)
{
    // Walks from this control up through its parents. The nearest menu wins even when its
    // AutoPopup is off, in which case no menu opens. The menu is placed using this control's
    // coordinates and names this control as the popup component.
    for (TControl* Control = this; Control; Control = Control->parent_) {
        TPopupMenu* Menu = Control->popupMenu_;
        if (!Menu)
            continue;
        if (Menu->AutoPopup()) {
            const POINT Screen = ClientToScreen(POINT{X, Y});
            Menu->SetPopupComponent(this);
            Menu->Popup(Screen.x, Screen.y);
        }
        return;
    }
}

void TControl::DefaultHandler(TMessage&)
{
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

// Marks this control's bounds in the parent's window for repaint, erasing the background unless
// csOpaque. Nothing happens when the parent has no window handle.
void TControl::Invalidate()
{
    if (!parent_ || !parent_->HandleAllocated())
        return;
    const RECT R = BoundsRect();
    InvalidateRect(parent_->Handle(), &R, !controlStyle_.Contains(csOpaque));
}

TComponent* TControl::GetParentComponent() const
{
    return parent_;
}

void TControl::SetParentComponent(TComponent* Value)
{
    // Null unparents; any other component that is not a windowed control throws.
    auto* Parent = dynamic_cast<TWinControl*>(Value);
    if (Value && !Parent)
        throw EInvalidOperation("A control's parent must be a windowed control");
    SetParent(Parent);
}
