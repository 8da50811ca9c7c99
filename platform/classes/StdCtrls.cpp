/*
 * Implements a push button and a static label, both registered with the class registry at startup
 * and described through published properties. The button turns Enter, Escape, accelerator
 * characters, a space press and release, and a left mouse press into Click, which hands a nonzero
 * modal result to its parent form. The label resizes itself from its caption and font, and it
 * passes focus to its FocusControl when its accelerator is typed.
 */
#include "platform/classes/StdCtrls.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/classes/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/ControlPaint.h"
#include "platform/classes/GraphicsTypes.h"
#include "platform/classes/Screen.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/DrawText.h"
#include "platform/win/Edges.h"
#include "platform/win/FrameControls.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Rects.h"
#include "platform/win/Shapes.h"
#include "platform/win/SysColors.h"
#include "platform/win/TextDraw.h"
#include "platform/win/WindowFocus.h"
#include "platform/rtl/StrUtils.h"

namespace {

// This runs during static initialization, so both classes are registered before anything looks
// them up by name; the comma expression yields true so that the call can serve as an initializer.
const bool Registered = (RegisterClasses({&TButton::StaticClass(), &TLabel::StaticClass()}), true);

}  // namespace

const TEnumType& AlignmentType()
{
    static const TEnumType Type("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return Type;
}

// Stops at the first '&' that is not doubled and compares the next character with Key,
// case-insensitively. For "Save && E&xit" the "&&" is skipped and 'x' is compared, so Key 'X'
// matches. A trailing '&' or a caption shorter than two characters never matches.
bool IsAccel(WORD Key, const std::string& Caption)
{
    for (std::size_t I = 0; I + 1 < Caption.size(); ++I) {
        if (Caption[I] != '&')
            continue;
        if (Caption[I + 1] != '&')
            return AnsiUpperCase(std::string(1, Caption[I + 1])) == AnsiUpperCase(std::string(1, char(Key)));
        ++I;  // "&&" is a plain "&"
    }
    return false;
}

const TMetaClass& TButton::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TButton>("TButton", &TCustomControl::StaticClass())
        .String("Caption", &TButton::Caption, &TButton::SetCaption)
        .Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(mrNone)
        .Boolean("Default", &TButton::Default, &TButton::SetDefault).Default(false)
        .Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false)
        .Boolean("TabStop", &TButton::TabStop, &TButton::SetTabStop).Default(true)
        .Build();
    return Class;
}

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
    SetColor(clBtnFace);
    StoreBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool Value)
{
    default_ = Value;
    Invalidate();
}

void TButton::Click()
{
    TCustomControl::Click();
    // Click runs first; the form's modal result changes only for buttons whose ModalResult is not
    // mrNone.
    if (TCustomForm* Form = GetParentForm(this); Form && modalResult_ != mrNone)
        Form->SetModalResult(modalResult_);
}

// A focused button always counts as the active default. Otherwise the Default button counts only
// while the screen's active control is not a button, so focusing another button takes Enter and
// the frame away from it.
bool TButton::IsActiveDefault() const
{
    if (Focused())
        return true;
    return default_ && !dynamic_cast<TButton*>(Screen ? Screen->ActiveControl() : nullptr);
}

void TButton::SetPressed(bool Value)
{
    if (Value == pressed_)
        return;
    pressed_ = Value;
    Invalidate();
}

// Dialog keys are checked first: Enter fires if this button is the active default, and Escape
// fires if it is the Cancel button. An accelerator fires only if the button can take focus. Space
// presses the button on key-down and clicks on key-up, but only after a key-down was seen here.
bool TButton::HandleKey(const TMessage& Message)
{
    if (Message.Msg == CM_DIALOGKEY && Enabled() &&
        ((Message.WParam == VK_RETURN && IsActiveDefault()) || (Message.WParam == VK_ESCAPE && cancel_))) {
        Click();
        return true;
    }
    if (Message.Msg == CM_DIALOGCHAR && Enabled() && IsAccel(WORD(Message.WParam), Caption()) && CanFocus()) {
        Click();
        return true;
    }
    if (Message.WParam != VK_SPACE)
        return false;
    if (Message.Msg == WM_KEYDOWN) {
        spaceHeld_ = true;
        SetPressed(true);
        return true;
    }
    if (Message.Msg == WM_KEYUP && spaceHeld_) {
        spaceHeld_ = false;
        SetPressed(false);
        Click();
        return true;
    }
    return false;
}

void TButton::WndProc(TMessage& Message)
{
    if (HandleKey(Message)) {
        Message.Result = Message.Msg == CM_DIALOGKEY || Message.Msg == CM_DIALOGCHAR;
        return;
    }
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
    case WM_KILLFOCUS:
        // Losing focus in the middle of a space press cancels it without a click, then falls
        // through so the form repaints as it does on gaining focus.
        spaceHeld_ = false;
        SetPressed(false);
        [[fallthrough]];
    case WM_SETFOCUS:
        // The default frame moves between buttons with the focus.
        if (TCustomForm* Form = GetParentForm(this))
            Form->Invalidate();
        break;
    }
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    if (CanFocus() && !Focused())
        SetFocus();
    mouseHeld_ = true;
    // Capture keeps MouseMove and MouseUp arriving even after the pointer leaves the button, so
    // the pressed look can follow it in and out of the client area.
    SetCapture(Handle());
    SetPressed(true);
}

void TButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!mouseHeld_)
        return;
    const RECT Client = ClientRect();
    SetPressed(PtInRect(&Client, POINT{X, Y}));
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && mouseHeld_) {
        mouseHeld_ = false;
        ReleaseCapture();
        SetPressed(false);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::Paint()
{
    const HDC DC = Canvas()->Handle();
    RECT R = ClientRect();
    const bool Framed = IsActiveDefault();
    // The default frame is a one-pixel border drawn outside the face, which shrinks by one pixel
    // on each side.
    if (Framed) {
        FrameRect(DC, &R, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&R, -1, -1);
    }
    UINT State = DFCS_BUTTONPUSH;
    if (pressed_)
        State |= DFCS_PUSHED | (Framed ? DFCS_FLAT : 0);
    DrawFrameControl(DC, &R, DFC_BUTTON, State);
    RECT Text = R;
    if (pressed_)
        OffsetRect(&Text, 1, 1);
    detail::DrawControlText(*Canvas(), Text, Caption(), DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled());
    if (Focused()) {
        RECT Focus = ClientRect();
        InflateRect(&Focus, -4, -4);
        DrawFocusRect(DC, &Focus);
    }
}

const TMetaClass& TLabel::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TLabel>("TLabel", &TGraphicControl::StaticClass())
        .String("Caption", &TLabel::Caption, &TLabel::SetCaption)
        .Enum("Alignment", AlignmentType(), &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify)
        .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true)
        .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false)
        .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false)
        .Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true)
        .Component("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
        .Build();
    return Class;
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    StoreBounds(0, 0, 65, 17);
    SetParentColor(true);
}

void TLabel::Changed()
{
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment Value)
{
    alignment_ = Value;
    Invalidate();
}

void TLabel::SetAutoSize(bool Value)
{
    autoSize_ = Value;
    Changed();
}

void TLabel::SetWordWrap(bool Value)
{
    wordWrap_ = Value;
    Changed();
}

void TLabel::SetTransparent(bool Value)
{
    transparent_ = Value;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool Value)
{
    showAccelChar_ = Value;
    Changed();
}

void TLabel::SetFocusControl(TWinControl* Value)
{
    focusControl_ = Value;
    // FreeNotification makes Value report its removal, and Notification uses that report to clear
    // focusControl_.
    if (Value)
        Value->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

// AdjustBounds does nothing while loading, so the size is computed here once all properties have
// been read.
void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

UINT TLabel::TextFormat() const
{
    // Ordered like the names in AlignmentType, so alignment_ indexes the array directly.
    static constexpr UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return DT_EXPANDTABS | Alignments[alignment_] | (wordWrap_ ? DT_WORDBREAK : 0) | (showAccelChar_ ? 0 : DT_NOPREFIX);
}

void TLabel::AdjustBounds()
{
    if (!autoSize_ || ComponentState().Contains(csLoading))
        return;
    // An empty caption still measures one line.
    const std::string Text = Caption().empty() || (showAccelChar_ && Caption() == "&") ? Caption() + " " : Caption();
    const HDC DC = CreateCompatibleDC(0);
    const HGDIOBJ Old = SelectObject(DC, Font()->Handle());
    // With wrapping, the current width fixes the line length and DT_CALCRECT finds the height.
    // Without wrapping, a right edge of 0 lets DrawText report the single-line width.
    RECT R{0, 0, wordWrap_ ? Width() : 0, 0};
    DrawTextA(DC, Text.c_str(), -1, &R, TextFormat() | DT_CALCRECT);
    SelectObject(DC, Old);
    DeleteDC(DC);
    // Right-justified labels keep their right edge: a label at Left 10 and Width 65 whose text
    // measures 40 moves to X 35.
    const int32_t X = alignment_ == taRightJustify ? Left() + Width() - R.right : Left();
    SetBounds(X, Top(), R.right, R.bottom);
}

bool TLabel::FocusOnAccel(WORD Key)
{
    if (!focusControl_ || !Enabled() || !showAccelChar_ || !IsAccel(Key, Caption()) || !focusControl_->CanFocus())
        return false;
    focusControl_->SetFocus();
    return true;
}

void TLabel::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGCHAR) {
        // Result is 1 only when the accelerator moved focus; this message never reaches the base
        // handler.
        Message.Result = FocusOnAccel(WORD(Message.WParam));
        return;
    }
    TGraphicControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED)
        AdjustBounds();
}

void TLabel::Paint()
{
    const RECT R = ClientRect();
    if (!transparent_)
        Canvas()->FillRect(R);
    detail::DrawControlText(*Canvas(), R, Caption(), TextFormat(), Enabled());
}
