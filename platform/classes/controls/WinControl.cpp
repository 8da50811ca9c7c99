/*
 * Implements windowed controls, each backed by an OS window made lazily through Handle or
 * HandleNeeded. A map from HWND to control lets the shared WindowProcedure deliver each message to
 * the control's WndProc; the global Creating binds a window to its control on its first message.
 * Children are kept in controls_, whose order is the z-order used for painting and mouse hit
 * tests, and windowed children are also kept in tabList_, the tab order. Mouse messages are routed
 * to non-windowed children, with capture held while a button is down. Key messages pass through
 * the form's KeyPreview and then the control's own handlers. Creating a window goes on to create
 * its windowed children's windows.
 */
#include "platform/classes/controls/WinControl.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/GraphicControl.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/controls/WindowClasses.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/rtl/EraseFromBack.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/user/Cursors.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Window thread only, as windows are.
std::unordered_map<HWND, TWinControl*>& ControlWindows()
{
    // A function-local static, so the map exists before its first use whatever the order of static
    // initialisation.
    static std::unordered_map<HWND, TWinControl*> Map;
    return Map;
}

// The control whose window is being made: its first message binds them.
TWinControl* Creating = nullptr;

bool IsButtonDown(UINT Msg)
{
    // Double clicks count as presses, so they too fix the mouse target and take the capture.
    return Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN || Msg == WM_LBUTTONDBLCLK ||
        Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK;
}

bool IsButtonUp(UINT Msg)
{
    return Msg == WM_LBUTTONUP || Msg == WM_RBUTTONUP || Msg == WM_MBUTTONUP;
}

bool IsMouseMessage(UINT Msg)
{
    return Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST;
}

LPARAM MakePoint(int32_t X, int32_t Y)
{
    // Each coordinate is cut to a signed 16 bits, as lParam holds it. For example, X = -3 is
    // packed as 0xFFFD.
    return MAKELPARAM(WORD(int16_t(X)), WORD(int16_t(Y)));
}

} // namespace

TWinControl* FindControl(HWND Window)
{
    // Returns null for a window not yet bound, including one whose first message has not arrived.
    auto Found = ControlWindows().find(Window);
    return Found == ControlWindows().end() ? nullptr : Found->second;
}

const TMetaClass& TWinControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TWinControl>("TWinControl", &TControl::StaticClass())
                                        .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
                                        .Default(false)
                                        .Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
                                        .Stored(false)
                                        .Event("OnKeyDown", &TWinControl::OnKeyDown)
                                        .Event("OnKeyPress", &TWinControl::OnKeyPress)
                                        .Event("OnKeyUp", &TWinControl::OnKeyUp)
                                        .Event("OnEnter", &TWinControl::OnEnter)
                                        .Event("OnExit", &TWinControl::OnExit)
                                        .Build();
    return Class;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
}

TWinControl::~TWinControl()
{
    // The parent's tab order lets go while this is still a windowed
    // control: the removal that ~TControl makes no longer sees one.
    if (Parent())
        EraseFromBack(Parent()->tabList_, this);
    // Each child is removed before it is deleted, so its window is destroyed and its parent link
    // cleared first. This control's own window goes last.
    while (!controls_.empty()) {
        TControl* Child = controls_.back();
        RemoveControl(Child);
        delete Child;
    }
    DestroyHandle();
}

void TWinControl::InsertControl(TControl* AControl)
{
    // Later entries lie on top: ControlAtPos searches from the back, and BringToFront moves a
    // control to the back.
    controls_.push_back(AControl);
    AControl->parent_ = this;
    if (auto* Windowed = dynamic_cast<TWinControl*>(AControl)) {
        // The tab order starts as the insertion order. If this control already has a window, the
        // child's window is made at once.
        tabList_.push_back(Windowed);
        if (HandleAllocated())
            Windowed->HandleNeeded();
    }
    // Sends the parent-colour and parent-font notices so the child can take on this control's
    // colour and font.
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    Realign();
    AControl->Invalidate();
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    for (TControl* Control : controls_)
        if (Control->Owner() == Root)
            Proc(Control);
    TControl::GetChildren(Proc, Root);
}

void TWinControl::RemoveControl(TControl* AControl)
{
    // Invalidated while still parented, so its area is repainted. mouseTarget_ is cleared so
    // routed mouse input can't reach a removed control.
    AControl->Invalidate();
    if (mouseTarget_ == AControl)
        mouseTarget_ = nullptr;
    if (auto* Windowed = dynamic_cast<TWinControl*>(AControl)) {
        EraseFromBack(tabList_, Windowed);
        Windowed->DestroyHandle();
    }
    EraseFromBack(controls_, AControl);
    AControl->parent_ = nullptr;
    Realign();
}

TControl* TWinControl::ControlAtPos(POINT P) const
{
    // Searches topmost first. Windowed children are skipped because their own windows receive
    // their mouse input. Invisible ones are skipped too.
    for (auto It = controls_.rbegin(); It != controls_.rend(); ++It) {
        TControl* Child = *It;
        if (dynamic_cast<TWinControl*>(Child) || !Child->Visible())
            continue;
        const RECT R = Child->BoundsRect();
        // The right and bottom edges are excluded.
        if (P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom)
            return Child;
    }
    return nullptr;
}

// Finds a visible but disabled windowed child under the point. RouteMouse uses it to give that
// child its hints.
TWinControl* TWinControl::DisabledWindowAt(POINT P) const
{
    for (auto It = controls_.rbegin(); It != controls_.rend(); ++It) {
        auto* Child = dynamic_cast<TWinControl*>(*It);
        const RECT R = Child ? Child->BoundsRect() : RECT{};
        if (Child && Child->Visible() && !Child->Enabled() && P.x >= R.left && P.x < R.right && P.y >= R.top &&
            P.y < R.bottom)
            return Child;
    }
    return nullptr;
}

void TWinControl::BringToFront()
{
    TWinControl* Container = Parent();
    if (!Container)
        return;
    // The end of controls_ is the top for painting and hit tests. HWND_TOP raises the window to
    // match.
    std::erase(Container->controls_, this);
    Container->controls_.push_back(this);
    if (handle_)
        SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

HWND TWinControl::PrecedingWindow(const TWinControl* Child) const
{
    auto It = std::find(controls_.begin(), controls_.end(), Child);
    // Returns the first later sibling that has a window. Inserting a window after it places the
    // new one beneath it, so the windows' z-order follows controls_. Without such a sibling it
    // returns HWND_TOP.
    for (It = It == controls_.end() ? It : std::next(It); It != controls_.end(); ++It)
        if (auto* Later = dynamic_cast<TWinControl*>(*It); Later && Later->handle_)
            return Later->handle_;
    return HWND_TOP;
}

void TWinControl::Broadcast(TMessage& Message)
{
    // Goes by index, and the first child that sets a nonzero Result claims the message and ends
    // the broadcast.
    for (std::size_t I = 0; I < controls_.size(); ++I) {
        controls_[I]->WndProc(Message);
        if (Message.Result != 0)
            return;
    }
}

HWND TWinControl::Handle()
{
    if (!handle_)
        CreateWnd();
    return handle_;
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    // Throws for a control without a parent.
    if (!Parent())
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    Params.Caption = Text();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (Visible())
        Params.Style |= WS_VISIBLE;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    if (TabStop())
        Params.Style |= WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    // Parent()->Handle() can create the parent's window first. That creation makes the parent's
    // windowed children, this one among them, which is why CreateWnd checks handle_ again.
    Params.WndParent = Parent()->Handle();
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd()
{
    TCreateParams Params;
    CreateParams(Params);
    if (handle_)
        return; // the parent's window, made just now, made this one too
    // The window class is registered on first use, with WindowProcedure as its window procedure.
    detail::EnsureWindowClass(Params.WinClassName, &TWinControl::WindowProcedure, Params.WindowClassStyle,
                              Params.WindowClassIcon);
    // Messages sent during CreateWindowExA arrive before it returns. The first one binds this
    // control to the new HWND through Creating.
    Creating = this;
    const HWND Window = CreateWindowExA(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(),
                                        Params.Style, Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent,
                                        Params.Menu, 0, nullptr);
    Creating = nullptr;
    // Creating is already cleared when this throws, so a failure leaves no pending binding.
    if (!Window)
        throw EInvalidOperation("Error creating window of " + ClassName());
    // Places the window in the z-order of its siblings.
    if (Parent())
        SetWindowPos(Window, Parent()->PrecedingWindow(this), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Reads the bounds back from the window, since Windows may have changed the size it was asked
    // for.
    UpdateBoundsFromWindow();
    // Children's windows are made after this one's, in tab order.
    for (TWinControl* Child : tabList_)
        Child->HandleNeeded();
}

void TWinControl::DestroyHandle()
{
    // DestroyWindow sends WM_NCDESTROY, and WindowProcedure then detaches the handle. handle_ is
    // cleared there, not here.
    if (handle_)
        DestroyWindow(handle_);
}

void TWinControl::RecreateWnd()
{
    // Does nothing while loading or without a window. The new window is made straight away.
    if (!handle_ || ComponentState().Contains(csLoading))
        return;
    DestroyHandle();
    HandleNeeded();
}

void TWinControl::AttachHandle(HWND Window)
{
    handle_ = Window;
    ControlWindows()[Window] = this;
}

void TWinControl::DetachHandle()
{
    ControlWindows().erase(handle_);
    handle_ = 0;
}

LRESULT TWinControl::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TWinControl* Control = FindControl(hwnd);
    // A message for an unknown window, while a control is being created, must be that control's
    // first one, so the window is bound to it.
    if (!Control && Creating) {
        Control = Creating;
        Creating = nullptr;
        Control->AttachHandle(hwnd);
    }
    if (!Control)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    TMessage Message{message, wParam, lParam, 0};
    try {
        Control->WndProc(Message);
    } catch (...) {
        if (!Application)
            throw;
        Application->HandleException(Control);
    }
    // Unbinds after the last message, and only if the window is still mapped to this same control.
    if (message == WM_NCDESTROY && FindControl(hwnd) == Control)
        Control->DetachHandle();
    return Message.Result;
}

void TWinControl::SetParent(TWinControl* AParent)
{
    // Changing the parent destroys the window, because it lives inside the old parent's window. A
    // new one is made when needed.
    if (AParent != Parent())
        DestroyHandle();
    TControl::SetParent(AParent);
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height())
        return;
    // With a window, the bounds change goes through SetWindowPos. The WM_SIZE and WM_MOVE that
    // follow store the new bounds through UpdateBoundsFromWindow. A minimized window stores them
    // directly instead.
    if (handle_ && !IsIconic(handle_)) {
        SetWindowPos(handle_, 0, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    const bool Resized = AWidth != Width() || AHeight != Height();
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Realigns only when the size changed.
    if (Resized)
        Realign();
}

void TWinControl::UpdateBoundsFromWindow()
{
    if (!handle_ || IsIconic(handle_))
        return;
    RECT R;
    GetWindowRect(handle_, &R);
    // A child window's screen rectangle is mapped into its parent's client coordinates. Top-level
    // windows keep screen coordinates.
    if (GetWindowLongA(handle_, GWL_STYLE) & LONG(WS_CHILD))
        MapWindowPoints(0, GetParent(handle_), reinterpret_cast<POINT*>(&R), 2);
    const int32_t W = R.right - R.left;
    const int32_t H = R.bottom - R.top;
    if (R.left == Left() && R.top == Top() && W == Width() && H == Height())
        return;
    const bool Resized = W != Width() || H != Height();
    StoreBounds(R.left, R.top, W, H);
    // Realign and Resize run only on a size change, but RequestAlign runs on any move or resize.
    if (Resized) {
        Realign();
        Resize();
    }
    RequestAlign();
}

RECT TWinControl::ClientRect() const
{
    // Without a window, it uses TControl's rectangle.
    if (!handle_)
        return TControl::ClientRect();
    RECT R;
    GetClientRect(handle_, &R);
    return R;
}

// Handle() creates the window if it is missing.
POINT TWinControl::ClientToScreen(POINT P)
{
    ::ClientToScreen(Handle(), &P);
    return P;
}

bool TWinControl::Showing() const
{
    // True only when this control and every parent are visible and the top window is shown.
    if (!Visible())
        return false;
    if (Parent())
        return Parent()->Showing();
    return handle_ && IsWindowVisible(handle_);
}

void TWinControl::Invalidate()
{
    if (handle_)
        InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Realign()
{
    // The aligning_ counter stops re-entry when SetBoundsRect leads back here. Loading is skipped,
    // and Loaded realigns afterwards.
    if (aligning_ || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return;
    std::vector<TControl*> Aligned;
    std::vector<TAlignItem> Items;
    for (TControl* Child : controls_)
        if (Child->Visible() && Child->Align() != alNone) {
            Aligned.push_back(Child);
            // Items runs parallel to Aligned. ArrangeAligned writes the new bounds into Items, and
            // they are copied back by index.
            Items.push_back({Child->Align(), Child->BoundsRect()});
        }
    if (Items.empty())
        return;
    ++aligning_;
    RECT Client = ClientRect();
    // AdjustClientRect lets the area be shrunk before the children are laid out.
    AdjustClientRect(Client);
    ArrangeAligned(Items, Client);
    for (std::size_t I = 0; I < Aligned.size(); ++I)
        Aligned[I]->SetBoundsRect(Items[I].Bounds);
    --aligning_;
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Applies the tab order held back during loading. A value of -1 means none was given.
    if (loadedTabOrder_ >= 0)
        SetTabOrder(loadedTabOrder_);
    loadedTabOrder_ = -1;
    Realign();
}

int32_t TWinControl::TabOrder() const
{
    // Without a parent, returns the held-back value.
    if (!Parent())
        return loadedTabOrder_;
    const auto& List = Parent()->tabList_;
    return int32_t(std::find(List.begin(), List.end(), this) - List.begin());
}

void TWinControl::SetTabOrder(int32_t Value)
{
    if (ComponentState().Contains(csLoading) || !Parent()) {
        loadedTabOrder_ = Value;
        return;
    }
    auto& List = Parent()->tabList_;
    std::erase(List, this);
    // A negative or out-of-range value puts the control last. For example, with 3 other entries, 7
    // becomes 3.
    const auto Place = Value < 0 || std::size_t(Value) >= List.size() ? List.size() : std::size_t(Value);
    List.insert(List.begin() + std::ptrdiff_t(Place), this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const
{
    // Depth first: each child is followed by all of its own descendants.
    for (TWinControl* Child : tabList_) {
        List.push_back(Child);
        Child->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const
{
    std::vector<TWinControl*> List;
    GetTabOrderList(List);
    if (List.empty())
        return nullptr;
    const auto Count = std::ptrdiff_t(List.size());
    std::ptrdiff_t Index = std::find(List.begin(), List.end(), CurControl) - List.begin();
    // When CurControl is not in the list, the start is set so that the first step lands on the
    // first entry going forward and on the last going back. For example, with Count 4 forward,
    // Index 3 wraps to 0.
    if (Index == Count)
        Index = GoForward ? Count - 1 : 0;
    // At most Count steps, so CurControl itself is tried last. The result is null when no entry
    // qualifies.
    for (std::ptrdiff_t Step = 0; Step < Count; ++Step) {
        Index = GoForward ? (Index + 1) % Count : (Index + Count - 1) % Count;
        TWinControl* Candidate = List[std::size_t(Index)];
        if ((!CheckTabStop || Candidate->TabStop()) && (!CheckParent || Candidate->Parent() == this) &&
            Candidate->CanFocus())
            return Candidate;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    if (TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop, false))
        Next->SetFocus();
}

bool TWinControl::CanFocus() const
{
    // A control with no parent form cannot take the focus. Every control up the parent chain must
    // be visible and enabled.
    const TCustomForm* Form = GetParentForm(this);
    if (!Form)
        return false;
    for (const TControl* Control = this; Control; Control = Control->Parent())
        if (!Control->Visible() || !Control->Enabled())
            return false;
    return true;
}

void TWinControl::ShowControl(TControl*)
{
    if (Parent())
        Parent()->ShowControl(this);
}

bool TWinControl::Focused() const
{
    return handle_ && GetFocus() == handle_;
}

void TWinControl::SetFocus()
{
    // Inside a form, the focus goes through the form's FocusControl; otherwise the window is
    // focused directly.
    if (TCustomForm* Form = GetParentForm(this))
        Form->FocusControl(this);
    else
        ::SetFocus(Handle());
}

void TWinControl::VisibleChanged()
{
    UpdateShowing();
}

void TWinControl::UpdateShowing()
{
    if (handle_)
        ShowWindow(handle_, Visible() ? SW_SHOW : SW_HIDE);
}

void TWinControl::EnabledChanged()
{
    if (handle_)
        EnableWindow(handle_, Enabled());
}

void TWinControl::TextChanged()
{
    if (handle_)
        SetWindowTextA(handle_, Text().c_str());
}

void TWinControl::WndProc(TMessage& Message)
{
    // Every mouse message is routed and never reaches the switch.
    if (IsMouseMessage(Message.Msg)) {
        RouteMouse(Message);
        return;
    }
    switch (Message.Msg) {
    case CN_KEYDOWN:
        // A result of 1 reports that the key was taken as a menu shortcut or a dialog key.
        Message.Result = IsMenuKey(WORD(Message.WParam)) || DialogKey(WORD(Message.WParam)) ? 1 : 0;
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: HandleKeyMessage(Message); return;
    case WM_PAINT:
        // A WM_PAINT whose WParam holds a DC paints into that DC without BeginPaint.
        if (Message.WParam)
            PaintInto(HDC(Message.WParam));
        else
            PaintHandler();
        return;
    case WM_SYSCHAR:
        // Alt and a character: the accelerator of a control on the form.
        if (TCustomForm* Form = GetParentForm(this);
            Form && Form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam))
            return;
        DefaultHandler(Message);
        return;
    case WM_ERASEBKGND:
        EraseBackground(HDC(Message.WParam));
        // A nonzero result tells Windows the background has been erased.
        Message.Result = 1;
        return;
    case WM_SETFOCUS:
        DefaultHandler(Message);
        // The form is told of the focus change unless the form itself took the focus.
        if (TCustomForm* Form = GetParentForm(this); Form && Form != this)
            Form->FocusChanged(this);
        DoEnter();
        return;
    case WM_KILLFOCUS:
        DefaultHandler(Message);
        DoExit();
        return;
    case WM_SIZE:
    case WM_MOVE:
        DefaultHandler(Message);
        // Brings the stored bounds into line with the window after Windows has moved or sized it.
        UpdateBoundsFromWindow();
        return;
    case WM_MOUSELEAVE:
        // Clears the hover control when the mouse leaves this window, if it was this control or
        // one of its children.
        if (TControl* Hover = detail::MouseControl(); Hover == this || (Hover && Hover->Parent() == this))
            detail::SetMouseControl(nullptr);
        DefaultHandler(Message);
        return;
    case WM_SETCURSOR:
        if (ShowCursor(Message))
            return;
        DefaultHandler(Message);
        return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR: Broadcast(Message); return;
    case CM_COLORCHANGED: NotifyChildren(CM_PARENTCOLORCHANGED); return;
    case CM_FONTCHANGED: NotifyChildren(CM_PARENTFONTCHANGED); return;
    default: TControl::WndProc(Message);
    }
}

void TWinControl::PaintHandler()
{
    PAINTSTRUCT Paint;
    const HDC DC = BeginPaint(handle_, &Paint);
    // The window draws itself first, then the graphic children that meet the update area draw over
    // it.
    PaintWindow(DC);
    PaintControls(DC, Paint.rcPaint);
    EndPaint(handle_, &Paint);
}

void TWinControl::PaintInto(HDC DC)
{
    PaintWindow(DC);
    PaintControls(DC, ClientRect());
}

void TWinControl::PaintControls(HDC DC, const RECT& Area)
{
    for (TControl* Control : controls_) {
        auto* Graphic = dynamic_cast<TGraphicControl*>(Control);
        const RECT Bounds = Control->BoundsRect();
        RECT Common;
        // Only non-windowed graphic children are painted, in controls_ order, so later ones cover
        // earlier ones.
        if (Graphic && Graphic->Visible() && IntersectRect(&Common, &Bounds, &Area))
            Graphic->PaintIn(DC);
    }
}

void TWinControl::EraseBackground(HDC DC)
{
    // A brush is made and deleted for each erase.
    const HBRUSH Brush = CreateSolidBrush(ColorToRGB(Color()));
    const RECT Client = ClientRect();
    FillRect(DC, &Client, Brush);
    DeleteObject(Brush);
}

bool TWinControl::ShowCursor(TMessage& Message)
{
    constexpr WORD HTCLIENT = 1;
    // Only the client area gets a custom cursor.
    if (LOWORD(DWORD(Message.LParam)) != HTCLIENT || !Screen)
        return false;
    // The Screen cursor overrides everything. Otherwise the hovered child's cursor is used when it
    // is a child of this control, else this control's own. crDefault leaves the choice to
    // DefWindowProcA.
    TCursor Cursor = Screen->Cursor();
    if (Cursor == crDefault) {
        TControl* Hover = detail::MouseControl();
        Cursor = Hover && Hover->Parent() == this ? Hover->Cursor() : this->Cursor();
    }
    if (Cursor == crDefault)
        return false;
    ::SetCursor(Screen->Cursors(Cursor));
    Message.Result = 1;
    return true;
}

void TWinControl::NotifyChildren(UINT Msg)
{
    for (std::size_t I = 0; I < controls_.size(); ++I)
        controls_[I]->Perform(Msg, 0, 0);
}

void TWinControl::RouteMouse(TMessage& Message)
{
    // Reads the coordinates as signed 16-bit values, so captured moves outside the window stay
    // negative. For example, 0xFFFB becomes -5.
    const POINT P{int16_t(LOWORD(DWORD(Message.LParam))), int16_t(HIWORD(DWORD(Message.LParam)))};
    // While a button is held, the control pressed keeps getting the messages even when the mouse
    // leaves its bounds.
    TControl* Target = mouseTarget_ ? mouseTarget_ : ControlAtPos(P);
    if (IsButtonDown(Message.Msg)) {
        mouseTarget_ = Target;
        // The capture keeps moves and the release coming to this window when the mouse leaves it.
        if (handle_)
            SetCapture(handle_);
    } else if (IsButtonUp(Message.Msg)) {
        mouseTarget_ = nullptr;
        if (handle_ && GetCapture() == handle_)
            ReleaseCapture();
    }
    if (!Target && Message.Msg == WM_MOUSEMOVE)
        Target = DisabledWindowAt(P);
    if (!Target) {
        // With no child under the mouse, this control handles the message itself.
        TControl::WndProc(Message);
        return;
    }
    if (!Target->Enabled()) {
        // A disabled control hears the mouse come and go and shows its
        // hint, nothing else.
        if (Message.Msg == WM_MOUSEMOVE)
            detail::MouseHovers(Target, ClientToScreen(P));
        return;
    }
    // Rebases the point onto the child's origin. For example, P (50,30) with a child at (40,10)
    // gives (10,20).
    TMessage Forwarded{Message.Msg, Message.WParam, MakePoint(P.x - Target->Left(), P.y - Target->Top()), 0};
    Target->WndProc(Forwarded);
    Message.Result = Forwarded.Result;
}

bool TWinControl::IsMenuKey(WORD Key)
{
    // Checks in order: the menu key check, the popup menus of this control and its parents, then
    // the form's shortcuts.
    if (detail::MenuKeyDown(Key))
        return true;
    const TShiftState Shift = KeyboardShiftState();
    for (TControl* Control = this; Control; Control = Control->Parent())
        if (Control->PopupMenu() && Control->PopupMenu()->IsShortCut(Key, Shift))
            return true;
    TCustomForm* Form = GetParentForm(this);
    return Form && Form->IsShortCut(Key, Shift);
}

bool TWinControl::DialogKey(WORD Key)
{
    LRESULT Mask = 0;
    // A control whose WM_GETDLGCODE answer includes the matching mask keeps the key for itself.
    // Other keys are never dialog keys.
    if (Key == VK_TAB)
        Mask = DLGC_WANTTAB;
    else if (Key >= VK_LEFT && Key <= VK_DOWN)
        Mask = DLGC_WANTARROWS;
    else if (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_CANCEL)
        Mask = DLGC_WANTALLKEYS;
    if (Mask == 0 || (Perform(WM_GETDLGCODE, 0, 0) & Mask))
        return false;
    TCustomForm* Form = GetParentForm(this);
    return Form && Form->Perform(CM_DIALOGKEY, Key, 0) != 0;
}

bool TWinControl::DialogChar(char Char)
{
    // Control characters below space are never dialog characters, and a control that wants
    // characters keeps them.
    if (uint8_t(Char) < ' ' || (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS))
        return false;
    TCustomForm* Form = GetParentForm(this);
    return Form && Form->Perform(CM_DIALOGCHAR, WPARAM(uint8_t(Char)), 0) != 0;
}

void TWinControl::HandleKeyMessage(TMessage& Message)
{
    bool Handled = false;
    WORD Key = WORD(Message.WParam);
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: Handled = DoKeyDown(Key, KeyboardShiftState()); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: Handled = DoKeyUp(Key, KeyboardShiftState()); break;
    case WM_CHAR: {
        char Char = char(Message.WParam);
        // DialogChar is tried only when KeyPress leaves the character. A handler may change the
        // character, and it is written back to WParam so DefaultHandler sees the new one.
        Handled = DoKeyPress(Char) || DialogChar(Char);
        Message.WParam = WPARAM(uint8_t(Char));
        break;
    }
    }
    if (!Handled)
        DefaultHandler(Message);
}

bool TWinControl::DoKeyDown(WORD& Key, TShiftState Shift)
{
    TCustomForm* Form = GetParentForm(this);
    // With KeyPreview, the form sees the key first, and if it handles the key the control never
    // does.
    if (Form && Form != this && Form->KeyPreview() && static_cast<TWinControl*>(Form)->DoKeyDown(Key, Shift))
        return true;
    KeyDown(Key, Shift);
    // A handler marks a key as handled by setting it to 0.
    return Key == 0;
}

bool TWinControl::DoKeyUp(WORD& Key, TShiftState Shift)
{
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form != this && Form->KeyPreview() && static_cast<TWinControl*>(Form)->DoKeyUp(Key, Shift))
        return true;
    KeyUp(Key, Shift);
    return Key == 0;
}

bool TWinControl::DoKeyPress(char& Key)
{
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form != this && Form->KeyPreview() && static_cast<TWinControl*>(Form)->DoKeyPress(Key))
        return true;
    KeyPress(Key);
    return Key == 0;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    // Messages from CM_BASE upward are never passed to DefWindowProcA, and without a window
    // nothing is done.
    if (handle_ && Message.Msg < CM_BASE)
        Message.Result = DefWindowProcA(handle_, Message.Msg, Message.WParam, Message.LParam);
}
