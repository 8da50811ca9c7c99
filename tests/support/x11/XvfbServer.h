// A virtual X server for the tests of the X11 display: Xvfb started on a
// display number it picks itself (-displayfd), ended with the object. Tests
// that need it start with REQUIRE_TOOL(TXvfbServer::Installed(), ...).
#pragma once

#include "tests/support/RequiredTool.h"

#include <string>
#include <sys/types.h>

class TXvfbServer {
public:
    // Whether Xvfb is on the PATH (scripts/deps.sh installs it).
    static bool Installed();
    // Starts it with one 24-bit screen; Name() stays empty when it failed.
    TXvfbServer(int width, int height);
    ~TXvfbServer();
    TXvfbServer(const TXvfbServer&) = delete;
    TXvfbServer& operator=(const TXvfbServer&) = delete;

    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};
