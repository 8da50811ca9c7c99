/*
 * Implements forms, both top-level windows and forms placed inside a parent. It publishes their
 * properties for streaming, builds window styles from border style and icons, scales the form to
 * the screen's pixels per inch after loading, and handles showing, modal runs, closing, activation
 * and dialog keys. A form joins Screen when created and leaves Screen and Application when
 * destroyed, running OnDestroy once. ShowModal disables the program's other windows and pumps
 * messages until one of three things happens: a modal result is set and CloseModal accepts it, the
 * application terminates, or a modal script reports the form stuck. Release defers deletion by
 * posting CM_RELEASE.
 */
#include "platform/classes/controls/Form.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/ModalScript.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/FormResources.h"
#include "platform/rtl/Rounding.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/Help.h"
#include "platform/win/user/Icons.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MenuBar.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/NonClientArea.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

const TEnumType& FormBorderStyleType()
{
    static const TEnumType Type("TFormBorderStyle",
                                {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    return Type;
}

const TEnumType& BorderIconType()
{
    static const TEnumType Type("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    return Type;
}

const TEnumType& PositionType()
{
    static const TEnumType Type("TPosition",
                                {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"});
    return Type;
}

const TEnumType& WindowStateType()
{
    static const TEnumType Type("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
    return Type;
}

const TEnumType& FormStyleType()
{
    static const TEnumType Type("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    return Type;
}

bool Has(TBorderIcons Icons, TBorderIcon Icon)
{
    return Icons & BorderIconBit(Icon);
}

// bsNone returns before any icon is added, so a borderless popup never gets a system menu.
// Minimize and maximize boxes come only with bsSingle and bsSizeable. The help button needs
// bsDialog, or neither box requested: biSystemMenu plus biHelp on bsSingle gives
// WS_EX_CONTEXTHELP, but adding biMinimize removes it.
void BorderStyles(TFormBorderStyle Border, TBorderIcons Icons, DWORD& Style, DWORD& ExStyle)
{
    switch (Border) {
    case bsNone: Style |= WS_POPUP; return;
    case bsSingle: Style |= WS_CAPTION; break;
    case bsSizeable: Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
        Style |= WS_POPUP | WS_CAPTION;
        ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    case bsToolWindow:
        Style |= WS_CAPTION;
        ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        Style |= WS_CAPTION | WS_THICKFRAME;
        ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    if (Has(Icons, biSystemMenu))
        Style |= WS_SYSMENU;
    const bool MinMax = Border == bsSingle || Border == bsSizeable;
    if (MinMax && Has(Icons, biMinimize))
        Style |= WS_MINIMIZEBOX;
    if (MinMax && Has(Icons, biMaximize))
        Style |= WS_MAXIMIZEBOX;
    if (Has(Icons, biHelp) && (Border == bsDialog || (!Has(Icons, biMinimize) && !Has(Icons, biMaximize))))
        ExStyle |= WS_EX_CONTEXTHELP;
}

// Multiplies in 64 bits and rounds by adding D/2 before dividing. Value 75 with M 120 and D 96
// gives (9000+48)/96 = 94.
int32_t Scale(int32_t Value, int32_t M, int32_t D)
{
    return int32_t((int64_t(Value) * M + D / 2) / D);
}

// A font of its own scales with the bounds; one taken from the parent
// follows the parent's.
void ScaleFont(TControl& Control, int32_t M, int32_t D)
{
    if (!Control.ParentFont())
        Control.Font()->SetHeight(MulDiv(Control.Font()->Height(), M, D));
}

// Every control's position and size scale from its parent's origin, and windowed controls recurse
// into their children, so nested layouts keep their proportions.
void ScaleControl(TControl& Control, int32_t M, int32_t D)
{
    ScaleFont(Control, M, D);
    Control.SetBounds(Scale(Control.Left(), M, D), Scale(Control.Top(), M, D), Scale(Control.Width(), M, D),
                      Scale(Control.Height(), M, D));
    if (auto* Windowed = dynamic_cast<TWinControl*>(&Control))
        for (int32_t I = 0; I < Windowed->ControlCount(); ++I)
            ScaleControl(*Windowed->Controls(I), M, D);
}

// The program's other visible, enabled top-level windows (forms or not),
// disabled while a modal form shows and enabled again in the same order.
class TDisabledWindows {
public:
    explicit TDisabledWindows(HWND Modal)
    {
        // GetWindowThreadProcessId returns the creating thread's id, so only windows of the modal
        // form's thread are picked.
        const DWORD Program = GetWindowThreadProcessId(Modal, nullptr);
        EnumWindows(
            [&](HWND Window, LPARAM) {
                if (Window != Modal && GetWindowThreadProcessId(Window, nullptr) == Program &&
                    IsWindowVisible(Window) && IsWindowEnabled(Window))
                    windows_.push_back(Window);
                return TRUE;
            },
            0);
        for (HWND Window : windows_)
            EnableWindow(Window, FALSE);
    }
    ~TDisabledWindows()
    {
        // A window destroyed while the modal form ran fails IsWindow and is skipped.
        for (HWND Window : windows_)
            if (IsWindow(Window))
                EnableWindow(Window, TRUE);
    }
    TDisabledWindows(const TDisabledWindows&) = delete;
    TDisabledWindows& operator=(const TDisabledWindows&) = delete;

private:
    std::vector<HWND> windows_;
};

} // namespace

// The form properties are published here already, so that form classes
// deriving from either class read them.
const TMetaClass& TCustomForm::StaticClass()
{
    // Width and Height are not stored. ClientWidth and ClientHeight carry the size instead, so a
    // saved form keeps its client area whatever its border and menu.
    static const TMetaClass Class =
        TClassBuilder<TCustomForm>("TCustomForm", &TWinControl::StaticClass())
            .Integer("Width", &TCustomForm::Width, &TCustomForm::SetWidth)
            .Stored(false)
            .Integer("Height", &TCustomForm::Height, &TCustomForm::SetHeight)
            .Stored(false)
            .Integer("Color", &TCustomForm::Color, &TCustomForm::SetColor)
            .Idents(ColorToIdent, IdentToColor)
            .Default(clBtnFace)
            .String("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption)
            .Integer("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
            .Integer("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
            .Component("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
            .Component("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
            .Set("BorderIcons", BorderIconType(), &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
            .Default(BorderIconBit(biSystemMenu) | BorderIconBit(biMinimize) | BorderIconBit(biMaximize))
            .Enum("BorderStyle", FormBorderStyleType(), &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
            .Default(bsSizeable)
            .Enum("FormStyle", FormStyleType(), &TCustomForm::FormStyle, &TCustomForm::SetFormStyle)
            .Default(fsNormal)
            .Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview)
            .Default(false)
            .Enum("Position", PositionType(), &TCustomForm::Position, &TCustomForm::SetPosition)
            .Default(poDesigned)
            .Boolean("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled)
            .Default(true)
            .Integer("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
            .Enum("WindowState", WindowStateType(), &TCustomForm::WindowState, &TCustomForm::SetWindowState)
            .Default(wsNormal)
            .Event("OnCreate", &TCustomForm::OnCreate)
            .Event("OnShow", &TCustomForm::OnShow)
            .Event("OnHide", &TCustomForm::OnHide)
            .Event("OnActivate", &TCustomForm::OnActivate)
            .Event("OnDeactivate", &TCustomForm::OnDeactivate)
            .Event("OnCloseQuery", &TCustomForm::OnCloseQuery)
            .Event("OnClose", &TCustomForm::OnClose)
            .Event("OnResize", &TCustomForm::OnResize)
            .Event("OnPaint", &TCustomForm::OnPaint)
            .Event("OnDestroy", &TCustomForm::OnDestroy)
            .Build();
    return Class;
}

const TMetaClass& TForm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TForm>("TForm", &TCustomForm::StaticClass()).Build();
    return Class;
}

// Forms start hidden at 320 by 240 with a font of their own. pixelsPerInch_ starts at the screen's
// value, so a form built in code is never rescaled.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    SetVisible(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    StoreBounds(0, 0, 320, 240);
    if (Screen) {
        pixelsPerInch_ = Screen->PixelsPerInch();
        Screen->AddForm(this);
    }
}

// The order is OnDestroy (once), leaving Screen and Application, marking the form destroying,
// freeing owned components, then destroying the window.
TCustomForm::~TCustomForm()
{
    BeforeDestruction();
    if (Screen)
        Screen->RemoveForm(this);
    if (Application)
        Application->FormDestroyed(this);
    Destroying();
    DestroyComponents();
    DestroyHandle();
}

void TCustomForm::InitForm()
{
    // Any class derived from TForm must find its resource. A plain TForm without one is allowed
    // and only runs OnCreate.
    if (!InitInheritedComponent(this, TForm::StaticClass()) && &ClassType() != &TForm::StaticClass())
        throw EResNotFound("Resource " + ClassName() + " not found");
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::BeforeDestruction()
{
    // destroyed_ limits OnDestroy to one run when both a caller and the destructor call this.
    if (destroyed_)
        return;
    destroyed_ = true;
    if (OnDestroy)
        OnDestroy(this);
}

void TCustomForm::Loaded()
{
    TWinControl::Loaded();
    ScaleToScreen();
}

void TCustomForm::ScaleToScreen()
{
    const int32_t ScreenPixels = Screen ? Screen->PixelsPerInch() : pixelsPerInch_;
    // Scaling needs Scaled on, a known design density, and a density that differs from the
    // screen's. Designed at 96 on a 120 screen, a 75-wide button becomes 94. pixelsPerInch_ then
    // takes the screen value, so a second call does nothing.
    if (!scaled_ || pixelsPerInch_ <= 0 || pixelsPerInch_ == ScreenPixels)
        return;
    const int32_t M = ScreenPixels;
    const int32_t D = pixelsPerInch_;
    ScaleFont(*this, M, D);
    for (int32_t I = 0; I < ControlCount(); ++I)
        ScaleControl(*Controls(I), M, D);
    SetClientWidth(Scale(ClientWidth(), M, D));
    SetClientHeight(Scale(ClientHeight(), M, D));
    pixelsPerInch_ = ScreenPixels;
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == activeControl_)
        activeControl_ = nullptr;
    if (Operation == opRemove && AComponent == menu_)
        SetMenu(nullptr);
}

// Client height is read before the change because a menu alters the client area. While loading,
// the streamed ClientHeight is put back. Only a top-level form with a window attaches the menu at
// once.
void TCustomForm::SetMenu(TMainMenu* Value)
{
    if (Value == menu_)
        return;
    const int32_t StoredClientHeight = ClientHeight();
    menu_ = Value;
    if (Value)
        Value->FreeNotification(this);
    if (HandleAllocated() && !Parent()) {
        if (Value)
            Value->SetWindowHandle(Handle());
        ::SetMenu(Handle(), Value ? Value->Handle() : 0);
    }
    if (ComponentState().Contains(csLoading))
        SetClientHeight(StoredClientHeight);
}

bool TCustomForm::IsShortCut(WORD Key, TShiftState Shift)
{
    return menu_ && menu_->IsShortCut(Key, Shift);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (Value == borderStyle_)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    if (Value == borderIcons_)
        return;
    borderIcons_ = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    if (Value == formStyle_)
        return;
    formStyle_ = Value;
    // Only an existing top-level window moves to its new z-order band here; otherwise CreateParams
    // adds WS_EX_TOPMOST when the window is made.
    if (HandleAllocated() && !Parent())
        SetWindowPos(Handle(), Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A hidden form only records the state, which ShowCommand applies at its next showing.
void TCustomForm::SetWindowState(TWindowState Value)
{
    if (Value == windowState_)
        return;
    windowState_ = Value;
    if (HandleAllocated() && Showing())
        ShowWindow(Handle(), ShowCommand());
}

int32_t TCustomForm::ShowCommand() const
{
    switch (windowState_) {
    case wsMinimized: return SW_SHOWMINIMIZED;
    case wsMaximized: return SW_SHOWMAXIMIZED;
    default: return SW_SHOWNORMAL;
    }
}

// With no window yet, or while loading, the next window creation picks up the new styles.
// Otherwise the window is dropped and, if the form is visible, shown again.
void TCustomForm::RecreateWnd()
{
    if (!HandleAllocated() || ComponentState().Contains(csLoading))
        return;
    DestroyHandle();
    if (Visible())
        UpdateShowing();
}

// A parented form is an ordinary child control. A top-level form gets its caption, menu and
// styles. poDefault and poDefaultPosOnly leave its position to Windows through CW_USEDEFAULT, and
// poDefault and poDefaultSizeOnly leave its size to Windows.
void TCustomForm::CreateParams(TCreateParams& Params)
{
    if (Parent()) {
        TWinControl::CreateParams(Params);
        return;
    }
    Params.Caption = Caption();
    Params.Menu = menu_ ? menu_->Handle() : 0;
    Params.Style = WS_CLIPCHILDREN;
    BorderStyles(borderStyle_, borderIcons_, Params.Style, Params.ExStyle);
    if (formStyle_ == fsStayOnTop)
        Params.ExStyle |= WS_EX_TOPMOST;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    const bool DefaultPlace = position_ == poDefault || position_ == poDefaultPosOnly;
    const bool DefaultSize = position_ == poDefault || position_ == poDefaultSizeOnly;
    Params.X = DefaultPlace ? CW_USEDEFAULT : Left();
    Params.Y = DefaultPlace ? CW_USEDEFAULT : Top();
    Params.Width = DefaultSize ? CW_USEDEFAULT : Width();
    Params.Height = DefaultSize ? CW_USEDEFAULT : Height();
    Params.WinClassName = ClassName();
    // Forms show the program's icon, as their class had it.
    Params.WindowClassIcon = LoadIconA(HInstance, "MAINICON");
}

// Before the window exists, the client size is the bounds minus the frame that AdjustWindowRectEx
// adds to an empty rect for the same styles and menu. For example, a 320 by 240 form whose frame
// adds 8 across and 27 down reports 312 by 213.
RECT TCustomForm::ClientRect() const
{
    if (HandleAllocated())
        return TWinControl::ClientRect();
    TCreateParams Params;
    const_cast<TCustomForm*>(this)->CreateParams(Params);
    RECT Frame{0, 0, 0, 0};
    AdjustWindowRectEx(&Frame, Params.Style, Params.Menu != 0, Params.ExStyle);
    return {0, 0, Width() - (Frame.right - Frame.left), Height() - (Frame.bottom - Frame.top)};
}

// A parented form runs OnShow or OnHide and then shows as a child. A top-level form being hidden
// runs OnHide, then hides its window if it has one.
void TCustomForm::UpdateShowing()
{
    if (Parent()) {
        if (Visible() && OnShow)
            OnShow(this);
        if (!Visible() && OnHide)
            OnHide(this);
        TWinControl::UpdateShowing();
        return;
    }
    if (!Visible()) {
        if (OnHide)
            OnHide(this);
        if (HandleAllocated())
            ShowWindow(Handle(), SW_HIDE);
        return;
    }
    // Centring: on a 1024 by 768 screen a 320 by 240 form goes to 352, 264. This happens before
    // OnShow, which may still move it.
    if (position_ == poScreenCenter && Screen)
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
    if (OnShow)
        OnShow(this);
    // With no active control set, the first tab stop on the form becomes the active control.
    if (!activeControl_)
        activeControl_ = FindNextControl(nullptr, true, true, false);
    ShowWindow(Handle(), ShowCommand());
}

// A top-level form is raised and activated; a parented one is only brought in front of its
// siblings.
void TCustomForm::Show()
{
    SetVisible(true);
    if (Parent()) {
        BringToFront();
        return;
    }
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(Handle());
}

// While loading, any control is accepted. Later it must lie on this form, and a control owned
// elsewhere is watched so that Notification can clear it. Focus moves only when the form is active
// and the control can take focus.
void TCustomForm::SetActiveControl(TWinControl* Control)
{
    if (Control == activeControl_)
        return;
    if (Control && !ComponentState().Contains(csLoading)) {
        if (Control == this || GetParentForm(Control) != this)
            throw EInvalidOperation("Cannot focus a disabled or invisible window");
        if (Control->Owner() != Owner() && Control->Owner() != this)
            Control->FreeNotification(this);
    }
    activeControl_ = Control;
    if (Control && active_ && !ComponentState().Contains(csLoading) && Control->CanFocus())
        ::SetFocus(Control->Handle());
}

// Unlike SetActiveControl, this throws on a control that cannot take focus. It also moves focus
// when the form's window is the active one even though active_ is false.
void TCustomForm::FocusControl(TWinControl* Control)
{
    if (!Control->CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    activeControl_ = Control;
    if (active_ || (HandleAllocated() && GetActiveWindow() == Handle()))
        ::SetFocus(Control->Handle());
}

TModalResult TCustomForm::ShowModal()
{
    // A visible, disabled or already modal form cannot be shown modal.
    if (Visible() || !Enabled() || modal_)
        throw EInvalidOperation("Cannot make a visible window modal");
    ReleaseCapture();
    const HWND Previous = GetActiveWindow();
    modal_ = true;
    {
        // Other windows are re-enabled when this scope ends, after Hide and before the previous
        // window is activated again.
        TDisabledWindows Disabled(Handle());
        modalResult_ = mrNone;
        Show();
        const uint64_t ShownAt = CurrentClock().Now();
        if (TModalScript* Script = CurrentModalScript())
            Script->ModalShown(*this);
        for (;;) {
            if (Application->Terminated()) {
                modalResult_ = mrCancel;
                break;
            }
            // A set result passes through CloseModal. OnCloseQuery or OnClose can refuse by
            // resetting it to mrNone, which keeps the loop running.
            if (modalResult_ != mrNone) {
                CloseModal();
                if (modalResult_ != mrNone)
                    break;
            }
            // When the queue is empty, or a script has waited past ScriptedModalWaitLimitMs since
            // showing, the script reports the form stuck and it is cancelled, so scripted runs do
            // not wait forever.
            if (TModalScript* Script = CurrentModalScript();
                Script && (NothingQueuedOrDue() || CurrentClock().Now() - ShownAt > ScriptedModalWaitLimitMs)) {
                Script->ModalStuck(*this);
                modalResult_ = mrCancel;
                break;
            }
            Application->HandleMessage();
        }
        Hide();
    }
    modal_ = false;
    if (Previous && IsWindow(Previous))
        SetActiveWindow(Previous);
    return modalResult_;
}

// Any action other than caNone and caFree, caMinimize included, keeps the result and ends the
// loop, and ShowModal then hides the form.
void TCustomForm::CloseModal()
{
    TCloseAction Action = caNone;
    if (CloseQuery()) {
        Action = caHide;
        DoClose(Action);
    }
    if (Action == caNone)
        modalResult_ = mrNone;
    else if (Action == caFree)
        Release();
}

// A modal form only gets mrCancel and lets ShowModal's loop run the close queries. Closing the
// main form terminates the application whatever non-caNone action OnClose chose.
void TCustomForm::Close()
{
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction Action = caHide;
    DoClose(Action);
    if (Action == caNone)
        return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else if (Action == caHide)
        Hide();
    else if (Action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

bool TCustomForm::CloseQuery()
{
    bool CanClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, CanClose);
    return CanClose;
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

// The form is deleted when CM_RELEASE comes out of the queue, after the current handler returns.
void TCustomForm::Release()
{
    PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TCustomForm::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

void TCustomForm::HandleActivate(bool Activating)
{
    active_ = Activating;
    // A form being destroyed (its OnDestroy has run) tells no one: the
    // window of another form going away may still activate it.
    if (ComponentState().Contains(csDestroying))
        return;
    if (Activating) {
        // Activation gives focus back to the remembered active control.
        if (activeControl_ && activeControl_->CanFocus())
            ::SetFocus(activeControl_->Handle());
        if (OnActivate)
            OnActivate(this);
    } else if (OnDeactivate) {
        OnDeactivate(this);
    }
}

// Nothing is handled while Alt is held. Tab without Ctrl moves through the form's tab order, with
// Shift going back. The arrow keys move among the active control's siblings, right and down
// forward. A true result marks CM_DIALOGKEY handled.
bool TCustomForm::HandleDialogKey(WORD Key)
{
    if (GetKeyState(VK_MENU) < 0)
        return false;
    if (Key == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
        SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
        return true;
    }
    if (Key >= VK_LEFT && Key <= VK_DOWN && activeControl_ && activeControl_->Parent()) {
        activeControl_->Parent()->SelectNext(activeControl_, Key == VK_RIGHT || Key == VK_DOWN, false);
        return true;
    }
    return false;
}

void TCustomForm::HandleSysCommand(TMessage& Message)
{
    // Windows uses the low four bits of a system command itself, so they are masked off before the
    // comparison with the SC_ values.
    const WPARAM Command = Message.WParam & 0xFFF0;
    // Minimizing or restoring the main form goes through Application, for the whole program.
    if (Application && Application->MainForm() == this) {
        if (Command == SC_MINIMIZE) {
            Application->Minimize();
            return;
        }
        if (Command == SC_RESTORE && IsIconic(Handle())) {
            Application->Restore();
            return;
        }
    }
    DefaultHandler(Message);
}

void TCustomForm::WndProc(TMessage& Message)
{
    // The menu sees each message first and may consume it. Its window handle is set every time
    // because the form's window can be recreated.
    if (menu_ && !Parent() && HandleAllocated()) {
        menu_->SetWindowHandle(Handle());
        if (menu_->WindowMessage(Message))
            return;
    }
    switch (Message.Msg) {
    case WM_ACTIVATE:
        DefaultHandler(Message);
        // Any state other than WA_INACTIVE, click activation included, counts as activating.
        HandleActivate(LOWORD(DWORD(Message.WParam)) != WA_INACTIVE);
        return;
    case WM_ACTIVATEAPP:
        DefaultHandler(Message);
        if (Application)
            Application->AppActivated(Message.WParam != 0);
        return;
    case WM_CLOSE: Close(); return;
    case WM_SYSCOMMAND: HandleSysCommand(Message); return;
    case WM_SIZE:
        // A hidden window's resize (bounds set before it is shown) keeps the
        // state it is to be shown in.
        if (!Parent() && IsWindowVisible(Handle()))
            windowState_ = Message.WParam == SIZE_MINIMIZED ? wsMinimized
                : Message.WParam == SIZE_MAXIMIZED          ? wsMaximized
                                                            : wsNormal;
        TWinControl::WndProc(Message);
        return;
    case WM_HELP: Message.Result = ShowContextHelp(Message.LParam); return;
    // The object is gone after delete, so nothing may touch members past this line.
    case CM_RELEASE: delete this; return;
    case CM_DIALOGKEY:
        if (HandleDialogKey(WORD(Message.WParam))) {
            Message.Result = 1;
            return;
        }
        break;
    }
    TWinControl::WndProc(Message);
}

bool TCustomForm::ShowContextHelp(LPARAM InfoParam)
{
    const HELPINFO* Info = PointerFromParam<const HELPINFO>(InfoParam);
    // The control comes from the window handle in HELPINFO. Its help context is taken from the
    // nearest ancestor with a nonzero one, and the result is false when none has one or there is
    // no application.
    TControl* Control = Info ? FindControl(HWND(Info->hItemHandle)) : nullptr;
    // A press on a control drawn in its parent's window names the parent:
    // the control at the pointer is the one asked about.
    if (auto* Container = dynamic_cast<TWinControl*>(Control)) {
        const POINT P = Container->ScreenToClient(Info->MousePos);
        if (TControl* Inner = Container->ControlAtPos(P))
            Control = Inner;
    }
    while (Control && Control->HelpContext() == 0)
        Control = Control->Parent();
    return Control && Application && Application->HelpContext(Control->HelpContext());
}

// Walks up to the topmost parent and gives null when that control is not a form.
TCustomForm* GetParentForm(const TControl* Control)
{
    while (Control && Control->Parent())
        Control = Control->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}
