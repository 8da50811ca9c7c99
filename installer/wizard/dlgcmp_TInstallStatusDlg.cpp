/*
 * Shows a stack of status messages in one TInstallStatusForm. Notify reacts only when no
 * DialogManager is set: ncPushStatus puts a message on the stack and shows it, and ncPopStatus
 * drops the top one and shows the one below, or hides the form when none is left. ShowMessageText
 * creates the form on first use, then sizes it to the message and centres it across the screen.
 * The destructor deletes that form.
 */
#include "installer/wizard/dlgcmp_TInstallStatusDlg.h"

#include "installer/wizard/dlgcmp_TBaseContainer.h"
#include "installer/wizard/ordlg_InstallStatus.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/Font.h"
#include "platform/classes/graphics/TextMeasurer.h"

#include <cmath>

namespace {

const bool Registered = (RegisterClass(TInstallStatusDlg::StaticClass()), true);

// Gives 0 for a missing control, so the width sum in ShowMessageText still works without it.
int32_t LeftOf(const TComponent& Form, const char* Name)
{
    auto* Control = FormControl<TControl>(Form, Name);
    return Control ? Control->Left() : 0;
}

} // namespace

// No manager mode, order 0 and no notification code: this component acts only on status codes.
TInstallStatusDlg::TInstallStatusDlg(TComponent* AOwner)
    : TBaseInstallDlg(AOwner, {&TInstallStatusForm::StaticClass(), std::nullopt, 0, 0})
{
}

TInstallStatusDlg::~TInstallStatusDlg()
{
    // Deleting a null pointer does nothing, so a component whose form was never shown is handled
    // too.
    delete Dialog();
}

const TMetaClass& TInstallStatusDlg::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TInstallStatusDlg>("TInstallStatusDlg", &TBaseInstallDlg::StaticClass()).Build();
    return Class;
}

void TInstallStatusDlg::Notify(TInstallContainer* Sender, int32_t Code, TObject* Parameter)
{
    TBaseInstallDlg::Notify(Sender, Code, Parameter);
    // With a manager set, the base call is the only handling; the stack is left unchanged.
    if (DialogManager())
        return;
    if (Code == ncPushStatus)
        Push(Parameter);
    else if (Code == ncPopStatus)
        Pop();
}

void TInstallStatusDlg::Push(TObject* Parameter)
{
    if (!Parameter)
        throw CreateFmt<IException>("%s got a nil PO parameter", {Name()});
    // Any other object type raises instead of being read as a message.
    auto* Message = dynamic_cast<TMessageParameter*>(Parameter);
    if (!Message)
        throw CreateFmt<IException>("The PO object passed to %s is not a TMessageParameter object", {Name()});
    messages_.push_back(Message->Message);
    ShowMessageText(Message->Message);
}

void TInstallStatusDlg::Pop()
{
    // An extra ncPopStatus on an empty stack is ignored here and falls through to hiding the form.
    if (!messages_.empty())
        messages_.pop_back();
    // For example, push "A", push "B", then pop: "A" shows again; one more pop hides the form.
    if (!messages_.empty()) {
        ShowMessageText(messages_.back());
        return;
    }
    if (Dialog())
        Dialog()->Hide();
    // Lets the hide take effect on screen before control returns.
    if (Application)
        Application->ProcessMessages();
}

void TInstallStatusDlg::ShowMessageText(const std::string& Message)
{
    if (!Dialog()) {
        // The form is created lazily with Application as its owner, then set up through
        // AssignDialogProperties.
        SetDialog(static_cast<TBaseHarvicorForm*>(DialogClass().CreateInstance(Application)));
        AssignDialogProperties();
    }
    TBaseHarvicorForm& Form = *Dialog();
    auto* Label = FormControl<TLabel>(Form, "lblMessage");
    // Without lblMessage the message stays on the stack but the form is not shown.
    if (!Label)
        return;
    // No alignment and no word wrap, so AutoSize below makes the label one line as wide as the
    // text.
    Label->SetAlign(alNone);
    Label->SetWordWrap(false);
    Label->SetCaption(Message);
    // Each message is translated from its English text.
    Translate();
    // Putting the language back to English makes the next message translate from English, not from
    // the language just produced.
    SetCurrentLanguage(hlEnglish);
    Label->SetAutoSize(true);
    // Centres the label vertically: a client height of 100 and a label height of 20 give a top of
    // 50 - 10 = 40.
    Label->SetTop(static_cast<int32_t>(std::nearbyint(Form.ClientHeight() / 2.0 - Label->Height() / 2.0)));
    // The caption is read back after translation, so the width fits the translated text.
    const std::string& Text = Label->Caption();
    const int32_t TextWidth =
        detail::TTextMeasurer(Form.Font()->Handle()).TextWidth(Text.c_str(), static_cast<int32_t>(Text.size()));
    // Text width plus the left offsets of pnlBack, pnlMessage and the label, plus a margin of 25;
    // for example 200 + 8 + 4 + 10 + 25 = 247.
    Form.SetWidth(TextWidth + LeftOf(Form, "pnlBack") + LeftOf(Form, "pnlMessage") + Label->Left() + 25);
    // Without a Screen the form's own width is used, which puts the form at left 0.
    const int32_t ScreenWidth = Screen ? Screen->Width() : Form.Width();
    // A screen width of 1024 and a form width of 247 give 512 - 123.5 = 388.5, which nearbyint
    // rounds to 388 in the default rounding mode.
    Form.SetLeft(static_cast<int32_t>(std::nearbyint(ScreenWidth / 2.0 - Form.Width() / 2.0)));
    Form.Show();
    Form.Invalidate();
    if (Application)
        Application->ProcessMessages();
}
