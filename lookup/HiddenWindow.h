// The hidden window through which a non-visual component receives its
// posted messages: a tool-window pop-up of size 0 whose procedure is the
// component's own. Window thread only.
#pragma once

#include "platform/win/user/WindowProcedures.h"

class THiddenWindow {
public:
    THiddenWindow(const char* ClassName, TWindowProcedure Procedure);
    ~THiddenWindow();
    THiddenWindow(const THiddenWindow&) = delete;
    THiddenWindow& operator=(const THiddenWindow&) = delete;

    HWND Handle() const { return window_; }

private:
    HWND window_ = 0;
    LONG procedure_ = 0;
};
