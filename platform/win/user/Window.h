// Windows: creation and destruction, the default window procedure, window
// longs (with GWL_WNDPROC subclassing as a per-window chain), the window tree
// (parent, owner, z-order), texts, enumeration and finding windows.
#pragma once

#include "platform/win/user/Messages.h"
#include "platform/win/user/WindowClass.h"

using HMENU = uint32_t;

constexpr int32_t CW_USEDEFAULT = int32_t(0x80000000);
constexpr HWND HWND_DESKTOP = 0;
// The desktop window: the screen, parent of every top-level window.
constexpr HWND kDesktopWindow = 0x00010010;

struct CREATESTRUCTA {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = 0;
    HMENU hMenu = 0;
    HWND hwndParent = 0;
    int32_t cy = 0;
    int32_t cx = 0;
    int32_t y = 0;
    int32_t x = 0;
    LONG style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// GetWindowLongA/SetWindowLongA indexes; 0 and up address the window's extra
// bytes.
constexpr int32_t GWL_WNDPROC = -4;
constexpr int32_t GWL_HINSTANCE = -6;
constexpr int32_t GWL_HWNDPARENT = -8;
constexpr int32_t GWL_STYLE = -16;
constexpr int32_t GWL_EXSTYLE = -20;
constexpr int32_t GWL_USERDATA = -21;
constexpr int32_t GWL_ID = -12;

// GetWindow's relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

using WNDENUMPROC = std::function<BOOL(HWND hwnd, LPARAM lParam)>;

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int32_t x, int32_t y,
                     int32_t width, int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindowA(const char* className, const char* windowName, DWORD style, int32_t x, int32_t y, int32_t width,
                   int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
// A live window of this process or of another process of the machine.
BOOL IsWindow(HWND hwnd);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LONG GetWindowLongA(HWND hwnd, int32_t index);
LONG SetWindowLongA(HWND hwnd, int32_t index, LONG newLong);

HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);

BOOL SetWindowTextA(HWND hwnd, const char* text);
int32_t GetWindowTextA(HWND hwnd, char* buffer, int32_t maxCount);
int32_t GetWindowTextLengthA(HWND hwnd);
int32_t GetClassNameA(HWND hwnd, char* buffer, int32_t maxCount);

// Top-level windows of the machine, this process's first, each in z-order.
BOOL EnumWindows(const WNDENUMPROC& enumFunc, LPARAM lParam);
// Every descendant, each child followed by its own children.
BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& enumFunc, LPARAM lParam);
// A top-level window of the machine by class name and title (either may be
// nullptr for any), without regard to case.
HWND FindWindowA(const char* className, const char* windowName);

namespace detail {

// The top-level window a window belongs to (itself when top-level).
HWND TopLevelOf(HWND hwnd);
// Copies `text` into a caller's buffer of `maxCount` bytes, cut and ended by
// a zero; returns the count copied.
int32_t CopyText(const std::string& text, char* buffer, int32_t maxCount);

} // namespace detail
