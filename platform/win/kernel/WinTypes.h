// The Windows API's basic types. Handles are 32-bit numbers, unique on the
// machine and never reused, so a stale handle is simply an unknown number.
#pragma once

#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using WPARAM = uint32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;

using HANDLE = uint32_t;
using HWND = uint32_t;
using HINSTANCE = uint32_t;
using HMODULE = uint32_t;
using HKEY = uint32_t;
using HRSRC = uint32_t;
using HGLOBAL = uint32_t;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
constexpr HANDLE INVALID_HANDLE_VALUE = 0xFFFFFFFFu;
constexpr DWORD MAX_PATH = 260;

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
