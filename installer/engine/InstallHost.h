// What the install engine asks of its surroundings: that queued input be
// handled between blocks of long work, the cursor, a question to the user,
// errors and messages shown, the program's end, the main form. The wizard
// answers through the program's windows; the plain host, for tests and
// programs without windows, shows nothing and asks no one.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <functional>
#include <string>

class TCustomForm;
class TObject;

// How a question looks: a confirmation, or a piece of information.
enum THostQuestion : uint8_t { hqConfirmation, hqInformation };

using THostExceptionHandler = std::function<void(TObject* Sender, const Exception& E)>;

class TInstallHost {
public:
    virtual ~TInstallHost() = default;

    // Lets what is queued be handled, so a Cancel button can stop the work.
    virtual void ProcessMessages() = 0;
    // Sets the screen cursor (a TCursor); the one it replaces.
    virtual int16_t SetCursor(int16_t Cursor) = 0;
    // Asks Text with OK and Cancel; true for OK.
    virtual bool Ask(const std::string& Text, THostQuestion Kind) = 0;
    // Shows Text in a message box; false when there is no one to show it to.
    virtual bool ShowMessage(const std::string& Text) = 0;
    // Shows an error that the engine handled.
    virtual void ShowException(const Exception& E) = 0;
    // Asks the program to end when its loop runs next.
    virtual void Terminate() = 0;
    // The program's main form; null without one.
    virtual TCustomForm* MainForm() = 0;
    // The program's name, as the net location introduces itself.
    virtual std::string ProgramName() = 0;
    // The errors that reach the program's loop go to Handler (none: to the
    // program's own handling again).
    virtual void CatchExceptions(THostExceptionHandler Handler) = 0;
};

// No windows: nothing pumped or shown, every question answered Cancel.
class TPlainInstallHost : public TInstallHost {
public:
    void ProcessMessages() override {}
    int16_t SetCursor(int16_t) override { return 0; }
    bool Ask(const std::string&, THostQuestion) override { return false; }
    bool ShowMessage(const std::string&) override { return false; }
    void ShowException(const Exception&) override {}
    void Terminate() override {}
    TCustomForm* MainForm() override { return nullptr; }
    std::string ProgramName() override { return ""; }
    void CatchExceptions(THostExceptionHandler) override {}
};

TInstallHost& PlainInstallHost();

// A form that holds an install hands it its host: the install asks its
// owner when it is made.
class TInstallHostOwner {
public:
    virtual TInstallHost& InstallHost() = 0;

protected:
    ~TInstallHostOwner() = default;
};

// Shows a cursor through a host while it lives, then the one before it.
class THostCursor {
public:
    THostCursor(TInstallHost& Host, int16_t Cursor) : host_(Host), previous_(Host.SetCursor(Cursor)) {}
    ~THostCursor() { host_.SetCursor(previous_); }
    THostCursor(const THostCursor&) = delete;
    THostCursor& operator=(const THostCursor&) = delete;

private:
    TInstallHost& host_;
    int16_t previous_;
};
