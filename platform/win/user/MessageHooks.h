// Hooks that see every message sent to a window procedure (WH_CALLWNDPROC),
// before the procedure gets it. The latest hook runs first and passes the
// message on with CallNextHookEx.
#pragma once

#include "platform/win/user/Messages.h"

using HHOOK = uint32_t;
using HOOKPROC = LRESULT (*)(int32_t code, WPARAM wParam, LPARAM lParam);

constexpr int32_t WH_CALLWNDPROC = 4;
constexpr int32_t HC_ACTION = 0;

// What a WH_CALLWNDPROC hook's lParam stands for (see PointerParams.h).
struct CWPSTRUCT {
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd = 0;
};

// Only WH_CALLWNDPROC on the window thread; threadId is not checked.
HHOOK SetWindowsHookExA(int32_t idHook, HOOKPROC hookProc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int32_t code, WPARAM wParam, LPARAM lParam);

namespace detail {

void CallSendHooks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace detail
