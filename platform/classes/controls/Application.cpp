/*
 * Runs the program's message loop and the services around it. Run and HandleMessage read one
 * message at a time through ProcessMessage, which drops keys for disabled windows, offers each
 * message to OnMessage, and gives key-downs to the focused control before translating and
 * dispatching. An exception raised while a message is handled goes to HandleException, which sends
 * it to OnException or to a message box. MessageBox and other modal paths bracket their work with
 * NormalizeAllTopMosts and RestoreTopMosts, which keep a nesting count. The hidden application
 * window is created on first use and turns system minimize and restore commands into Minimize and
 * Restore.
 */
#include "platform/classes/controls/Application.h"

#include "platform/classes/controls/HintManager.h"
#include "platform/classes/controls/MessageBox.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/controls/WindowClasses.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"

#include <algorithm>

// Set and cleared only by TApplicationScope.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

constexpr const char* kApplicationClass = "TApplication";

// The application's window never shows: minimizing or restoring it by
// system command minimizes or restores the program.
LRESULT ApplicationWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND && Application) {
        // The low four bits of a system command's wParam are used by Windows itself, so they are
        // masked off before the command is compared.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: Application->Minimize(); return 0;
        case SC_RESTORE: Application->Restore(); return 0;
        default: break;
        }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool IsTopMost(HWND Window)
{
    return GetWindowLongA(Window, GWL_EXSTYLE) & LONG(WS_EX_TOPMOST);
}

} // namespace

TApplicationScope::TApplicationScope()
{
    // The two globals are freed in the reverse order, so Screen still exists while Application and
    // its forms are destroyed.
    Screen = new TScreen(nullptr);
    Application = new TApplication(nullptr);
}

TApplicationScope::~TApplicationScope()
{
    delete Application;
    Application = nullptr;
    delete Screen;
    Screen = nullptr;
    // A quit the application asked for and no loop saw ends with it, not the
    // next application of the thread.
    detail::DiscardQuitMessage();
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner)
{
}

void TApplication::SetHint(const std::string& Value)
{
    // Setting the same hint again does not fire OnHint.
    if (hint_ == Value)
        return;
    hint_ = Value;
    if (OnHint)
        OnHint(this);
}

uint32_t TApplication::HintPause() const
{
    // Until the hint manager exists, the default pause is reported without creating it.
    return hints_ ? hints_->HintPause() : DefaultHintPause;
}

void TApplication::SetHintPause(uint32_t Value)
{
    Hints().SetHintPause(Value);
}

THintManager& TApplication::Hints()
{
    if (!hints_)
        hints_ = std::make_unique<THintManager>();
    return *hints_;
}

TApplication::~TApplication()
{
    // Every owned form gets BeforeDestruction, last created first, before any owned component is
    // freed. Only then is the hidden window destroyed, if it still exists.
    for (int32_t I = ComponentCount() - 1; I >= 0; --I)
        if (auto* Form = dynamic_cast<TCustomForm*>(Components(I)))
            Form->BeforeDestruction();
    Destroying();
    DestroyComponents();
    if (handle_ && IsWindow(handle_))
        DestroyWindow(handle_);
}

void TApplication::FormDestroyed(TCustomForm* Form)
{
    // Without this, Run, Minimize and the help calls would use a freed form.
    if (Form == mainForm_)
        mainForm_ = nullptr;
}

void TApplication::Run()
{
    if (mainForm_)
        mainForm_->Show();
    // terminated_ is set only when ProcessMessage reads WM_QUIT, so Terminate takes effect after
    // the messages queued ahead of it.
    while (!terminated_)
        HandleMessage();
}

void TApplication::HandleMessage()
{
    try {
        // Idle runs only when the queue is empty. An exception from the message or from OnIdle is
        // handled, and the loop keeps going.
        if (!ProcessMessage())
            Idle();
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::ProcessMessages()
{
    // Returns once the queue is empty. A WM_QUIT read here sets terminated_ but does not stop the
    // loop.
    while (ProcessMessage()) {}
}

bool TApplication::ProcessMessage()
{
    MSG Msg;
    if (!PeekMessageA(&Msg, 0, 0, 0, PM_REMOVE))
        return false;
    if (Msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    // Stale keys are dropped before OnMessage ever sees them.
    if (IsStaleKey(Msg))
        return true;
    bool Handled = false;
    if (OnMessage)
        OnMessage(Msg, Handled);
    // A key-down that the focused control used through CN_KEYDOWN is neither translated nor
    // dispatched, so it produces no WM_CHAR.
    if (!Handled && !IsKeyMessage(Msg)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    return true;
}

// A key queued for a window that a modal window has disabled since (typed
// before the modal window came up) is dropped, as Windows gives keys only to
// the window that has the focus when they are read.
bool TApplication::IsStaleKey(const MSG& Msg)
{
    if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST || !Msg.hwnd)
        return false;
    // Walks from the target window up through its child chain and stops at the first window that
    // is not a child. A single disabled window on that path, such as a form disabled by a modal
    // one, makes the key stale.
    for (HWND Window = Msg.hwnd; Window; Window = (GetWindowLongA(Window, GWL_STYLE) & WS_CHILD) ? GetParent(Window) : 0)
        if (!IsWindowEnabled(Window))
            return true;
    return false;
}

bool TApplication::IsKeyMessage(const MSG& Msg)
{
    if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN)
        return false;
    TWinControl* Control = FindControl(Msg.hwnd);
    return Control && Control->Perform(CN_KEYDOWN, Msg.wParam, Msg.lParam) != 0;
}

void TApplication::Idle()
{
    // Done starts true, so without OnIdle the thread waits for the next message. OnIdle can set it
    // to false to be called again at once.
    bool Done = true;
    if (OnIdle)
        OnIdle(this, Done);
    if (Done)
        WaitMessage();
}

void TApplication::Terminate()
{
    PostQuitMessage(0);
}

void TApplication::HandleException(TObject* Sender)
{
    try {
        // Rethrows the current exception so that it is sorted by type. EAbort is swallowed, and a
        // std::exception is wrapped so OnException and ShowException get an Exception.
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& E) {
        if (OnException)
            OnException(Sender, E);
        else
            ShowException(E);
    } catch (const std::exception& E) {
        const Exception Wrapped(E.what());
        if (OnException)
            OnException(Sender, Wrapped);
        else
            ShowException(Wrapped);
    }
}

void TApplication::ShowException(const Exception& E)
{
    std::string Text = E.Message();
    // A period is added when the last character has a code above '.': "File not found" becomes
    // "File not found.", while "Done!" stays as it is because '!' comes below '.'.
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.')
        Text += '.';
    MessageBox(Text, Title(), MB_OK | MB_ICONSTOP);
}

void TApplication::Minimize()
{
    // Repeated calls do nothing and fire OnMinimize only once.
    if (minimized_)
        return;
    minimized_ = true;
    if (mainForm_ && mainForm_->HandleAllocated())
        ShowWindow(mainForm_->Handle(), SW_MINIMIZE);
    if (OnMinimize)
        OnMinimize(this);
}

void TApplication::Restore()
{
    if (!minimized_)
        return;
    minimized_ = false;
    if (mainForm_ && mainForm_->HandleAllocated())
        ShowWindow(mainForm_->Handle(), SW_RESTORE);
    if (OnRestore)
        OnRestore(this);
}

void TApplication::AppActivated(bool Activating)
{
    if (Activating == active_)
        return;
    active_ = Activating;
    const TNotifyEvent& Event = Activating ? OnActivate : OnDeactivate;
    if (Event)
        Event(this);
}

int32_t TApplication::MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags)
{
    // The box is owned by the active form when there is one, else by the hidden window. The guard
    // restores the topmost windows on every way out.
    TCustomForm* Active = Screen ? Screen->ActiveForm() : nullptr;
    NormalizeAllTopMosts();
    ScopeGuard restore([this] { RestoreTopMosts(); });
    return MessageBoxA(Active ? Active->Handle() : Handle(), Text.c_str(), Caption.c_str(), Flags);
}

bool TApplication::HelpCommand(WORD Command, int32_t Data)
{
    return PassHelpRequest({helpFile_, Command, Data, {}});
}

bool TApplication::HelpJump(const std::string& Topic)
{
    return PassHelpRequest({helpFile_, HELP_KEY, 0, Topic});
}

bool TApplication::PassHelpRequest(const THelpRequest& Request)
{
    bool CallHelp = true;
    bool Result = false;
    if (OnHelp)
        Result = OnHelp(Request.Command, Request.Data, CallHelp);
    // OnHelp can clear CallHelp to keep the request away from the help file. Without a help file,
    // only OnHelp's result is returned. Each request that goes on is recorded before WinHelpA is
    // called.
    if (CallHelp && !helpFile_.empty()) {
        helpRequests_.push_back(Request);
        Result = WinHelpA(mainForm_ ? mainForm_->Handle() : 0, helpFile_.c_str(), Request.Command,
                          DWORD(Request.Data)) != FALSE;
    }
    return Result;
}

std::string TApplication::ExeName() const
{
    char Buffer[1024];
    // GetModuleFileNameA returns the number of characters it copied, so the string holds the path
    // without its terminator, cut to the buffer's size.
    const DWORD Length = GetModuleFileNameA(0, Buffer, sizeof Buffer);
    return std::string(Buffer, Length);
}

std::string TApplication::Title() const
{
    if (!title_.empty())
        return title_;
    const std::string Name = ExtractFileName(ExeName());
    // Cuts the extension's length off the file name, so "Edit.exe" with extension ".exe" gives
    // "Edit".
    return Name.substr(0, Name.size() - ExtractFileExt(Name).size());
}

void TApplication::SetTitle(const std::string& Value)
{
    title_ = Value;
    // Only an existing window is renamed; Handle gives a new window the current Title.
    if (handle_)
        SetWindowTextA(handle_, Title().c_str());
}

HWND TApplication::Handle()
{
    // A window that has been destroyed is created again.
    if (handle_ && IsWindow(handle_))
        return handle_;
    handle_ = detail::CreateHiddenWindow(kApplicationClass, &ApplicationWindowProcedure, Title());
    return handle_;
}

void TApplication::NormalizeAllTopMosts()
{
    // The counter always goes up, but only the outermost call collects and lowers the windows.
    if (topMostLevel_++ > 0)
        return;
    EnumWindows(
        [this](HWND Window, LPARAM) {
            // Only this program's topmost windows that are visible are collected.
            if (detail::IsLocalWindow(Window) && IsTopMost(Window) && IsWindowVisible(Window))
                topMosts_.push_back(Window);
            return TRUE;
        },
        0);
    for (HWND Window : topMosts_)
        SetWindowPos(Window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TApplication::RestoreTopMosts()
{
    // An unmatched restore is ignored. Only the call that brings the count back to zero restores
    // the windows, in the reverse order of collection and skipping any window destroyed in the
    // meantime.
    if (topMostLevel_ == 0 || --topMostLevel_ > 0)
        return;
    for (auto It = topMosts_.rbegin(); It != topMosts_.rend(); ++It)
        if (IsWindow(*It))
            SetWindowPos(*It, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    topMosts_.clear();
}
