// The non-client area of a window by its styles: frame (sizing, dialog or thin
// border), edges, caption (normal or small for tool windows), scroll bars.
#pragma once

#include "platform/win/kernel/WinTypes.h"

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

namespace detail {

// Thickness of the non-client area on each side; scroll bars count when asked
// (the client area loses them, AdjustWindowRectEx does not add them).
RECT NonClientInsets(DWORD style, DWORD exStyle, bool withScrollBars);
struct WindowRecord;
// The non-client insets of a window as it is: its styles and its menu bar.
RECT WindowInsets(const WindowRecord& window, bool withScrollBars);

// The frame's thickness alone (what a maximized window pushes off screen).
int32_t FrameThickness(DWORD style, DWORD exStyle);

} // namespace detail
