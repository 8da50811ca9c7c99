/*
 * Keeps each top-level window's menu handle in its window record and places the menu bar band
 * inside the frame and under the caption. SetMenu rejects child windows and unknown handles with
 * ERROR_INVALID_WINDOW_HANDLE. A changed menu is followed by detail::SendSize and then a frame
 * repaint through DrawMenuBar.
 */
#include "platform/win/user/MenuBar.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/NonClientArea.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    detail::WindowRecord* window = detail::FindWindowRecord(hwnd);
    if (!window || (window->style & WS_CHILD)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Setting the same menu again skips the resize and the repaint.
    if (window->menu == menu)
        return TRUE;
    window->menu = menu;
    detail::SendSize(hwnd);
    return DrawMenuBar(hwnd);
}

HMENU GetMenu(HWND hwnd)
{
    const detail::WindowRecord* window = detail::FindWindowRecord(hwnd);
    return window ? window->menu : 0;
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!detail::FindWindowRecord(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A hidden window is not painted, and the call still succeeds.
    if (IsWindowVisible(hwnd))
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    return TRUE;
}

namespace detail {

RECT MenuBarRect(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window || !window->menu)
        return RECT{};
    const RECT insets = NonClientInsets(window->style, window->exStyle, false);
    const int32_t width = window->rect.right - window->rect.left;
    // The band spans the width between the side insets. For example, width 300, side insets 4, top
    // inset 26 and SM_CYMENU 20 give {4, 26, 296, 46}.
    return RECT{insets.left, insets.top, width - insets.right, insets.top + GetSystemMetrics(SM_CYMENU)};
}

} // namespace detail
