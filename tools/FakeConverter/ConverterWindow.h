// The fake converter's own window: a top-level window of the machine that
// the converter shows while it works, so that tests see a program's window
// in a process of its own (found, docked, minimized and closed by the job
// windows).
#pragma once

#include <string>

// Shows the window titled Title for DelayMs milliseconds, answering the
// requests of other processes meanwhile; false when it was closed first.
bool ShowWindowWhileWorking(const std::string& Title, long DelayMs);
