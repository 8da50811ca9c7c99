// The help service: WinHelpA and the context-help mode. The machine holds no
// help viewer, so WinHelpA records each request (file, command, data) and
// opens nothing. SC_CONTEXTHELP puts a window into context-help mode: the
// pointer becomes the "?" cursor and the next left press asks the window
// under it for help (WM_HELP with a HELPINFO) instead of pressing there;
// Escape or a press outside every window of the program ends the mode, and
// so does a press on a caption or frame, which then acts as usual.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>
#include <vector>

// Help commands.
constexpr WORD HELP_CONTEXT = 0x0001;
constexpr WORD HELP_QUIT = 0x0002;
constexpr WORD HELP_CONTENTS = 0x0003;
constexpr WORD HELP_CONTEXTPOPUP = 0x0008;
constexpr WORD HELP_KEY = 0x0101;
constexpr int32_t HELPINFO_WINDOW = 0x0001;

struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int32_t iContextType = HELPINFO_WINDOW;
    int32_t iCtrlId = 0;
    HANDLE hItemHandle = 0;
    DWORD dwContextId = 0;
    POINT MousePos{};
};

// A request as WinHelpA was given it.
struct THelpCall {
    HWND Window = 0;
    std::string File;
    UINT Command = 0;
    DWORD Data = 0;
};

// Records the request; FALSE without a file name.
BOOL WinHelpA(HWND hwnd, const char* helpFile, UINT command, DWORD data);

namespace detail {

// Every WinHelpA request since the program started (or the last clear).
std::vector<THelpCall>& HelpCalls();

// SC_CONTEXTHELP of the default window procedure.
void EnterContextHelp(HWND hwnd);
bool InContextHelp();
// A left press while in context-help mode: the window under the screen
// point gets WM_HELP; the mode ends. True when the press was used.
bool ContextHelpPress(POINT screen);
void LeaveContextHelp();

} // namespace detail
