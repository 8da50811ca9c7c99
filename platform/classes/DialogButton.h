// The push button of the message forms: a click ends its form's modal loop
// with the button's ModalResult; Enter clicks the focused button or else the
// default one, Escape the cancel one.
#pragma once

#include "platform/classes/CustomControl.h"
#include "platform/classes/Form.h"

class TDialogButton : public TCustomControl {
public:
    explicit TDialogButton(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    bool Default() const { return default_; }
    void SetDefault(bool Value) { default_ = Value; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }

    void Click() override;
    void WndProc(TMessage& Message) override;

private:
    // Enter goes to this button.
    bool TakesEnter() const;

    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};
