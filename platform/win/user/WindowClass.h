// Window classes: RegisterClassA/RegisterClassExA/UnregisterClassA. Names
// match without regard to case; a class stays until its last window is gone.
#pragma once

#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/user/WindowProcedures.h"
#include "platform/win/user/WindowStyles.h"

#include <memory>
#include <string>

using HICON = uint32_t;
using HCURSOR = uint32_t;

struct WNDCLASSA {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int32_t cbClsExtra = 0;
    int32_t cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = 0;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

struct WNDCLASSEXA {
    UINT cbSize = 0; // not checked
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int32_t cbClsExtra = 0;
    int32_t cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = 0;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
    HICON hIconSm = 0;
};

// Extra bytes a class or window may ask for, at most (Windows 95's limit).
constexpr int32_t kMaxExtraBytes = 40;

ATOM RegisterClassA(const WNDCLASSA* windowClass);
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(const char* className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, const char* className, WNDCLASSA* windowClass);

namespace detail {

struct WindowClassRecord {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    LONG procedure = 0;
    WNDPROC function = nullptr;
    int32_t windowExtraBytes = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HICON smallIcon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menuName;
};

std::shared_ptr<const WindowClassRecord> FindWindowClass(const std::string& name);

} // namespace detail
