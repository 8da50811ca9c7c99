// Starts one outside program below a job window and finds the program's own
// top-level window. Every Run replaces the process handle, the id and the
// window of the last start, also when the start fails. Run looks for the
// window once; a program whose window comes later is found by
// LookForAppWindow within two seconds of its start, so that no wait blocks
// the window thread (and the other job window's program) meanwhile.
#pragma once

#include "platform/classes/controls/Form.h"
#include "platform/classes/core/Component.h"
#include "platform/win/kernel/Process.h"
#include "player/recording/FindWin.h"

// The line the program is started with: the executable (in double quotes
// when it holds a blank), one blank, then the parameters.
std::string ComposeRunCommandLine(const std::string& Executable, const std::string& CommandLine);

class TRunApp : public TComponent {
public:
    explicit TRunApp(TComponent* AOwner);
    ~TRunApp() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool AutoDoc() const { return autoDoc_; }
    void SetAutoDoc(bool Value) { autoDoc_ = Value; }
    TForm* ParentForm() const { return dynamic_cast<TForm*>(Owner()); }
    bool SameSizeAsParent() const { return sameSizeAsParent_; }
    void SetSameSizeAsParent(bool Value) { sameSizeAsParent_ = Value; }
    const std::string& Executable() const { return executable_; }
    void SetExecutable(const std::string& Value) { executable_ = Value; }
    const std::string& CommandLine() const { return commandLine_; }
    void SetCommandLine(const std::string& Value) { commandLine_ = Value; }
    const std::string& DefaultDir() const { return defaultDir_; }
    void SetDefaultDir(const std::string& Value) { defaultDir_ = Value; }

    // True when the program started.
    bool Run();
    HWND AppWindow() const { return appWindow_; }
    // Looks again for the program's window while none was found and the
    // program started at most two seconds ago.
    void LookForAppWindow();
    HANDLE ProcessHandle() const { return process_; }
    DWORD ProcessId() const { return processId_; }

    // How the last started program stands (Unknown when none was started).
    TProcessOutcome Outcome() const;

private:
    void Forget();
    std::string CurrentFolder() const;
    STARTUPINFOA StartupInfo() const;
    HWND FindAppWindow();

    TWinList* winList_;
    bool autoDoc_ = false;
    bool sameSizeAsParent_ = true;
    std::string executable_;
    std::string commandLine_;
    std::string defaultDir_;
    HANDLE process_ = 0;
    DWORD processId_ = 0;
    HWND appWindow_ = 0;
    DWORD startTick_ = 0;
};
