/*
 * Each WindowTest fixture registers one window class whose procedure appends every message it
 * receives to a static log, then lets a static react hook answer the message before DefWindowProcA
 * does. Tests create windows with CreateTopLevel and CreateChild, drive them, and then read and
 * clear the log with TakeMessages or TakeLog; TakeLog turns each entry into a name through
 * MessageName. Teardown clears the hook, destroys the top windows and drains the queue before it
 * unregisters the class and clears the log, so the next test starts with nothing left.
 */
#include "tests/support/WindowTestSupport.h"

#include "platform/win/user/Timers.h"
#include "platform/win/user/WindowPlacement.h"

#include <map>

// These are static because LoggingProcedure is a plain function pointer with no fixture instance.
// The hook stays set until the destructor resets it.
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> WindowTest::react;
std::vector<LoggedMessage> WindowTest::log;

std::string MessageName(UINT message)
{
    static const std::map<UINT, std::string> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
        {WM_PAINT, "WM_PAINT"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_CHAR, "WM_CHAR"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
    };
    auto found = names.find(message);
    if (found != names.end())
        return found->second;
    // A message with no name at or above WM_USER prints as an offset: WM_USER + 5 gives
    // "WM_USER+5".
    if (message >= WM_USER)
        return "WM_USER+" + std::to_string(message - WM_USER);
    return "0x" + std::to_string(message);
}

LRESULT WindowTest::LoggingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    log.push_back({hwnd, message, wParam, lParam});
    // The message is logged before react runs, so answered messages still appear in the log. An
    // empty hook, or one that returns nullopt, falls through to default handling.
    if (react)
        if (std::optional<LRESULT> answer = react(hwnd, message, wParam, lParam))
            return *answer;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

WindowTest::WindowTest()
{
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &LoggingProcedure;
    windowClass.cbWndExtra = 8;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
}

WindowTest::~WindowTest()
{
    react = nullptr;
    // The loop asks for the top window again on each pass, because destroying one window changes
    // which window comes first. It stops when none remain.
    for (HWND hwnd = GetTopWindow(0); hwnd; hwnd = GetTopWindow(0))
        DestroyWindow(hwnd);
    MSG msg;
    // Anything still queued is discarded without being dispatched, so it cannot reach the next
    // test.
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {}
    UnregisterClassA(kClassName, 0);
    log.clear();
}

HWND WindowTest::CreateTopLevel(DWORD style, RECT rect, DWORD exStyle, HWND owner)
{
    return CreateWindowExA(exStyle, kClassName, "Top", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, owner, 0, 0, nullptr);
}

HWND WindowTest::CreateChild(HWND parent, RECT rect, DWORD style, LONG id)
{
    return CreateWindowExA(0, kClassName, "Child", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, HMENU(id), 0, nullptr);
}

std::vector<LoggedMessage> WindowTest::TakeMessages(HWND only)
{
    std::vector<LoggedMessage> taken;
    for (const LoggedMessage& entry : log)
        if (only == 0 || entry.hwnd == only)
            taken.push_back(entry);
    log.clear();
    return taken;
}

std::vector<std::string> WindowTest::TakeLog(HWND only)
{
    std::vector<std::string> names;
    for (const LoggedMessage& entry : TakeMessages(only))
        names.push_back(MessageName(entry.message));
    return names;
}

void WindowTest::PumpQueued()
{
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
