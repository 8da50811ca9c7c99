/*
 * Starts an external program with a command line and a working folder, and can place its window
 * just below a parent form. Run drops any earlier process, starts the new one and keeps only its
 * process handle and id. It then tries to find the program's main window among the listed
 * top-level windows. If the window is not there yet, LookForAppWindow keeps trying for a short
 * time after the start. Outcome reports on the held process handle.
 */
#include "player/recording/RunApp.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/user/Window.h"

namespace {

constexpr DWORD kIdleWaitMs = 2000;
constexpr DWORD kWindowWaitMs = 2000;

} // namespace

std::string ComposeRunCommandLine(const std::string& Executable, const std::string& CommandLine)
{
    // The executable is quoted when its trimmed name contains a space, e.g. "my tool.exe" with
    // "-a" gives "\"my tool.exe\" -a".
    if (Trim(Executable).find(' ') != std::string::npos)
        return "\"" + Executable + "\" " + CommandLine;
    return Executable + " " + CommandLine;
}

const TMetaClass& TRunApp::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TRunApp>("TRunApp", &TComponent::StaticClass())
                                        .Boolean("AutoDoc", &TRunApp::AutoDoc, &TRunApp::SetAutoDoc)
                                        .Default(false)
                                        .Component("ParentForm", &TRunApp::ParentForm, nullptr)
                                        .Boolean("SameSizeAsParent", &TRunApp::SameSizeAsParent,
                                                 &TRunApp::SetSameSizeAsParent)
                                        .Default(true)
                                        .String("Executable", &TRunApp::Executable, &TRunApp::SetExecutable)
                                        .String("CommandLine", &TRunApp::CommandLine, &TRunApp::SetCommandLine)
                                        .String("DefaultDir", &TRunApp::DefaultDir, &TRunApp::SetDefaultDir)
                                        .Build();
    return Class;
}

namespace {
// Registers the class during static initialization, before any code can ask for it by name.
const bool Registered = (RegisterClass(TRunApp::StaticClass()), true);
}

TRunApp::TRunApp(TComponent* AOwner) : TComponent(AOwner), winList_(new TWinList(this))
{
}

TRunApp::~TRunApp()
{
    Forget();
}

// Called before every Run and by the destructor, so only one process handle is ever held.
void TRunApp::Forget()
{
    if (process_)
        CloseHandle(process_);
    process_ = 0;
    processId_ = 0;
    appWindow_ = 0;
}

std::string TRunApp::CurrentFolder() const
{
    // An empty DefaultDir falls back to the executable's folder.
    return defaultDir_.empty() ? ExtractFileDir(executable_) : defaultDir_;
}

STARTUPINFOA TRunApp::StartupInfo() const
{
    STARTUPINFOA startup;
    TForm* parent = ParentForm();
    // The window is placed only when the parent has a live window handle.
    if (sameSizeAsParent_ && parent && parent->HandleAllocated() && IsWindow(parent->Handle())) {
        startup.dwFlags = STARTF_USEPOSITION;
        startup.dwX = static_cast<DWORD>(parent->Left());
        startup.dwY = static_cast<DWORD>(parent->Top() + parent->Height());
    }
    return startup;
}

bool TRunApp::Run()
{
    Forget();
    // The line is not const because CreateProcessA may write into its command-line buffer.
    std::string line = ComposeRunCommandLine(executable_, commandLine_);
    const std::string folder = CurrentFolder();
    STARTUPINFOA startup = StartupInfo();
    PROCESS_INFORMATION started;
    // An empty folder passes nullptr, so the child starts in this process's current directory.
    if (!CreateProcessA(executable_.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started))
        return false;
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    processId_ = started.dwProcessId;
    // Waits at most kIdleWaitMs; startTick_ marks the start of the window search period.
    WaitForInputIdle(process_, kIdleWaitMs);
    startTick_ = GetTickCount();
    appWindow_ = FindAppWindow();
    return true;
}

HWND TRunApp::FindAppWindow()
{
    winList_->Refresh();
    return FindProcessWindow(processId_, *winList_);
}

void TRunApp::LookForAppWindow()
{
    // Unsigned subtraction keeps this right across a tick wrap: a start at 1000 with now at 2500
    // gives 1500, which is within the wait, so the search runs again.
    if (process_ && !appWindow_ && GetTickCount() - startTick_ <= kWindowWaitMs)
        appWindow_ = FindAppWindow();
}

TProcessOutcome TRunApp::Outcome() const
{
    return QueryProcessOutcome(process_);
}
