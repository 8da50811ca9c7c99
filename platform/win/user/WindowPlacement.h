// Where windows are and whether they show: bounds, client rectangles and
// coordinate mapping, z-order, SetWindowPos/MoveWindow, ShowWindow with the
// minimized and maximized states.
#pragma once

#include "platform/win/kernel/ShowCommands.h"
#include "platform/win/user/Messages.h"

#include <cstdint>

struct WINDOWPOS {
    HWND hwnd = 0;
    HWND hwndInsertAfter = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    UINT flags = 0;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;

constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
constexpr HWND HWND_TOPMOST = 0xFFFFFFFF;
constexpr HWND HWND_NOTOPMOST = 0xFFFFFFFE;

// Where a minimized top-level window is parked.
constexpr int32_t kMinimizedPosition = -32000;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int32_t command);
// The window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// From one window's client coordinates to another's (0: the screen). The
// result's low word is the horizontal shift, the high word the vertical.
int32_t MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

namespace detail {

// A new window's rectangle, CW_USEDEFAULT resolved (cascaded for overlapped
// windows).
RECT InitialRect(int32_t x, int32_t y, int32_t width, int32_t height, DWORD style, HWND parent);
// The sizes a window may take: defaults from the screen (or the parent's
// client area), then WM_GETMINMAXINFO.
MINMAXINFO QueryMinMaxInfo(HWND hwnd);
void SendSize(HWND hwnd);
void SendMove(HWND hwnd);
void SendSizeAndMove(HWND hwnd);
// The client area's top-left corner on the screen.
POINT ClientOrigin(HWND hwnd);
// A top-level window takes the normal or the maximized state (0 or
// WS_MAXIMIZE) at `rect`, with the messages ShowWindow sends but without
// being activated: the state the user chose outside the program (at the
// window manager). It keeps its normal rectangle for restoring.
void TakeState(HWND hwnd, DWORD state, const RECT& rect);
// Moves a window to the top of its band without messages (activation).
void RaiseToTop(HWND hwnd);

} // namespace detail
