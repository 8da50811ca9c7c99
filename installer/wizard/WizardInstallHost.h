// The install's host in a program with windows: queued input goes through
// the application, the cursor is the screen's, questions are message dialogs
// and errors and messages show in message boxes. Without an application
// object nothing is pumped, shown or ended, and without a screen the cursor
// stays as it is.
#pragma once

#include "installer/engine/InstallHost.h"

class TWizardInstallHost : public TInstallHost {
public:
    void ProcessMessages() override;
    int16_t SetCursor(int16_t Cursor) override;
    bool Ask(const std::string& Text, THostQuestion Kind) override;
    bool ShowMessage(const std::string& Text) override;
    void ShowException(const Exception& E) override;
    void Terminate() override;
    TCustomForm* MainForm() override;
    std::string ProgramName() override;
    void CatchExceptions(THostExceptionHandler Handler) override;
};

TInstallHost& WizardInstallHost();
