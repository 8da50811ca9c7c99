/*
 * Turns clicks, Space, and dialog Enter or Escape keys into Click. After the inherited click,
 * Click hands any ModalResult other than mrNone to the parent form.
 */
#include "platform/classes/DialogButton.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/classes/Screen.h"
#include "platform/classes/Application.h"
#include "platform/win/Keyboard.h"

const TMetaClass& TDialogButton::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TDialogButton>("TDialogButton", &TCustomControl::StaticClass())
        .String("Caption", &TDialogButton::Caption, &TDialogButton::SetCaption)
        .Integer("ModalResult", &TDialogButton::ModalResult, &TDialogButton::SetModalResult).Default(mrNone)
        .Boolean("Default", &TDialogButton::Default, &TDialogButton::SetDefault).Default(false)
        .Boolean("Cancel", &TDialogButton::Cancel, &TDialogButton::SetCancel).Default(false)
        .Build();
    return Class;
}

TDialogButton::TDialogButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetTabStop(true);
    StoreBounds(0, 0, 75, 25);
}

void TDialogButton::Click()
{
    TCustomControl::Click();
    if (TCustomForm* Form = GetParentForm(this); Form && modalResult_ != mrNone)
        Form->SetModalResult(modalResult_);
}

bool TDialogButton::TakesEnter() const
{
    if (Focused())
        return true;
    // Without focus, Enter goes to the default button only while the active control is no dialog
    // button, so a focused other button keeps Enter for itself.
    return default_ && !dynamic_cast<TDialogButton*>(Screen ? Screen->ActiveControl() : nullptr);
}

void TDialogButton::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGKEY && Enabled() &&
        ((Message.WParam == VK_RETURN && TakesEnter()) || (Message.WParam == VK_ESCAPE && cancel_))) {
        Click();
        // Result 1 marks the dialog key as used, and the inherited handler never sees it.
        Message.Result = 1;
        return;
    }
    // Space clicks on key down and is not passed on.
    if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_SPACE) {
        Click();
        return;
    }
    TCustomControl::WndProc(Message);
}
