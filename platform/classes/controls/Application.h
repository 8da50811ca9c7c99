// TApplication: the program's message loop (Run, HandleMessage,
// ProcessMessages, OnIdle with its Done flag, OnMessage), its deferred end
// (Terminate posts the quit message), the handling of exceptions that reach
// the loop (OnException, else a message box; EAbort is silent), the
// application's activation and minimizing, help requests, its title and
// hidden window, and the forms it creates. The global Application exists
// while a TApplicationScope lives (the program's main, a test fixture).
#pragma once

#include "platform/classes/controls/Form.h"
#include "platform/win/user/Help.h"

#include <memory>
#include <string>
#include <vector>

class THintManager;

using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;
using THelpEvent = std::function<bool(WORD Command, int32_t Data, bool& CallHelp)>;

// A help request passed on to the help file (opening it is the help
// system's job).
struct THelpRequest {
    std::string HelpFile;
    WORD Command = 0;
    int32_t Data = 0;
    // The topic of a HELP_KEY request.
    std::string Topic;
};

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // A new form of class F owned by the application; the first one created
    // becomes the main form.
    template <class F>
    void CreateForm(F*& Reference)
    {
        Reference = new F(this);
        if (!mainForm_)
            mainForm_ = Reference;
    }
    TCustomForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles messages until Terminated.
    void Run();
    // Handles one message, or idles (OnIdle) and waits for one.
    void HandleMessage();
    // Handles every message queued now, without waiting.
    void ProcessMessages();
    // Ends the loop once the messages queued before it are handled.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // For the exception being handled (call inside a catch): EAbort is
    // ignored; OnException gets it, else ShowException.
    void HandleException(TObject* Sender);
    // A message box with the exception's text, ended by a period.
    void ShowException(const Exception& E);

    void Minimize();
    void Restore();
    bool Minimized() const { return minimized_; }
    bool Active() const { return active_; }
    // A form tells of WM_ACTIVATEAPP: OnActivate or OnDeactivate, once per
    // change.
    void AppActivated(bool Activating);

    // Through the one modal path, like every message box of the program.
    int32_t MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags);

    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& Value) { helpFile_ = Value; }
    bool HelpContext(int32_t Context) { return HelpCommand(HELP_CONTEXT, Context); }
    // OnHelp decides first; with CallHelp left true and a help file set, the
    // request goes to the help file.
    bool HelpCommand(WORD Command, int32_t Data);
    // The help topic of this keyword (HELP_KEY; OnHelp sees Data 0).
    bool HelpJump(const std::string& Topic);
    const std::vector<THelpRequest>& HelpRequests() const { return helpRequests_; }

    // The program's name without extension unless set.
    std::string Title() const;
    void SetTitle(const std::string& Value);
    std::string ExeName() const;
    // The application's hidden window.
    HWND Handle();
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value) { showHint_ = Value; }
    // The long part of the hint of the control under the pointer; OnHint
    // fires on each change.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    // Milliseconds the pointer rests on a control before its hint shows.
    uint32_t HintPause() const;
    void SetHintPause(uint32_t Value);
    // When and where hints show.
    THintManager& Hints();

    // Takes the stay-on-top style from this program's topmost windows (so a
    // message box is not hidden behind them) until RestoreTopMosts; nested
    // calls count.
    void NormalizeAllTopMosts();
    void RestoreTopMosts();

    // A form is going away.
    void FormDestroyed(TCustomForm* Form);

    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
    TExceptionEvent OnException;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    THelpEvent OnHelp;
    TNotifyEvent OnHint;

private:
    bool ProcessMessage();
    bool PassHelpRequest(const THelpRequest& Request);
    // A key for a window that can't take input any more.
    static bool IsStaleKey(const MSG& Msg);
    // A key message the focused control used for itself (tab, arrows, ...).
    bool IsKeyMessage(const MSG& Msg);
    void Idle();

    TCustomForm* mainForm_ = nullptr;
    HWND handle_ = 0;
    bool terminated_ = false;
    bool minimized_ = false;
    bool active_ = false;
    bool showHint_ = true;
    std::string hint_;
    std::unique_ptr<THintManager> hints_;
    std::string title_;
    std::string helpFile_;
    std::vector<THelpRequest> helpRequests_;
    int topMostLevel_ = 0;
    std::vector<HWND> topMosts_;
};

class TScreen;
extern TApplication* Application;
extern TScreen* Screen;

// Creates Screen and Application and frees them (and so every form the
// application owns) again.
class TApplicationScope {
public:
    TApplicationScope();
    ~TApplicationScope();
    TApplicationScope(const TApplicationScope&) = delete;
    TApplicationScope& operator=(const TApplicationScope&) = delete;
};
