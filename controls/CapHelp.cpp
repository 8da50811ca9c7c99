/*
 * Draws a "?" button in a form's caption by putting FormMessage in front of the form's window
 * procedure through hook_. Hook takes the window procedure, the form's OnDestroy and, when an
 * Application exists, its OnHelp; Unhook gives them back. Several components can chain the same
 * events, so Unchain uses the Holders registry to splice a saved handler out of whichever holder
 * saved it, in any release order. FormMessage redraws the button after non-client painting and
 * resizing, reports it as HTHELP, and runs a press, track and release cycle under mouse capture
 * that ends in WM_SYSCOMMAND SC_CONTEXTHELP. InButton, Draw and PaintOver all read rect_, so
 * ComputeRect must run whenever the frame style or width changes.
 */
#include "controls/CapHelp.h"

#include "controls/HtmlHelp.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/FrameControls.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/Help.h"
#include "platform/win/user/HitTest.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>
#include <vector>

namespace {

// Registration runs during static initialisation, as a side effect of initialising this constant.
const bool Registered = (RegisterClass(TCapHelp::StaticClass()), true);

bool Has(TBorderIcons Icons, TBorderIcon Icon)
{
    return Icons & BorderIconBit(Icon);
}

// Every component that holds a form (and maybe the application's help): a
// handler one of them saved may be another's, which must be spliced out when
// that one lets go, whatever the order.
std::vector<TCapHelp*>& Holders()
{
    static std::vector<TCapHelp*> holders;
    return holders;
}

// Throws before anything is hooked: form_ is initialised before hook_ and before the constructor
// body.
TCustomForm* OwnerForm(TComponent* AOwner)
{
    auto* Form = dynamic_cast<TCustomForm*>(AOwner);
    if (!Form)
        throw EOwnerError("Class of the owner is not a TForm!");
    return Form;
}

// Casting to signed 16 bits keeps coordinates left of or above the primary monitor negative.
POINT PointOf(LPARAM LParam)
{
    return POINT{int16_t(LOWORD(DWORD(LParam))), int16_t(HIWORD(DWORD(LParam)))};
}

// Distance of the button's right edge from the window's, and the top frame,
// for the frames with a full-height caption.
void CaptionPlace(TFormBorderStyle Style, TBorderIcons Icons, int32_t& X, int32_t& Top)
{
    // Example with Frame 3 and Button 18: with a system menu and a minimize or maximize button on
    // a non-dialog frame, X = 3 + 18 + 4 + 36 - 6 = 55; with the system menu alone, X = 3 + 18 + 4
    // = 25.
    const int32_t Frame = GetSystemMetrics(Style == bsSingle ? SM_CYFIXEDFRAME : SM_CXSIZEFRAME);
    const int32_t Button = GetSystemMetrics(SM_CXSIZE);
    if (!Has(Icons, biSystemMenu))
        X = Frame + 2;
    else if (Style != bsDialog && (Has(Icons, biMinimize) || Has(Icons, biMaximize)))
        X = Frame + Button + 4 + 2 * Button - 6;
    else if (Has(Icons, biHelp))
        X = Button + Frame + Button;
    else
        X = Frame + Button + 4;
    Top = GetSystemMetrics(Style == bsSizeable ? SM_CYSIZEFRAME : SM_CYFIXEDFRAME);
}

} // namespace

// The button's right edge sits X from the window's right edge, and the rectangle is inset by 2 at
// the left, top and bottom. With FormWidth 400, X 55, Top 3 and an 18 by 18 button, Right is 345
// and the result is {329, 5, 345, 19}. Every other border style gives an empty rectangle, which
// Draw and PaintOver skip.
RECT CaptionHelpRect(TFormBorderStyle BorderStyle, TBorderIcons BorderIcons, int32_t FormWidth)
{
    int32_t X = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    switch (BorderStyle) {
    case bsSingle:
    case bsSizeable:
    case bsDialog:
        CaptionPlace(BorderStyle, BorderIcons, X, Top);
        Width = GetSystemMetrics(SM_CXSIZE);
        Height = GetSystemMetrics(SM_CYSIZE);
        break;
    case bsToolWindow:
    case bsSizeToolWin: {
        const bool Fixed = BorderStyle == bsToolWindow;
        X = GetSystemMetrics(Fixed ? SM_CXFIXEDFRAME : SM_CXSIZEFRAME) +
            (Has(BorderIcons, biSystemMenu) ? GetSystemMetrics(SM_CXSMSIZE) + 4 : 2);
        Top = GetSystemMetrics(Fixed ? SM_CYFIXEDFRAME : SM_CYSIZEFRAME);
        Width = GetSystemMetrics(SM_CXSMSIZE);
        Height = GetSystemMetrics(SM_CYSMSIZE);
        break;
    }
    default: return RECT{};
    }
    const int32_t Right = FormWidth - X;
    return RECT{Right - Width + 2, Top + 2, Right, Top + Height - 2};
}

// The application's help handler and the form's OnDestroy while a component
// holds them; the owner tells whose a saved handler is.
struct TCapHelp::THelpHook {
    // Unchain finds the component that installed a handler through this field, by way of
    // std::function::target.
    TCapHelp* Owner;
    bool operator()(WORD Command, int32_t Data, bool& CallHelp) const { return Owner->Help(Command, Data, CallHelp); }
};

struct TCapHelp::TDestroyHook {
    TCapHelp* Owner;
    void operator()(TObject* Sender) const { Owner->FormDestroyHook(Sender); }
};

const TMetaClass& TCapHelp::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCapHelp>("TCapHelp", &TComponent::StaticClass())
                                        .String("ChmFile", &TCapHelp::ChmFile, &TCapHelp::SetChmFile)
                                        .Boolean("Visible", &TCapHelp::Visible, &TCapHelp::SetVisible)
                                        .Default(true)
                                        .Boolean("Enabled", &TCapHelp::Enabled, &TCapHelp::SetEnabled)
                                        .Build();
    return Class;
}

// In the designer nothing is hooked, so the form being designed keeps its own procedure and
// events.
TCapHelp::TCapHelp(TComponent* AOwner)
    : TComponent(AOwner), form_(OwnerForm(AOwner)),
      hook_([this](UINT Msg, WPARAM WParam, LPARAM LParam) { return FormMessage(Msg, WParam, LParam); })
{
    if (!Designing())
        Hook();
}

// hooked_ is already false when FormDestroyHook has unhooked, so nothing is released twice.
TCapHelp::~TCapHelp()
{
    if (hooked_)
        Unhook();
}

// The current OnHelp and OnDestroy, which may be another component's hooks, are saved and
// replaced, which chains the components. rect_ is computed right after the window hook so the
// first non-client paint has a rectangle.
void TCapHelp::Hook()
{
    Holders().push_back(this);
    hooked_ = true;
    if (Application) {
        savedHelp_ = Application->OnHelp;
        Application->OnHelp = THelpHook{this};
        helpHeld_ = true;
    }
    hook_.Hook(form_->Handle());
    ComputeRect();
    savedDestroy_ = form_->OnDestroy;
    form_->OnDestroy = TDestroyHook{this};
}

// Gives back the window procedure, then the help handler, then OnDestroy, and only then leaves
// Holders.
void TCapHelp::Unhook()
{
    hook_.Unhook();
    ReleaseApplicationHelp();
    ReleaseFormDestroy();
    std::erase(Holders(), this);
    hooked_ = false;
}

// The form's previous handler runs first, through a local copy, and then the component lets go of
// everything.
void TCapHelp::FormDestroyHook(TObject* Sender)
{
    const TNotifyEvent FormHandler = savedDestroy_;
    if (FormHandler)
        FormHandler(Sender);
    Unhook();
}

// Suppose A hooks first, then B: OnHelp is B's hook, B saved A's hook, and A saved the original.
// When A lets go, Current belongs to B, so the loop finds B's saved hook held by A and replaces it
// with the original. When B lets go instead, Current is B's own and simply gets back A's hook.
template <class THook, class TEvent>
void TCapHelp::Unchain(TEvent& Current, TEvent TCapHelp::*Saved)
{
    const auto HeldBy = [](const TEvent& Event, const TCapHelp* Holder) {
        const THook* Hook = Event.template target<THook>();
        return Hook && Hook->Owner == Holder;
    };
    TEvent Previous = std::move(this->*Saved);
    // Cleared before the loop, so this component never matches itself among the Holders.
    this->*Saved = nullptr;
    if (HeldBy(Current, this)) {
        Current = std::move(Previous);
        return;
    }
    for (TCapHelp* Other : Holders())
        if (HeldBy(Other->*Saved, this))
            Other->*Saved = Previous;
}

// helpHeld_ makes a second release do nothing; Help may release early, and Unhook releases again
// later.
void TCapHelp::ReleaseApplicationHelp()
{
    if (!helpHeld_)
        return;
    helpHeld_ = false;
    if (Application)
        Unchain<THelpHook>(Application->OnHelp, &TCapHelp::savedHelp_);
}

void TCapHelp::ReleaseFormDestroy()
{
    Unchain<TDestroyHook>(form_->OnDestroy, &TCapHelp::savedDestroy_);
}

// Returns false without acting once the application is terminating. Context requests
// (HELP_CONTEXT, HELP_CONTEXTPOPUP) get CallHelp false and go to HtmlHelpA with Data as the
// context id; every other command is left to the ordinary help with CallHelp true.
bool TCapHelp::Help(WORD Command, int32_t Data, bool& CallHelp)
{
    if (Application->Terminated())
        return false;
    if (chmFile_.empty()) {
        // The ordinary help file answers this request and the later ones.
        ReleaseApplicationHelp();
        return true;
    }
    CallHelp = Command != HELP_CONTEXT && Command != HELP_CONTEXTPOPUP;
    if (!CallHelp) {
        TCustomForm* Main = Application->MainForm();
        HtmlHelpA(Main ? Main->Handle() : 0, chmFile_.c_str(), HH_HELP_CONTEXT, DWORD(Data));
    }
    return true;
}

// An unchanged value does nothing. A hidden button is painted over by Draw.
void TCapHelp::SetVisible(bool Value)
{
    if (Value == visible_)
        return;
    visible_ = Value;
    ComputeRect();
    Draw();
}

// Only the pushed look depends on this, so a redraw is enough.
void TCapHelp::SetEnabled(bool Value)
{
    if (Value == enabled_)
        return;
    enabled_ = Value;
    Draw();
}

LRESULT TCapHelp::FormMessage(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // The original procedure is restored before the message passes on, while the window still
    // exists. While the button is hidden, every message goes straight through.
    if (Msg == WM_DESTROY)
        hook_.Unhook();
    if (!visible_ || Msg == WM_DESTROY)
        return hook_.CallPrevious(Msg, WParam, LParam);
    switch (Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case WM_SETTINGCHANGE: {
        const LRESULT Result = hook_.CallPrevious(Msg, WParam, LParam);
        // The old rectangle is painted over before the move. WM_SETTINGCHANGE skips that and only
        // recomputes from the new system metrics.
        if (Msg != WM_SETTINGCHANGE)
            PaintOver(rect_);
        ComputeRect();
        Draw();
        return Result;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
        const LRESULT Result = hook_.CallPrevious(Msg, WParam, LParam);
        Draw();
        return Result;
    }
    // The button is a part of its own, not the caption a press would drag.
    case WM_NCHITTEST: return InButton(PointOf(LParam)) ? HTHELP : hook_.CallPrevious(Msg, WParam, LParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: return Press(Msg, WParam, LParam);
    case WM_MOUSEMOVE: return tracking_ ? TrackMove(LParam) : hook_.CallPrevious(Msg, WParam, LParam);
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return Release(Msg, WParam, LParam);
    case WM_HELP: {
        // After the form has handled help for the picked control, context mode is over and the
        // button is drawn released.
        const LRESULT Result = hook_.CallPrevious(Msg, WParam, LParam);
        if (pending_) {
            pending_ = false;
            Draw();
        }
        return Result;
    }
    default: return hook_.CallPrevious(Msg, WParam, LParam);
    }
}

// A press on the button is the button's alone: passed on, it would start
// dragging the caption, which takes the release away from the button.
LRESULT TCapHelp::Press(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // A double click is passed on first, and its result is returned when it falls outside the
    // button. A single press outside is passed on. A press inside captures the mouse, so later
    // moves and the release come to the form as client messages, and returns 1 without passing on.
    const LRESULT Passed = Msg == WM_NCLBUTTONDBLCLK ? hook_.CallPrevious(Msg, WParam, LParam) : 0;
    if (!InButton(PointOf(LParam)))
        return Msg == WM_NCLBUTTONDOWN ? hook_.CallPrevious(Msg, WParam, LParam) : Passed;
    SetCapture(form_->Handle());
    pressed_ = tracking_ = true;
    if (enabled_)
        Draw();
    return 1;
}

// Captured mouse messages carry client coordinates, which are converted to screen coordinates. A
// redraw happens only when the pointer crosses the button's edge.
LRESULT TCapHelp::TrackMove(LPARAM LParam)
{
    const bool Inside = InButton(ClientToScreenPoint(LParam));
    if (Inside != pressed_) {
        pressed_ = Inside;
        if (enabled_)
            Draw();
    }
    return 1;
}

// A release that is not tracked passes on. Released outside, the press is cancelled. Released
// inside while help is pending, it cancels the pending mode. Otherwise it requests context help,
// and pending_ stays set until WM_HELP or the next click. Capture is released before
// SC_CONTEXTHELP is sent.
LRESULT TCapHelp::Release(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    pressed_ = false;
    if (!tracking_)
        return hook_.CallPrevious(Msg, WParam, LParam);
    if (!InButton(ClientToScreenPoint(LParam))) {
        if (enabled_)
            Draw();
    } else if (pending_) {
        pending_ = false;
        Draw();
    } else {
        requested_ = pending_ = true;
    }
    tracking_ = false;
    ReleaseCapture();
    if (requested_) {
        requested_ = false;
        SendMessageA(form_->Handle(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    }
    return 1;
}

// Converts screen coordinates to window coordinates by subtracting the window's origin, then tests
// against rect_ with right and bottom excluded.
bool TCapHelp::InButton(POINT Screen) const
{
    RECT Window{};
    GetWindowRect(form_->Handle(), &Window);
    const POINT P{Screen.x - Window.left, Screen.y - Window.top};
    return P.x >= rect_.left && P.x < rect_.right && P.y >= rect_.top && P.y < rect_.bottom;
}

POINT TCapHelp::ClientToScreenPoint(LPARAM LParam) const
{
    POINT P = PointOf(LParam);
    ClientToScreen(form_->Handle(), &P);
    return P;
}

void TCapHelp::ComputeRect()
{
    // In the designer every form looks sizeable with all three system icons.
    const bool InDesigner = Designing();
    const TBorderIcons DesignIcons = BorderIconBit(biSystemMenu) | BorderIconBit(biMinimize) | BorderIconBit(biMaximize);
    rect_ = CaptionHelpRect(InDesigner ? bsSizeable : form_->BorderStyle(),
                            InDesigner ? DesignIcons : form_->BorderIcons(), form_->Width());
}

// Draws nothing in the designer, on a borderless form, without a window handle, or with an empty
// rectangle. The window DC is used because the caption lies outside the client area. The pushed
// look needs both pressed_ and enabled_, so a button that is not enabled never looks pressed,
// though its clicks still work.
void TCapHelp::Draw()
{
    if (Designing() || form_->BorderStyle() == bsNone || !form_->HandleAllocated() || IsRectEmpty(&rect_))
        return;
    if (!visible_) {
        PaintOver(rect_);
        return;
    }
    const HDC DC = GetWindowDC(form_->Handle());
    RECT R = rect_;
    DrawFrameControl(DC, &R, DFC_CAPTION, DFCS_CAPTIONHELP | (pressed_ && enabled_ ? DFCS_PUSHED : 0));
    ReleaseDC(form_->Handle(), DC);
}

// Erases the button by filling its rectangle with the active or inactive caption colour, whichever
// matches the form's state.
void TCapHelp::PaintOver(const RECT& R)
{
    if (!form_->HandleAllocated() || IsRectEmpty(&R))
        return;
    const bool Active = GetActiveWindow() == form_->Handle();
    const HDC DC = GetWindowDC(form_->Handle());
    FillRect(DC, &R, GetSysColorBrush(Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    ReleaseDC(form_->Handle(), DC);
}
