// The top-level windows that the window list sees, behind one interface: the
// machine's own windows of every process, with an X desktop's windows when
// the program shows its own there, and a fake in tests.
#pragma once

#include "platform/display/X11Desktop.h"
#include "platform/win/kernel/WinTypes.h"

#include <string>
#include <vector>

struct TDesktopWindow {
    HWND handle = 0;
    HWND owner = 0;
    DWORD processId = 0;
    DWORD threadId = 0;
    std::string title;
    std::string className;
    LONG style = 0;
    LONG exStyle = 0;
    bool visible = false;
};

class IDesktopWindows {
public:
    virtual ~IDesktopWindows() = default;
    // In enumeration order.
    virtual std::vector<TDesktopWindow> TopLevelWindows() = 0;
    virtual bool IsLive(HWND window) = 0;
    // The program's own way of closing a window (its close box).
    virtual void AskToClose(HWND window) = 0;
    // Shows the window normally, without activating it.
    virtual void ShowNormal(HWND window) = 0;
    // Moves the window to x, y with the width, keeping its height.
    virtual void Dock(HWND window, int32_t x, int32_t y, int32_t width) = 0;
    virtual void Minimize(HWND window) = 0;
};

// The machine's windows of every process (EnumWindows and friends).
class TMachineDesktopWindows : public IDesktopWindows {
public:
    std::vector<TDesktopWindow> TopLevelWindows() override;
    bool IsLive(HWND window) override;
    void AskToClose(HWND window) override;
    void ShowNormal(HWND window) override;
    // A window of another process of the machine is placed by its own loop.
    void Dock(HWND window, int32_t x, int32_t y, int32_t width) override;
    void Minimize(HWND window) override;
};

// The machine's windows followed by those of an X desktop, where programs
// outside the machine show theirs.
class TX11DesktopWindows : public TMachineDesktopWindows {
public:
    explicit TX11DesktopWindows(TX11Desktop Desktop) : desktop_(std::move(Desktop)) {}

    std::vector<TDesktopWindow> TopLevelWindows() override;
    bool IsLive(HWND window) override;
    void AskToClose(HWND window) override;
    void ShowNormal(HWND window) override;
    void Dock(HWND window, int32_t x, int32_t y, int32_t width) override;
    void Minimize(HWND window) override;

private:
    TX11Desktop desktop_;
};

// Makes the X desktop the program shows its windows on part of the window
// list for the program's life; nothing when it can't be opened.
void UseX11DesktopWindows(const std::string& display);

// The source every new window list and runner uses; the machine's by
// default. Tests put a fake in and take it out again (nullptr).
IDesktopWindows& DesktopWindows();
void SetDesktopWindows(IDesktopWindows* source);
