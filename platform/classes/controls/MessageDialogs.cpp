/*
 * Builds message dialogs from a bit set of TMsgDlgBtn values. Buttons appear in the fixed order of
 * ButtonKinds whatever the bit order, the default and cancel buttons are picked by fixed
 * preference, and the caption and icon follow the dialog kind. MessageDlg adds the help hook, runs
 * the form modally and frees it.
 */
#include "platform/classes/controls/MessageDialogs.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageForm.h"
#include "platform/win/user/Icons.h"

#include <array>

namespace {

struct TButtonKind {
    TMsgDlgBtn Button;
    TDialogButtonSpec Look;
};

const std::array<TButtonKind, 9>& ButtonKinds()
{
    // This order is the left-to-right order of the buttons on the dialog.
    static const std::array<TButtonKind, 9> Kinds{{
        {mbYes, {"Yes", "&Yes", mrYes}},
        {mbNo, {"No", "&No", mrNo}},
        {mbOK, {"OK", "OK", mrOk}},
        {mbCancel, {"Cancel", "Cancel", mrCancel}},
        {mbAbort, {"Abort", "&Abort", mrAbort}},
        {mbRetry, {"Retry", "&Retry", mrRetry}},
        {mbIgnore, {"Ignore", "&Ignore", mrIgnore}},
        {mbAll, {"All", "&All", mrAll}},
        {mbHelp, {"Help", "&Help", mrNone}},
    }};
    return Kinds;
}

std::string DialogCaption(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    // mtCustom takes the application's title, or an empty caption when there is no application.
    default: return Application ? Application->Title() : std::string();
    }
}

// The stock icon of a kind of dialog; none for mtCustom.
HICON DialogIcon(TMsgDlgType DlgType)
{
    switch (DlgType) {
    case mtWarning: return LoadIconA(0, IDI_EXCLAMATION);
    case mtError: return LoadIconA(0, IDI_HAND);
    case mtInformation: return LoadIconA(0, IDI_ASTERISK);
    case mtConfirmation: return LoadIconA(0, IDI_QUESTION);
    default: return 0;
    }
}

bool Has(TMsgDlgButtons Buttons, TMsgDlgBtn Button)
{
    return Buttons & MsgDlgButton(Button);
}

TMsgDlgBtn DefaultButton(TMsgDlgButtons Buttons)
{
    if (Has(Buttons, mbOK))
        return mbOK;
    if (Has(Buttons, mbYes))
        return mbYes;
    // When Retry is absent too, Default stays 0 in CreateMessageDialog and the first button
    // becomes the default. mbAbortRetryIgnore gives Retry, at index 1.
    return mbRetry;
}

TMsgDlgBtn CancelButton(TMsgDlgButtons Buttons)
{
    if (Has(Buttons, mbCancel))
        return mbCancel;
    if (Has(Buttons, mbNo))
        return mbNo;
    // When the chosen button is absent, Cancel stays empty and no button is the cancel button, as
    // with mbAbortRetryIgnore.
    return mbOK;
}

} // namespace

TCustomForm* CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    std::vector<TDialogButtonSpec> Specs;
    std::size_t Default = 0;
    std::optional<std::size_t> Cancel;
    for (const TButtonKind& Kind : ButtonKinds()) {
        if (!Has(Buttons, Kind.Button))
            continue;
        if (Kind.Button == DefaultButton(Buttons))
            Default = Specs.size();
        if (Kind.Button == CancelButton(Buttons))
            Cancel = Specs.size();
        Specs.push_back(Kind.Look);
    }
    return new TMessageForm(Application, DialogCaption(DlgType), Msg, Specs, Default, Cancel, DialogIcon(DlgType));
}

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx)
{
    // The cast holds because CreateMessageDialog builds a TMessageForm.
    auto* Form = static_cast<TMessageForm*>(CreateMessageDialog(Msg, DlgType, Buttons));
    Form->SetHelpContext(HelpCtx);
    for (std::size_t I = 0; I < Form->ButtonCount(); ++I)
        if (Form->Button(I)->Name() == "Help")
            Form->Button(I)->OnClick = [HelpCtx](TObject*) { Application->HelpContext(HelpCtx); };
    return ExecuteAndFree(Form);
}
