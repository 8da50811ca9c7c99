// Message dialogs: a text with a caption by its kind (or the application's
// title) and a set of buttons; the result is the clicked button's modal
// result. Enter clicks OK (or Yes), Escape Cancel (else No, else OK).
#pragma once

#include "platform/classes/controls/Form.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };

using TMsgDlgButtons = uint16_t; // bit n = TMsgDlgBtn n
constexpr TMsgDlgButtons MsgDlgButton(TMsgDlgBtn Button)
{
    return TMsgDlgButtons(1u << Button);
}
constexpr TMsgDlgButtons mbYesNoCancel = MsgDlgButton(mbYes) | MsgDlgButton(mbNo) | MsgDlgButton(mbCancel);
constexpr TMsgDlgButtons mbOKCancel = MsgDlgButton(mbOK) | MsgDlgButton(mbCancel);
constexpr TMsgDlgButtons mbAbortRetryIgnore = MsgDlgButton(mbAbort) | MsgDlgButton(mbRetry) | MsgDlgButton(mbIgnore);

// The dialog, owned by the application; the caller shows and frees it.
TCustomForm* CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The Help button asks the application for help on HelpCtx.
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx);
