// A fixture for window tests: a throwaway machine, a manual clock, a window
// class whose procedure logs every message it gets and lets a test react, and
// a clean window system after each test.
#pragma once

#include "platform/win/kernel/Clock.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Window.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowTest : public ::testing::Test {
protected:
    static constexpr const char* kClassName = "TTestWindow";

    WindowTest();
    ~WindowTest() override;

    HWND CreateTopLevel(DWORD style = WS_OVERLAPPEDWINDOW, RECT rect = {10, 20, 310, 220}, DWORD exStyle = 0,
                        HWND owner = 0);
    HWND CreateChild(HWND parent, RECT rect = {5, 5, 105, 55}, DWORD style = WS_CHILD | WS_VISIBLE, LONG id = 0);
    // The messages logged so far, by name where the name is known, and cleared.
    std::vector<std::string> TakeLog(HWND only = 0);
    std::vector<LoggedMessage> TakeMessages(HWND only = 0);
    // Dispatches everything that is queued now, without waiting.
    void PumpQueued();

    TTemporaryMachine machine;
    ScopedManualClock clock{1000};
    // Answers a message instead of DefWindowProcA when it returns a value.
    static std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> react;
    static std::vector<LoggedMessage> log;

private:
    static LRESULT LoggingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

std::string MessageName(UINT message);

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& rect)
{
    return out << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom << ")";
}
