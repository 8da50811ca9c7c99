// The window classes the component library registers for its own windows.
#pragma once

#include "platform/win/user/Window.h"

#include <string>

namespace detail {

// Registers a window class of this name (with Style and Icon) unless there is
// one.
void EnsureWindowClass(const std::string& Name, WNDPROC Procedure, UINT Style = CS_DBLCLKS, HICON Icon = 0);
// A hidden popup window of a class of the library's own.
HWND CreateHiddenWindow(const std::string& ClassName, WNDPROC Procedure, const std::string& Title);

} // namespace detail
