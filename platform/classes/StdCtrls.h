// The standard controls in the Windows 95 look: push buttons, labels, check
// boxes, radio buttons and group boxes.
#pragma once

#include "platform/classes/CustomControl.h"
#include "platform/classes/Form.h"
#include "platform/classes/GraphicControl.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
const TEnumType& AlignmentType();

// Whether Key (a character) is the accelerator that an "&" marks in Caption.
bool IsAccel(WORD Key, const std::string& Caption);

// A push button. A click ends its form's modal loop with the button's
// ModalResult; Space clicks the focused button (on its release, after it
// looked pushed), Enter the focused button or else the default one, Escape
// the cancel one.
class TButton : public TCustomControl {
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
    // Shown pushed in: the mouse or Space holds it down.
    bool Pressed() const { return pressed_; }

    void Click() override;
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
    // Enter goes to this button, and it wears the black default frame: it has
    // the focus, or it is the default and no other button has.
    bool IsActiveDefault() const;
    void SetPressed(bool Value);
    bool HandleKey(const TMessage& Message);

    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
    bool pressed_ = false;
    bool mouseHeld_ = false;
    bool spaceHeld_ = false;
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

private:
    UINT TextFormat() const;
    // Fits the bounds to the text when AutoSize is on.
    void AdjustBounds();
    void Changed();
    bool FocusOnAccel(WORD Key);

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};
