/*
 * Checks the WH_CALLWNDPROC chain. Two hooks and the window's reaction add every message at or
 * above WM_USER to one shared list, so the list shows who saw a sent message and in what order.
 * The hook handles live in globals because each hook must pass its own handle to CallNextHookEx to
 * keep the chain going.
 */
#include "tests/support/WindowTestSupport.h"

#include "platform/win/user/MessageHooks.h"
#include "platform/win/user/PointerParams.h"

namespace {

using MessageHooksTest = WindowTest;

std::vector<std::string> seen;
HHOOK outer = 0;
HHOOK inner = 0;

LRESULT InnerHook(int32_t code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = PointerFromParam<const CWPSTRUCT>(lParam);
    // Only the test's own messages, numbered from WM_USER, are recorded.
    if (sent && sent->message >= WM_USER)
        seen.push_back("inner " + MessageName(sent->message));
    return CallNextHookEx(inner, code, wParam, lParam);
}

LRESULT OuterHook(int32_t code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = PointerFromParam<const CWPSTRUCT>(lParam);
    if (sent && sent->message >= WM_USER)
        seen.push_back("outer " + MessageName(sent->message));
    return CallNextHookEx(outer, code, wParam, lParam);
}

TEST_F(MessageHooksTest, HooksSeeSentMessagesBeforeTheWindowLatestFirst)
{
    HWND hwnd = CreateTopLevel();
    seen.clear();
    inner = SetWindowsHookExA(WH_CALLWNDPROC, &InnerHook, 0, 0);
    // outer is installed last, so it runs first.
    outer = SetWindowsHookExA(WH_CALLWNDPROC, &OuterHook, 0, 0);
    ASSERT_NE(inner, 0u);
    ASSERT_NE(outer, 0u);
    // The window's reaction records after both hooks, since the hooks see a sent message before
    // the window does.
    react = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message >= WM_USER)
            seen.push_back("window " + MessageName(message));
        return std::nullopt;
    };
    SendMessageA(hwnd, WM_USER + 1, 0, 0);
    PostMessageA(hwnd, WM_USER + 2, 0, 0);
    PumpQueued();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"outer WM_USER+1", "inner WM_USER+1", "window WM_USER+1", "window WM_USER+2"}))
        << "posted messages pass no hook";
    EXPECT_TRUE(UnhookWindowsHookEx(outer));
    EXPECT_FALSE(UnhookWindowsHookEx(outer));
    seen.clear();
    SendMessageA(hwnd, WM_USER + 3, 0, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"inner WM_USER+3", "window WM_USER+3"}));
    EXPECT_TRUE(UnhookWindowsHookEx(inner));
    EXPECT_EQ(SetWindowsHookExA(5, &InnerHook, 0, 0), 0u) << "only WH_CALLWNDPROC";
}

} // namespace
