// The display a program shows its windows on, chosen once at start-up: the X
// server that $DISPLAY names when it is set, else the headless display. A
// $DISPLAY that can't be used is an error (EX11Error): a program the user
// meant to see never runs unseen. Nothing outside the platform layer knows
// which one serves.
#pragma once

#include "platform/win/user/Display.h"

#include <memory>

std::unique_ptr<TDisplay> OpenDisplay();

// Installs OpenDisplay()'s display while it lives (a program's main).
class TDisplayScope {
public:
    TDisplayScope();
    ~TDisplayScope();
    TDisplayScope(const TDisplayScope&) = delete;
    TDisplayScope& operator=(const TDisplayScope&) = delete;

private:
    std::unique_ptr<TDisplay> display_;
};
