/*
 * Carries out the install engine's host calls on the application and screen objects of a windowed
 * program. Each call checks for its object first, so it can run while that object is null.
 * WizardInstallHost hands out one shared host, built on its first call.
 */
#include "installer/wizard/WizardInstallHost.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/Screen.h"

#include <utility>

void TWizardInstallHost::ProcessMessages()
{
    if (Application)
        Application->ProcessMessages();
}

int16_t TWizardInstallHost::SetCursor(int16_t Cursor)
{
    if (!Screen)
        return crDefault;
    const TCursor previous = Screen->Cursor();
    Screen->SetCursor(Cursor);
    // Returns the previous cursor so the caller can put it back; without a screen it returns
    // crDefault.
    return previous;
}

bool TWizardInstallHost::Ask(const std::string& Text, THostQuestion Kind)
{
    const TMsgDlgType type = Kind == hqConfirmation ? mtConfirmation : mtInformation;
    // True only when OK is chosen; Cancel or any other result gives false.
    return MessageDlg(Text, type, MsgDlgButton(mbOK) | MsgDlgButton(mbCancel), 0) == mrOk;
}

bool TWizardInstallHost::ShowMessage(const std::string& Text)
{
    if (!Application)
        return false;
    Application->MessageBox(Text, "", 0);
    return true;
}

void TWizardInstallHost::ShowException(const Exception& E)
{
    if (Application)
        Application->ShowException(E);
}

void TWizardInstallHost::Terminate()
{
    if (Application)
        Application->Terminate();
}

TCustomForm* TWizardInstallHost::MainForm()
{
    return Application ? Application->MainForm() : nullptr;
}

std::string TWizardInstallHost::ProgramName()
{
    return Application ? Application->Name() : "";
}

void TWizardInstallHost::CatchExceptions(THostExceptionHandler Handler)
{
    if (Application)
        Application->OnException = std::move(Handler);
}

TInstallHost& WizardInstallHost()
{
    static TWizardInstallHost Host;
    return Host;
}
