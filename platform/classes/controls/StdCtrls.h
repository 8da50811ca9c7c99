// The standard controls in the Windows 95 look: push buttons, labels, static
// texts, check boxes, radio buttons and group boxes.
#pragma once

#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/GraphicControl.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
const TEnumType& AlignmentType();

// Whether Key (a character) is the accelerator that an "&" marks in Caption.
bool IsAccel(WORD Key, const std::string& Caption);

// A control pushed like a button: the mouse pushes it while held over it,
// Space while held down, and letting go over it (or of Space) clicks it; so
// does Alt with its accelerator. Click is what a push does.
class TButtonControl : public TCustomControl {
public:
    explicit TButtonControl(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Shown pushed in: the mouse or Space holds it down.
    bool Pressed() const { return pressed_; }

    void WndProc(TMessage& Message) override;

protected:
    // The left mouse button went down on the control and is still held.
    bool MouseHeld() const { return mouseHeld_; }
    // Draws the caption in R, embossed when disabled.
    void DrawCaption(RECT R, UINT Format);
    // Draws a check box or radio mark (DrawFrameControl's State) on the side
    // Alignment leaves free, the caption beside it, and the focus around the
    // caption.
    void PaintMarked(UINT State, TAlignment Alignment);
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
    void SetPressed(bool Value);
    bool HandleKey(const TMessage& Message);

    bool pressed_ = false;
    bool mouseHeld_ = false;
    bool spaceHeld_ = false;
};

// A push button. A click ends its form's modal loop with the button's
// ModalResult; Enter clicks the focused button or else the default one,
// Escape the cancel one.
class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    bool Default() const { return default_; }
    void SetDefault(bool Value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }

    void Click() override;
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    // Draws what the button shows inside its edges (the caption, centred).
    virtual void PaintFace(RECT Face);

private:
    // Enter goes to this button, and it wears the black default frame: it has
    // the focus, or it is the default and no other button has.
    bool IsActiveDefault() const;

    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
const TEnumType& CheckBoxStateType();

// A box with a check mark and its caption: beside the box on the right
// (Alignment taRightJustify) or on its left (taLeftJustify). A push moves
// the state on (grayed between checked and unchecked with AllowGrayed); any
// change of State, by the user or by code, runs OnClick.
class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState Value);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // Moves the state on.
    void Click() override;

protected:
    void Paint() override;

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
};

// A round button with its caption; checking one unchecks the other radio
// buttons of its parent. A push checks it; checking it, by the user or by
// code, runs OnClick.
class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // Checks the button.
    void Click() override { SetChecked(true); }
    // An arrow key that brings the focus checks the button.
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;

private:
    void UncheckSiblings();

    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};

// A text drawn in its parent's window. AutoSize fits the bounds to the text
// (broken into lines within the width with WordWrap; a right-aligned label
// keeps its right edge); Transparent leaves the parent's background under it; the character
// after an "&" is the accelerator that, with Alt, focuses FocusControl.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);

    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Fits the bounds to the text when AutoSize is on (labels with a margin
    // around their text add it).
    virtual void AdjustBounds();
    // The size of the caption's text, broken into lines within WrapWidth
    // with WordWrap.
    SIZE TextSize(int32_t WrapWidth) const;

private:
    UINT TextFormat() const;
    void Changed();

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
const TEnumType& StaticBorderStyleType();

// A text in a window of its own, with a black (sbsSingle) or sunken
// (sbsSunken) border. AutoSize fits the window to the text; the character
// after an "&" is the accelerator that, with Alt, focuses FocusControl.
class TStaticText : public TCustomControl {
public:
    explicit TStaticText(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    TStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    UINT TextFormat() const;
    void AdjustBounds();

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TStaticBorderStyle borderStyle_ = sbsNone;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

// A frame with a caption around a group of controls: an etched line with the
// caption over it at the top left. Aligned controls keep inside the frame.
class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    void AdjustClientRect(RECT& Rect) const override;
    // Alt with the caption's accelerator focuses the first tab stop inside.
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    // The height of a line of the caption's font.
    int32_t CaptionHeight() const;
};

class TGroupBox : public TCustomGroupBox {
public:
    using TCustomGroupBox::TCustomGroupBox;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
