/*
 * Builds a message box from MB_ flags: the low four bits pick the button set, bits 8 to 11 the
 * default button and the icon bits a stock icon. The result is a TMessageForm that is run modally
 * and then freed.
 */
#include "platform/classes/controls/MessageBox.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageForm.h"
#include "platform/win/user/Icons.h"

#include <optional>

namespace {

const TDialogButtonSpec kOk{"OK", "OK", IDOK};
const TDialogButtonSpec kCancel{"Cancel", "Cancel", IDCANCEL};
const TDialogButtonSpec kAbort{"Abort", "&Abort", IDABORT};
const TDialogButtonSpec kRetry{"Retry", "&Retry", IDRETRY};
const TDialogButtonSpec kIgnore{"Ignore", "&Ignore", IDIGNORE};
const TDialogButtonSpec kYes{"Yes", "&Yes", IDYES};
const TDialogButtonSpec kNo{"No", "&No", IDNO};

std::vector<TDialogButtonSpec> ButtonSet(UINT Type)
{
    // Only the button-set bits count; MB_OK and any unknown value give a lone OK.
    switch (Type & 0xF) {
    case MB_OKCANCEL: return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE: return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
    case MB_YESNO: return {kYes, kNo};
    case MB_RETRYCANCEL: return {kRetry, kCancel};
    default: return {kOk};
    }
}

std::optional<std::size_t> CancelIndex(const std::vector<TDialogButtonSpec>& Buttons)
{
    // Escape maps to the Cancel button. A box whose only button is OK gets OK, while sets like
    // Yes/No or Abort/Retry/Ignore get none.
    for (std::size_t I = 0; I < Buttons.size(); ++I)
        if (Buttons[I].Result == IDCANCEL)
            return I;
    if (Buttons.size() == 1)
        return 0;
    return std::nullopt;
}

// The stock icon of the MB_ICON flags, if any.
HICON BoxIcon(UINT Type)
{
    switch (Type & MB_ICONMASK) {
    case MB_ICONHAND: return LoadIconA(0, IDI_HAND);
    case MB_ICONQUESTION: return LoadIconA(0, IDI_QUESTION);
    case MB_ICONEXCLAMATION: return LoadIconA(0, IDI_EXCLAMATION);
    case MB_ICONASTERISK: return LoadIconA(0, IDI_ASTERISK);
    default: return 0;
    }
}

} // namespace

int32_t MessageBoxA(HWND, const char* Text, const char* Caption, UINT Type)
{
    const std::vector<TDialogButtonSpec> Buttons = ButtonSet(Type);
    // Every set has at least one button, so size minus one cannot underflow. The default index is
    // clamped onto the last button: MB_DEFBUTTON3 gives 2, and with MB_YESNO that becomes 1, No.
    const std::size_t Default = std::min<std::size_t>((Type >> 8) & 0xF, Buttons.size() - 1);
    auto* Form = new TMessageForm(Application, Caption ? Caption : "Error", Text ? Text : "", Buttons, Default,
                                  CancelIndex(Buttons), BoxIcon(Type));
    if (Type & MB_TOPMOST)
        Form->SetFormStyle(fsStayOnTop);
    return ExecuteAndFree(Form);
}
