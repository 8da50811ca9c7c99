/*
 * Implements the standard controls: push button, check box, radio button, label, static text and
 * group box. Each paints itself with GDI frame controls and text drawing. TButtonControl keeps a
 * pressed state that mouse and keyboard share. A left press captures the mouse and tracks the
 * pointer, Space down and up press and then click, and a caption accelerator focuses and clicks.
 * The check box and radio button both draw through PaintMarked. The label and static text resize
 * to their captions through AdjustBounds when AutoSize is on, and pass their accelerator on to
 * FocusControl.
 */
#include "platform/classes/controls/StdCtrls.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/FrameControls.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/gdi/TextDraw.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowFocus.h"

namespace {

// The DrawTextA format of a label's or static text's caption.
UINT LabelFormat(TAlignment Alignment, bool WordWrap, bool ShowAccelChar)
{
    // The table is indexed by the TAlignment value in AlignmentType's order. DT_NOPREFIX makes '&'
    // draw literally when accelerators are hidden.
    static constexpr UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return DT_EXPANDTABS | Alignments[Alignment] | (WordWrap ? DT_WORDBREAK : 0) | (ShowAccelChar ? 0 : DT_NOPREFIX);
}

// The size DrawTextA gives Text in Font, broken within Width with
// DT_WORDBREAK. An empty caption still measures one line.
SIZE MeasureCaption(TFont* Font, const std::string& Text, UINT Format, int32_t Width)
{
    // An empty caption, or a lone '&' that prefix processing draws as nothing, gets a space
    // appended so it measures one line high rather than zero.
    const bool Blank = Text.empty() || (!(Format & DT_NOPREFIX) && Text == "&");
    return detail::TTextMeasurer(Font->Handle()).DrawnSize(Blank ? Text + " " : Text, Format, Width);
}

// Alt and the accelerator of an enabled caption focus its control.
bool FocusOnAccel(TWinControl* Target, const TControl& Label, bool ShowAccelChar, WORD Key)
{
    // Any failed condition leaves focus alone; callers store the result in Message.Result, so true
    // marks the key as handled.
    if (!Target || !Label.Enabled() || !ShowAccelChar || !IsAccel(Key, Label.Caption()) || !Target->CanFocus())
        return false;
    Target->SetFocus();
    return true;
}

bool ArrowKeyDown()
{
    // GetKeyState is negative while a key is down; this tells when focus arrived by arrow
    // navigation.
    for (UINT Key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN})
        if (GetKeyState(int(Key)) < 0)
            return true;
    return false;
}

const bool Registered = (RegisterClasses({&TButton::StaticClass(), &TLabel::StaticClass(), &TCheckBox::StaticClass(),
                                          &TRadioButton::StaticClass(), &TStaticText::StaticClass(),
                                          &TGroupBox::StaticClass()}),
                         true);

} // namespace

const TEnumType& AlignmentType()
{
    // The names follow TAlignment's order, which LabelFormat's table also relies on.
    static const TEnumType Type("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return Type;
}

bool IsAccel(WORD Key, const std::string& Caption)
{
    // Only the first single '&' counts, and a trailing '&' is ignored by the loop bound. In "Save
    // && &Quit" the "&&" is skipped, and Q matches key 'q' or 'Q'.
    for (std::size_t I = 0; I + 1 < Caption.size(); ++I) {
        if (Caption[I] != '&')
            continue;
        if (Caption[I + 1] != '&')
            return AnsiUpperCase(std::string(1, Caption[I + 1])) == AnsiUpperCase(std::string(1, char(Key)));
        ++I; // "&&" is a plain "&"
    }
    return false;
}

const TMetaClass& TButtonControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TButtonControl>("TButtonControl", &TCustomControl::StaticClass())
                                        .String("Caption", &TButtonControl::Caption, &TButtonControl::SetCaption)
                                        .Boolean("TabStop", &TButtonControl::TabStop, &TButtonControl::SetTabStop)
                                        .Default(true)
                                        .Build();
    return Class;
}

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
}

void TButtonControl::SetPressed(bool Value)
{
    // Repaints only on an actual change, so repeated mouse moves cost nothing.
    if (Value == pressed_)
        return;
    pressed_ = Value;
    Invalidate();
}

bool TButtonControl::HandleKey(const TMessage& Message)
{
    // The accelerator focuses the button before clicking.
    if (Message.Msg == CM_DIALOGCHAR && Enabled() && IsAccel(WORD(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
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
    // A key-up clicks only after a key-down seen here, so Space released after focus arrives with
    // the key held does not click.
    if (Message.Msg == WM_KEYUP && spaceHeld_) {
        spaceHeld_ = false;
        SetPressed(false);
        Click();
        return true;
    }
    return false;
}

void TButtonControl::WndProc(TMessage& Message)
{
    if (HandleKey(Message)) {
        // Result is 1 only for CM_DIALOGCHAR; the Space messages are handled but report 0.
        Message.Result = Message.Msg == CM_DIALOGCHAR;
        return;
    }
    TCustomControl::WndProc(Message);
    // Losing focus cancels a Space press so the button is not left drawn pressed; both focus
    // changes repaint for the focus rectangle.
    if (Message.Msg == WM_KILLFOCUS) {
        spaceHeld_ = false;
        SetPressed(false);
    }
    if (Message.Msg == WM_KILLFOCUS || Message.Msg == WM_SETFOCUS)
        Invalidate();
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    mouseHeld_ = true;
    if (CanFocus() && !Focused())
        SetFocus();
    // Capture keeps mouse moves and the release coming when the pointer leaves the button.
    SetCapture(Handle());
    SetPressed(true);
}

void TButtonControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!mouseHeld_)
        return;
    const RECT Client = ClientRect();
    // The pressed look follows the pointer: outside the client rectangle the button draws
    // released.
    SetPressed(PtInRect(&Client, POINT{X, Y}));
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    // Only a left release that ends a press started here clears the held state and the capture.
    if (Button == mbLeft && mouseHeld_) {
        mouseHeld_ = false;
        ReleaseCapture();
        SetPressed(false);
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButtonControl::DrawCaption(RECT R, UINT Format)
{
    detail::DrawControlText(*Canvas(), R, Caption(), Format, Enabled());
}

void TButtonControl::PaintMarked(UINT State, TAlignment Alignment)
{
    constexpr int32_t MarkSize = 13;
    constexpr int32_t Gap = 4;
    const RECT Client = ClientRect();
    const int32_t Top = (Client.bottom - MarkSize) / 2;
    // Alignment places the text against the mark: the default taRightJustify puts the mark on the
    // left and the text on its right.
    const bool MarkLeft = Alignment != taLeftJustify;
    // The 13-pixel mark is centred vertically: a client height of 17 gives top 2.
    RECT Mark{MarkLeft ? 0 : Client.right - MarkSize, Top, 0, Top + MarkSize};
    Mark.right = Mark.left + MarkSize;
    DrawFrameControl(Canvas()->Handle(), &Mark, DFC_BUTTON, State | (Enabled() ? 0 : DFCS_INACTIVE));
    RECT Text = MarkLeft ? RECT{MarkSize + Gap, 0, Client.right, Client.bottom}
                         : RECT{0, 0, Client.right - MarkSize - Gap, Client.bottom};
    DrawCaption(Text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!Focused())
        return;
    RECT Extent = Text;
    // DT_CALCRECT only measures, so the focus rectangle hugs the caption and not the whole text
    // area.
    DrawTextA(Canvas()->Handle(), Caption().c_str(), -1, &Extent, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    const int32_t TextTop = (Client.bottom - (Extent.bottom - Extent.top)) / 2;
    // One pixel of padding around the measured text, with the same vertical centring as the
    // caption.
    RECT Focus{Extent.left - 1, TextTop - 1, Extent.right + 1, TextTop + Extent.bottom - Extent.top + 1};
    DrawFocusRect(Canvas()->Handle(), &Focus);
}

const TMetaClass& TButton::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TButton>("TButton", &TButtonControl::StaticClass())
                                        .Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
                                        .Default(mrNone)
                                        .Boolean("Default", &TButton::Default, &TButton::SetDefault)
                                        .Default(false)
                                        .Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel)
                                        .Default(false)
                                        .Build();
    return Class;
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetColor(clBtnFace);
    StoreBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool Value)
{
    default_ = Value;
    Invalidate();
}

// The form takes the button's result first, so that OnClick can change it.
void TButton::Click()
{
    // The result is handed over only when ModalResult is set and a parent form exists.
    if (TCustomForm* Form = GetParentForm(this); Form && modalResult_ != mrNone)
        Form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

bool TButton::IsActiveDefault() const
{
    // A focused button is always the active default. Otherwise a Default button is active only
    // while the active control is not a button, so a focused other button takes Enter.
    if (Focused())
        return true;
    return default_ && !dynamic_cast<TButton*>(Screen ? Screen->ActiveControl() : nullptr);
}

void TButton::WndProc(TMessage& Message)
{
    // Enter triggers the active default and Escape triggers a Cancel button; Result 1 marks the
    // key consumed.
    if (Message.Msg == CM_DIALOGKEY && Enabled() &&
        ((Message.WParam == VK_RETURN && IsActiveDefault()) || (Message.WParam == VK_ESCAPE && cancel_))) {
        Click();
        Message.Result = 1;
        return;
    }
    TButtonControl::WndProc(Message);
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) {
        // The default frame moves between buttons with the focus.
        if (TCustomForm* Form = GetParentForm(this))
            Form->Invalidate();
    }
}

void TButton::Paint()
{
    const HDC DC = Canvas()->Handle();
    RECT R = ClientRect();
    // The active default gets a one-pixel window-frame border, and a pressed default draws flat
    // inside it.
    const bool Framed = IsActiveDefault();
    if (Framed) {
        FrameRect(DC, &R, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&R, -1, -1);
    }
    UINT State = DFCS_BUTTONPUSH;
    if (Pressed())
        State |= DFCS_PUSHED | (Framed ? DFCS_FLAT : 0);
    DrawFrameControl(DC, &R, DFC_BUTTON, State);
    // The face inside the edges, shifted when pushed.
    InflateRect(&R, -2, -2);
    if (Pressed())
        OffsetRect(&R, 1, 1);
    PaintFace(R);
    if (Focused()) {
        RECT Focus = ClientRect();
        InflateRect(&Focus, -4, -4);
        DrawFocusRect(DC, &Focus);
    }
}

void TButton::PaintFace(RECT Face)
{
    DrawCaption(Face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

const TEnumType& CheckBoxStateType()
{
    // The name order matches TCheckBoxState, which indexes Next in Click.
    static const TEnumType Type("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
    return Type;
}

const TMetaClass& TCheckBox::StaticClass()
{
    // Checked is not stored because State carries the same information.
    static const TMetaClass Class = TClassBuilder<TCheckBox>("TCheckBox", &TButtonControl::StaticClass())
                                        .Enum("Alignment", AlignmentType(), &TCheckBox::Alignment,
                                              &TCheckBox::SetAlignment)
                                        .Default(taRightJustify)
                                        .Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed)
                                        .Default(false)
                                        .Enum("State", CheckBoxStateType(), &TCheckBox::State, &TCheckBox::SetState)
                                        .Default(cbUnchecked)
                                        .Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked)
                                        .Stored(false)
                                        .Boolean("ParentColor", &TCheckBox::ParentColor, &TCheckBox::SetParentColor)
                                        .Default(true)
                                        .Build();
    return Class;
}

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetParentColor(true);
    StoreBounds(0, 0, 97, 17);
}

void TCheckBox::SetState(TCheckBoxState Value)
{
    if (Value == state_)
        return;
    state_ = Value;
    Invalidate();
    // A state set from code fires OnClick too, except while loading. Calling TCheckBox::Click here
    // would set the state again.
    if (!ComponentState().Contains(csLoading))
        TButtonControl::Click(); // OnClick
}

void TCheckBox::SetAlignment(TAlignment Value)
{
    alignment_ = Value;
    Invalidate();
}

void TCheckBox::Click()
{
    // Unchecked becomes checked. Checked becomes grayed when AllowGrayed is on, otherwise
    // unchecked. Grayed becomes unchecked.
    static constexpr TCheckBoxState Next[] = {cbChecked, cbUnchecked, cbUnchecked};
    SetState(state_ == cbChecked && allowGrayed_ ? cbGrayed : Next[state_]);
}

void TCheckBox::Paint()
{
    UINT State = DFCS_BUTTONCHECK;
    if (state_ != cbUnchecked)
        State |= DFCS_CHECKED;
    // Grayed draws as checked and inactive; a press on an ungrayed box draws pushed.
    if (state_ == cbGrayed || Pressed())
        State |= state_ == cbGrayed ? DFCS_INACTIVE : DFCS_PUSHED;
    PaintMarked(State, alignment_);
}

const TMetaClass& TRadioButton::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TRadioButton>("TRadioButton", &TButtonControl::StaticClass())
            .Enum("Alignment", AlignmentType(), &TRadioButton::Alignment, &TRadioButton::SetAlignment)
            .Default(taRightJustify)
            .Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked)
            .Default(false)
            .Boolean("TabStop", &TRadioButton::TabStop, &TRadioButton::SetTabStop)
            .Default(false)
            .Boolean("ParentColor", &TRadioButton::ParentColor, &TRadioButton::SetParentColor)
            .Default(true)
            .Build();
    return Class;
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetTabStop(false); // only the checked one of a group is
    SetParentColor(true);
    StoreBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool Value)
{
    if (Value == checked_)
        return;
    checked_ = Value;
    // TabStop follows Checked, so only the checked button of a group is reached by Tab.
    SetTabStop(Value);
    Invalidate();
    if (!Value)
        return;
    // Only becoming checked unchecks siblings and fires OnClick. An unchecking sibling returns
    // before this, so there is no recursion.
    UncheckSiblings();
    if (!ComponentState().Contains(csLoading))
        TButtonControl::Click(); // OnClick
}

void TRadioButton::WndProc(TMessage& Message)
{
    TButtonControl::WndProc(Message);
    // Focus that arrives while an arrow key is held checks the button, so arrow navigation within
    // a group selects.
    if (Message.Msg == WM_SETFOCUS && ArrowKeyDown())
        SetChecked(true);
}

void TRadioButton::UncheckSiblings()
{
    if (!Parent())
        return;
    // A group is every TRadioButton with the same parent; other controls between them do not split
    // it.
    for (int32_t I = 0; I < Parent()->ControlCount(); ++I)
        if (auto* Sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(I)); Sibling && Sibling != this)
            Sibling->SetChecked(false);
}

void TRadioButton::SetAlignment(TAlignment Value)
{
    alignment_ = Value;
    Invalidate();
}

void TRadioButton::Paint()
{
    PaintMarked(DFCS_BUTTONRADIO | (checked_ ? DFCS_CHECKED : 0) | (Pressed() ? DFCS_PUSHED : 0), alignment_);
}

const TMetaClass& TLabel::StaticClass()
{
    // TLabel derives from TGraphicControl and has no window of its own; it gets accelerators
    // through CM_DIALOGCHAR.
    static const TMetaClass Class = TClassBuilder<TLabel>("TLabel", &TGraphicControl::StaticClass())
                                        .String("Caption", &TLabel::Caption, &TLabel::SetCaption)
                                        .Enum("Alignment", AlignmentType(), &TLabel::Alignment, &TLabel::SetAlignment)
                                        .Default(taLeftJustify)
                                        .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize)
                                        .Default(true)
                                        .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap)
                                        .Default(false)
                                        .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent)
                                        .Default(false)
                                        .Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar)
                                        .Default(true)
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
    // Bounds are fitted before the repaint so that the new caption layout is drawn.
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
    // Registers for a free notification, so Notification clears the pointer when the target is
    // destroyed.
    if (Value)
        Value->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

void TLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

UINT TLabel::TextFormat() const
{
    return LabelFormat(alignment_, wordWrap_, showAccelChar_);
}

SIZE TLabel::TextSize(int32_t WrapWidth) const
{
    // The wrap width applies only with WordWrap; 0 measures the caption unbroken.
    return MeasureCaption(Font(), Caption(), TextFormat(), wordWrap_ ? WrapWidth : 0);
}

void TLabel::AdjustBounds()
{
    // Skipped while loading; Loaded runs it once all properties are set.
    if (!autoSize_ || ComponentState().Contains(csLoading))
        return;
    const SIZE Size = TextSize(Width());
    // A right-justified label keeps its right edge: Left 10, Width 65 and text 40 wide give X 35,
    // so the edge stays at 75. With WordWrap, the current width is the wrap width.
    const int32_t X = alignment_ == taRightJustify ? Left() + Width() - Size.cx : Left();
    SetBounds(X, Top(), Size.cx, Size.cy);
}

void TLabel::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGCHAR) {
        // The message stops here whether or not the accelerator matched; Result reports the match.
        Message.Result = FocusOnAccel(focusControl_, *this, showAccelChar_, WORD(Message.WParam));
        return;
    }
    TGraphicControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED)
        AdjustBounds();
}

void TLabel::Paint()
{
    const RECT R = ClientRect();
    // A label that is not transparent clears its area with the canvas brush first.
    if (!transparent_)
        Canvas()->FillRect(R);
    detail::DrawControlText(*Canvas(), R, Caption(), TextFormat(), Enabled());
}

const TEnumType& StaticBorderStyleType()
{
    static const TEnumType Type("TStaticBorderStyle", {"sbsNone", "sbsSingle", "sbsSunken"});
    return Type;
}

const TMetaClass& TStaticText::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TStaticText>("TStaticText", &TCustomControl::StaticClass())
            .String("Caption", &TStaticText::Caption, &TStaticText::SetCaption)
            .Enum("Alignment", AlignmentType(), &TStaticText::Alignment, &TStaticText::SetAlignment)
            .Default(taLeftJustify)
            .Boolean("AutoSize", &TStaticText::AutoSize, &TStaticText::SetAutoSize)
            .Default(true)
            .Enum("BorderStyle", StaticBorderStyleType(), &TStaticText::BorderStyle, &TStaticText::SetBorderStyle)
            .Default(sbsNone)
            .Boolean("ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar)
            .Default(true)
            .Component("FocusControl", &TStaticText::FocusControl, &TStaticText::SetFocusControl)
            .Boolean("ParentColor", &TStaticText::ParentColor, &TStaticText::SetParentColor)
            .Default(true)
            .Build();
    return Class;
}

TStaticText::TStaticText(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(true);
    StoreBounds(0, 0, 65, 17);
}

void TStaticText::SetAlignment(TAlignment Value)
{
    alignment_ = Value;
    Invalidate();
}

void TStaticText::SetAutoSize(bool Value)
{
    autoSize_ = Value;
    AdjustBounds();
}

void TStaticText::SetBorderStyle(TStaticBorderStyle Value)
{
    if (Value == borderStyle_)
        return;
    borderStyle_ = Value;
    // The border comes from window styles in CreateParams, so the window must be recreated.
    RecreateWnd();
    AdjustBounds();
}

void TStaticText::SetShowAccelChar(bool Value)
{
    showAccelChar_ = Value;
    AdjustBounds();
    Invalidate();
}

void TStaticText::SetFocusControl(TWinControl* Value)
{
    focusControl_ = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TStaticText::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

void TStaticText::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == sbsSingle)
        Params.Style |= WS_BORDER;
    if (borderStyle_ == sbsSunken)
        Params.ExStyle |= WS_EX_STATICEDGE;
}

void TStaticText::Loaded()
{
    TCustomControl::Loaded();
    AdjustBounds();
}

UINT TStaticText::TextFormat() const
{
    // Static text never wraps.
    return LabelFormat(alignment_, false, showAccelChar_);
}

void TStaticText::AdjustBounds()
{
    if (!autoSize_ || ComponentState().Contains(csLoading))
        return;
    const SIZE Size = MeasureCaption(Font(), Caption(), TextFormat(), 0);
    // Either border style adds 2 pixels to each dimension: text 40 by 13 gives 42 by 15.
    const int32_t Border = borderStyle_ == sbsNone ? 0 : 2;
    SetBounds(Left(), Top(), Size.cx + Border, Size.cy + Border);
}

void TStaticText::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGCHAR) {
        Message.Result = FocusOnAccel(focusControl_, *this, showAccelChar_, WORD(Message.WParam));
        return;
    }
    TCustomControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED)
        AdjustBounds();
}

void TStaticText::Paint()
{
    detail::DrawControlText(*Canvas(), ClientRect(), Caption(), TextFormat(), Enabled());
}

const TMetaClass& TCustomGroupBox::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCustomGroupBox>("TCustomGroupBox", &TCustomControl::StaticClass())
                                        .String("Caption", &TCustomGroupBox::Caption, &TCustomGroupBox::SetCaption)
                                        .Boolean("ParentColor", &TCustomGroupBox::ParentColor,
                                                 &TCustomGroupBox::SetParentColor)
                                        .Default(true)
                                        .Build();
    return Class;
}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentColor(true);
    StoreBounds(0, 0, 185, 105);
}

int32_t TCustomGroupBox::CaptionHeight() const
{
    // The caption height is the drawn height of "0" in the current font.
    return detail::MeasureText(Font(), "0").cy;
}

void TCustomGroupBox::AdjustClientRect(RECT& Rect) const
{
    // Children sit below the caption line and one pixel inside the frame.
    Rect.top += CaptionHeight();
    InflateRect(&Rect, -1, -1);
}

void TCustomGroupBox::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGCHAR && Enabled() && IsAccel(WORD(Message.WParam), Caption()) && CanFocus()) {
        // The accelerator calls SelectNext with no current control instead of focusing the box
        // itself.
        SelectNext(nullptr, true, true);
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

void TCustomGroupBox::Paint()
{
    const HDC DC = Canvas()->Handle();
    const int32_t LineHeight = CaptionHeight();
    RECT Frame = ClientRect();
    // The frame's top line runs through the middle of the caption line: a height of 16 puts it at
    // 7.
    Frame.top = LineHeight / 2 - 1;
    DrawEdge(DC, &Frame, EDGE_ETCHED, BF_RECT);
    if (Caption().empty())
        return;
    // The caption sits on the top line, on the box's own colour.
    const SIZE Size = detail::MeasureText(Font(), Caption());
    const RECT Text{8, 0, 8 + Size.cx, LineHeight};
    // The fill blanks the frame line behind the caption, which starts 8 pixels in, before the text
    // is drawn on the box's own colour.
    Canvas()->FillRect(Text);
    detail::DrawControlText(*Canvas(), Text, Caption(), DT_LEFT | DT_SINGLELINE, Enabled());
}

const TMetaClass& TGroupBox::StaticClass()
{
    // TGroupBox adds nothing to TCustomGroupBox but its registered class name.
    static const TMetaClass Class = TClassBuilder<TGroupBox>("TGroupBox", &TCustomGroupBox::StaticClass()).Build();
    return Class;
}
