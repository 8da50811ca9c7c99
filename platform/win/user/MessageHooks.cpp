/*
 * Keeps the WH_CALLWNDPROC hooks in one process-wide list, newest first. For each sent message
 * CallSendHooks wraps the message in a CWPSTRUCT, passes it through a pointer parameter and calls
 * only the first hook. Each hook reaches the next through CallNextHookEx, which finds its own
 * handle and calls the entry after it. The chain's result is ignored.
 */
#include "platform/win/user/MessageHooks.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/user/PointerParams.h"

#include <algorithm>
#include <vector>

namespace {

struct Hook {
    HHOOK handle;
    HOOKPROC procedure;
};

struct HookChain {
    std::vector<Hook> hooks; // latest first
    // Handles count up from 1 and are not reused, so 0 never names a hook.
    HHOOK lastHandle = 0;
};

HookChain& Chain()
{
    static HookChain chain;
    return chain;
}

LRESULT CallFrom(std::size_t index, int32_t code, WPARAM wParam, LPARAM lParam)
{
    const std::vector<Hook>& hooks = Chain().hooks;
    // Running past the end of the chain answers 0.
    return index < hooks.size() ? hooks[index].procedure(code, wParam, lParam) : 0;
}

} // namespace

HHOOK SetWindowsHookExA(int32_t idHook, HOOKPROC hookProc, HINSTANCE, DWORD)
{
    if (idHook != WH_CALLWNDPROC || !hookProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    HookChain& chain = Chain();
    HHOOK handle = ++chain.lastHandle;
    chain.hooks.insert(chain.hooks.begin(), Hook{handle, hookProc});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    // An unknown or already removed handle erases nothing and fails with ERROR_INVALID_PARAMETER.
    std::size_t removed = std::erase_if(Chain().hooks, [&](const Hook& entry) { return entry.handle == hook; });
    if (removed == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int32_t code, WPARAM wParam, LPARAM lParam)
{
    const std::vector<Hook>& hooks = Chain().hooks;
    auto at = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& entry) { return entry.handle == hook; });
    // A handle no longer in the chain ends the chain with 0 instead of calling anything.
    if (at == hooks.end())
        return 0;
    return CallFrom(std::size_t(at - hooks.begin()) + 1, code, wParam, lParam);
}

namespace detail {

void CallSendHooks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Chain().hooks.empty())
        return;
    CWPSTRUCT sent{lParam, wParam, message, hwnd};
    ScopedPointerParam sentParam(&sent);
    CallFrom(0, HC_ACTION, 1, sentParam.Value());
}

} // namespace detail
