/*
 * Shows a titled window and runs its message loop until a one-shot timer or the window's
 * destruction posts WM_QUIT. The quit code tells which came first.
 */
#include "tools/FakeConverter/ConverterWindow.h"

#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Timers.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowClass.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>
#include <climits>

namespace {

constexpr char kClassName[] = "TFakeConverterWindow";
constexpr UINT kWorkDone = 1;
// What WM_QUIT carries: the work's end or the user's close.
constexpr int32_t kFinished = 0;
constexpr int32_t kClosed = 1;

// The timer is killed before quitting so it fires only once; destruction quits with kClosed.
LRESULT ConverterProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        KillTimer(hwnd, kWorkDone);
        PostQuitMessage(kFinished);
        return 0;
    case WM_DESTROY: PostQuitMessage(kClosed); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

bool ShowWindowWhileWorking(const std::string& Title, long DelayMs)
{
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &ConverterProcedure;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowExA(0, kClassName, Title.c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 240, 120, 0, 0, 0,
                                        nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    // Clamped to 1..INT_MAX so a zero or negative delay still fires and a large one fits UINT.
    SetTimer(window, kWorkDone, UINT(std::clamp(DelayMs, 1L, long(INT_MAX))), nullptr);
    MSG msg;
    // GetMessageA returns 0 on WM_QUIT, which leaves msg holding the code passed to
    // PostQuitMessage.
    while (GetMessageA(&msg, 0, 0, 0))
        DispatchMessageA(&msg);
    // True only when the timer came before the close.
    return msg.wParam == WPARAM(kFinished);
}
