// A virtual X server for the tests of the X11 display: Xvfb started on a
// display number it picks itself (-displayfd), ended with the object, and on
// request a window manager (openbox) on it, so focus, placement and frames
// behave as on a user's desktop. Tests that need it start with
// REQUIRE_TOOL(TXvfbServer::Installed(), ...).
#pragma once

#include "tests/support/RequiredTool.h"

#include <string>
#include <sys/types.h>

class TXvfbServer {
public:
    enum class TWindowManager { None, Openbox };
    // Whether Xvfb (and openbox) are on the PATH (scripts/deps.sh installs them).
    static bool Installed();
    // Whether another program (xdotool, wmctrl) is on the PATH.
    static bool OnPath(const char* program);
    // Starts it with one 24-bit screen; Name() stays empty when it failed,
    // and when the window manager asked for did not take the screen.
    TXvfbServer(int width, int height, TWindowManager manager = TWindowManager::None);
    ~TXvfbServer();
    TXvfbServer(const TXvfbServer&) = delete;
    TXvfbServer& operator=(const TXvfbServer&) = delete;

    const std::string& Name() const { return name_; }
    // Runs a command line of another client of the server (xdotool, wmctrl)
    // and waits for it; true when it succeeded.
    bool Run(const std::string& command) const;

private:
    bool StartWindowManager();

    pid_t pid_ = -1;
    pid_t managerPid_ = -1;
    std::string managerHome_;
    std::string name_;
};
