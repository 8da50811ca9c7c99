/*
 * Tests of window bookkeeping: chains of subclass procedures, window longs and their index checks,
 * class registration and lookup without regard to case, handle allocation, creation refused by the
 * window, parent and child links, owned windows and the order they are destroyed in, and window
 * text and FindWindowA. Procedures are chained by setting GWL_WNDPROC to numbers from
 * RegisterWindowProcedure and called on through CallWindowProcA. Message checks call TakeLog
 * before the action, so a later TakeLog or TakeMessages returns only that action's messages.
 */
#include "tests/support/WindowTestSupport.h"

#include "platform/win/kernel/LastError.h"
#include "platform/win/user/WindowPlacement.h"

#include <array>

namespace {

using WindowsTest = WindowTest;

// Hands every message to DefWindowProcA; the classes registered in these tests use it.
LRESULT PlainProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Hooks A, B and C are chained in that order, each passing on to the one it replaced, so WM_USER
// passes C, B, A. Restoring a hook's saved value must take out only that hook, even with later
// hooks above it: removing B first leaves path "CA".
TEST_F(WindowsTest, SubclassHooksRemoveOnlyThemselvesInAnyOrder)
{
    const std::vector<std::array<int, 3>> removalOrders = {
        {0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1},
    };
    for (const auto& order : removalOrders) {
        HWND hwnd = CreateTopLevel();
        LONG classProcedure = GetWindowLongA(hwnd, GWL_WNDPROC);
        std::string path;
        struct Hook {
            char name;
            LONG number = 0;
            LONG previous = 0;
        };
        std::array<Hook, 3> hooks{{{'A'}, {'B'}, {'C'}}};
        for (Hook& hook : hooks) {
            // The lambda holds hook by reference into the array, which stays put for the loop, and
            // reads hook.previous only when called, after it is set just below.
            hook.number = RegisterWindowProcedure([&path, &hook](HWND h, UINT m, WPARAM w, LPARAM l) {
                if (m == WM_USER)
                    path += hook.name;
                return CallWindowProcA(hook.previous, h, m, w, l);
            });
            hook.previous = SetWindowLongA(hwnd, GWL_WNDPROC, hook.number);
        }
        std::string remaining = "CBA";
        for (int index : order) {
            SetWindowLongA(hwnd, GWL_WNDPROC, hooks[std::size_t(index)].previous);
            remaining.erase(remaining.find(hooks[std::size_t(index)].name), 1);
            path.clear();
            TakeLog();
            SendMessageA(hwnd, WM_USER, 0, 0);
            EXPECT_EQ(path, remaining) << "removal order " << order[0] << order[1] << order[2];
            // Whichever hooks remain, the message still ends at the class procedure, which logs it
            // once.
            EXPECT_EQ(TakeLog(), (std::vector<std::string>{"WM_USER+0"})) << "the class procedure still answers";
        }
        // With all three removed the class procedure is back; only then are the numbers released.
        EXPECT_EQ(GetWindowLongA(hwnd, GWL_WNDPROC), classProcedure);
        for (const Hook& hook : hooks)
            ReleaseWindowProcedure(hook.number);
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowsTest, WindowLongsHoldTheirValuesAndRefuseBadIndexes)
{
    HWND hwnd = CreateTopLevel();
    HWND child = CreateChild(hwnd, {0, 0, 10, 10}, WS_CHILD, 77);
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 77);
    EXPECT_EQ(HWND(GetWindowLongA(child, GWL_HWNDPARENT)), hwnd);
    EXPECT_EQ(DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    struct Case {
        int32_t index;
        LONG value;
    } cases[] = {{GWL_USERDATA, -5}, {GWL_ID, 12}, {0, 0x12345678}, {4, -1}, {GWL_EXSTYLE, LONG(WS_EX_TOOLWINDOW)}};
    for (const Case& test : cases) {
        LONG before = GetWindowLongA(hwnd, test.index);
        EXPECT_EQ(SetWindowLongA(hwnd, test.index, test.value), before) << test.index;
        EXPECT_EQ(GetWindowLongA(hwnd, test.index), test.value) << test.index;
    }
    // Each refused index gives 0 and ERROR_INVALID_INDEX on read; the refused write also returns
    // 0.
    for (int32_t bad : {5, 8, -100}) {
        SetLastError(0);
        EXPECT_EQ(GetWindowLongA(hwnd, bad), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX) << bad;
        EXPECT_EQ(SetWindowLongA(hwnd, bad, 1), 0);
    }
    EXPECT_EQ(GetWindowLongA(hwnd, 0), 0x12345678) << "a refused write changes nothing";
}

TEST_F(WindowsTest, ClassesAreFoundWithoutRegardToCaseAndStayWhileWindowsUseThem)
{
    WNDCLASSA duplicate;
    duplicate.lpfnWndProc = &PlainProcedure;
    duplicate.lpszClassName = "ttestwindow";
    // The fixture's own windows use a class registered as "TTestWindow", so this lowercase name
    // clashes.
    EXPECT_EQ(RegisterClassA(&duplicate), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    WNDCLASSEXA extended;
    extended.lpfnWndProc = &PlainProcedure;
    extended.lpszClassName = "TOther";
    extended.hIconSm = 9;
    ASSERT_NE(RegisterClassExA(&extended), 0);
    HWND hwnd = CreateWindowExA(0, "TOTHER", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(hwnd, 0u);
    char name[4];
    // A 4-byte buffer takes three characters and the terminator; the count returned leaves the
    // terminator out.
    EXPECT_EQ(GetClassNameA(hwnd, name, sizeof name), 3);
    EXPECT_STREQ(name, "TOt");
    // Unregistering fails while a window uses the class and succeeds under another case once it is
    // gone, after which creating by that name fails.
    EXPECT_FALSE(UnregisterClassA("TOther", 0));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassA("tother", 0));
    EXPECT_EQ(CreateWindowExA(0, "TOther", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(WindowsTest, HandlesAreNeverReused)
{
    std::vector<HWND> seen;
    // 300 windows are made and destroyed in turn; each handle is positive, differs from all
    // earlier ones and stops being a window at once.
    for (int i = 0; i < 300; ++i) {
        HWND hwnd = CreateTopLevel(WS_POPUP);
        ASSERT_NE(hwnd, 0u);
        EXPECT_GT(int32_t(hwnd), 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), hwnd), 0);
        seen.push_back(hwnd);
        DestroyWindow(hwnd);
        EXPECT_FALSE(IsWindow(hwnd));
    }
}

TEST_F(WindowsTest, CreationRefusedByTheWindowLeavesNoWindow)
{
    for (UINT refusing : {WM_NCCREATE, WM_CREATE}) {
        // WM_NCCREATE refuses by returning 0 and WM_CREATE by returning −1; react holds refusing
        // by reference and is replaced each round.
        react = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == refusing)
                return refusing == WM_NCCREATE ? 0 : -1;
            return std::nullopt;
        };
        TakeLog();
        HWND parent = CreateTopLevel();
        EXPECT_EQ(parent, 0u);
        std::vector<LoggedMessage> messages = TakeMessages();
        ASSERT_FALSE(messages.empty());
        // The first logged message's handle is gone, the last message is WM_NCDESTROY, and no
        // top-level window is left.
        EXPECT_FALSE(IsWindow(messages.front().hwnd));
        EXPECT_EQ(messages.back().message, WM_NCDESTROY);
        EXPECT_EQ(GetTopWindow(0), 0u);
    }
}

TEST_F(WindowsTest, ChildrenKeepCreationOrderAndMoveBetweenParents)
{
    HWND first = CreateTopLevel();
    HWND second = CreateTopLevel();
    HWND a = CreateChild(first);
    HWND b = CreateChild(first);
    HWND grandchild = CreateChild(a);
    EXPECT_EQ(GetWindow(first, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), 0u);
    EXPECT_EQ(GetTopWindow(0), second) << "a new top-level window comes on top";
    std::vector<HWND> visited;
    EnumChildWindows(
        first,
        [&](HWND hwnd, LPARAM) {
            visited.push_back(hwnd);
            return TRUE;
        },
        0);
    // EnumChildWindows goes depth-first: a, a's own child, then b.
    EXPECT_EQ(visited, (std::vector<HWND>{a, grandchild, b}));
    EXPECT_TRUE(IsChild(first, grandchild));

    // SetParent returns the old parent and moves a's whole subtree with it, leaving b first in
    // first's child list.
    EXPECT_EQ(SetParent(a, second), first);
    EXPECT_EQ(GetParent(grandchild), a);
    EXPECT_TRUE(IsChild(second, grandchild));
    EXPECT_FALSE(IsChild(first, grandchild));
    EXPECT_EQ(GetWindow(first, GW_CHILD), b);
    // Making second a child of its own descendant fails and returns 0.
    EXPECT_EQ(SetParent(second, grandchild), 0u) << "a window can't go below its own descendant";
    DestroyWindow(second);
    EXPECT_FALSE(IsWindow(grandchild));
    EXPECT_TRUE(IsWindow(b));
}

TEST_F(WindowsTest, OwnedPopupsReportTheirOwnerAndGoWithIt)
{
    HWND owner = CreateTopLevel();
    HWND child = CreateChild(owner);
    HWND popup = CreateTopLevel(WS_POPUP, {0, 0, 50, 50}, 0, child);
    HWND overlapped = CreateTopLevel(WS_OVERLAPPED, {0, 0, 50, 50}, 0, owner);
    // A popup given a child as owner is owned by that child's top-level window; GetParent returns
    // the owner for WS_POPUP but 0 for an overlapped window.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner) << "the owner is the top-level window";
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetParent(overlapped), 0u);
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner);
    TakeLog();
    DestroyWindow(owner);
    std::vector<LoggedMessage> messages = TakeMessages();
    std::vector<HWND> destroyed;
    for (const LoggedMessage& entry : messages)
        if (entry.message == WM_DESTROY)
            destroyed.push_back(entry.hwnd);
    // Owned windows get WM_DESTROY first, newest first, then the owner, then its child.
    EXPECT_EQ(destroyed, (std::vector<HWND>{overlapped, popup, owner, child}));
}

TEST_F(WindowsTest, TextsAreCutToTheBufferAndWindowsFoundByClassAndTitle)
{
    HWND hwnd = CreateTopLevel();
    EXPECT_TRUE(SetWindowTextA(hwnd, "Velmorin - Player"));
    EXPECT_EQ(GetWindowTextLengthA(hwnd), 17);
    char buffer[9];
    // The 17-character title is cut to 8 characters plus terminator, and a zero-size buffer gets
    // nothing and returns 0.
    EXPECT_EQ(GetWindowTextA(hwnd, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "Velmorin");
    EXPECT_EQ(GetWindowTextA(hwnd, buffer, 0), 0);
    HWND other = CreateTopLevel();
    SetWindowTextA(other, "Other");
    // Class and title both match without regard to case; with only a class, the window highest in
    // z-order wins, and the newest, other, is on top.
    EXPECT_EQ(FindWindowA("ttestwindow", "VELMORIN - PLAYER"), hwnd);
    EXPECT_EQ(FindWindowA(nullptr, "Other"), other);
    EXPECT_EQ(FindWindowA("TTestWindow", nullptr), other) << "the top of the z-order comes first";
    EXPECT_EQ(FindWindowA("TNoSuchClass", nullptr), 0u);
}

} // namespace
