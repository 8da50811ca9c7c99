/*
 * Keeps the context-help window in one static handle and every WinHelpA request in a static list.
 * Entering and leaving the mode swap the cursor between the help and arrow cursors. A press in the
 * mode ends it first and then sends WM_HELP to the window under the point.
 */
#include "platform/win/user/Help.h"

#include "platform/win/user/Cursors.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowFocus.h"

namespace {

// The top-level window in context-help mode, 0 when none.
HWND& ContextHelpWindow()
{
    static HWND window = 0;
    return window;
}

} // namespace

BOOL WinHelpA(HWND hwnd, const char* helpFile, UINT command, DWORD data)
{
    // A null or empty file name is refused before anything is recorded.
    if (!helpFile || !*helpFile)
        return FALSE;
    detail::HelpCalls().push_back(THelpCall{hwnd, helpFile, command, data});
    return TRUE;
}

namespace detail {

std::vector<THelpCall>& HelpCalls()
{
    static std::vector<THelpCall> calls;
    return calls;
}

void EnterContextHelp(HWND hwnd)
{
    // The top-level window is stored, not the window that asked.
    ContextHelpWindow() = TopLevelOf(hwnd);
    SetCursor(LoadCursorA(0, IDC_HELP));
}

bool InContextHelp()
{
    // A destroyed window ends the mode here, so a stale handle never keeps it on.
    if (ContextHelpWindow() && !IsWindow(ContextHelpWindow()))
        ContextHelpWindow() = 0;
    return ContextHelpWindow() != 0;
}

void LeaveContextHelp()
{
    ContextHelpWindow() = 0;
    SetCursor(LoadCursorA(0, IDC_ARROW));
}

bool ContextHelpPress(POINT screen)
{
    if (!InContextHelp())
        return false;
    // The mode ends before the lookup, so it also ends when no window is under the point, and the
    // press still counts as used.
    LeaveContextHelp();
    const HWND target = WindowFromPoint(screen);
    if (!target)
        return true;
    HELPINFO info;
    info.hItemHandle = target;
    info.iCtrlId = int32_t(GetWindowLongA(target, GWL_ID));
    info.MousePos = screen;
    // The HELPINFO lives on this stack frame; it only has to last through the synchronous
    // SendMessageA.
    ScopedPointerParam infoParam(&info);
    SendMessageA(target, WM_HELP, 0, infoParam.Value());
    return true;
}

} // namespace detail
