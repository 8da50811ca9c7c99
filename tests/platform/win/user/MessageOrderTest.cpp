// The documented order of messages (docs/Windows.md), replayed step by step.
#include "tests/support/WindowTestSupport.h"

#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

using MessageOrderTest = WindowTest;

using Names = std::vector<std::string>;

TEST_F(MessageOrderTest, ATopLevelWindowsLifeFollowsTheDocumentedSequence)
{
    HWND hwnd = 0;
    // Activation opens with WM_ACTIVATEAPP and ends with WM_SETFOCUS. Deactivation ends with
    // WM_ACTIVATEAPP, after WM_KILLFOCUS.
    const Names activate = {"WM_ACTIVATEAPP", "WM_NCACTIVATE", "WM_ACTIVATE", "WM_SETFOCUS"};
    const Names deactivate = {"WM_NCACTIVATE", "WM_ACTIVATE", "WM_KILLFOCUS", "WM_ACTIVATEAPP"};
    // join flattens the pieces in order, so a step can splice activation into its position
    // changes.
    auto join = [](std::initializer_list<Names> parts) {
        Names all;
        for (const Names& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // A second show of a visible window sends nothing. The resize asks WM_GETMINMAXINFO and sends
    // WM_SIZE without WM_MOVE, while the move sends WM_MOVE without either.
    struct Step {
        const char* name;
        std::function<void()> action;
        Names expected;
    } steps[] = {
        {"create",
         [&] { hwnd = CreateTopLevel(WS_OVERLAPPEDWINDOW); },
         {"WM_NCCREATE", "WM_CREATE", "WM_SIZE", "WM_MOVE"}},
        {"show", [&] { ShowWindow(hwnd, SW_SHOWNORMAL); },
         join({{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING"}, activate, {"WM_WINDOWPOSCHANGED", "WM_SIZE", "WM_MOVE"}})},
        {"show again", [&] { ShowWindow(hwnd, SW_SHOW); }, {}},
        {"resize",
         [&] { MoveWindow(hwnd, 10, 20, 400, 300, TRUE); },
         {"WM_WINDOWPOSCHANGING", "WM_GETMINMAXINFO", "WM_WINDOWPOSCHANGED", "WM_SIZE"}},
        {"move",
         [&] { MoveWindow(hwnd, 5, 5, 400, 300, TRUE); },
         {"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_MOVE"}},
        {"minimize", [&] { ShowWindow(hwnd, SW_MINIMIZE); },
         join({{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_SIZE", "WM_MOVE"}, deactivate})},
        {"restore", [&] { ShowWindow(hwnd, SW_RESTORE); },
         join({{"WM_WINDOWPOSCHANGING", "WM_GETMINMAXINFO"}, activate, {"WM_WINDOWPOSCHANGED", "WM_SIZE", "WM_MOVE"}})},
        {"close", [&] { SendMessageA(hwnd, WM_CLOSE, 0, 0); },
         join({{"WM_CLOSE", "WM_WINDOWPOSCHANGING"}, deactivate, {"WM_WINDOWPOSCHANGED", "WM_DESTROY", "WM_NCDESTROY"}})},
    };
    // Clearing the log before each action makes every step's expectation cover only that action.
    for (const Step& step : steps) {
        TakeLog();
        step.action();
        EXPECT_EQ(TakeLog(), step.expected) << step.name;
    }
    // Handling WM_CLOSE destroyed the window, so the handle is gone.
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MessageOrderTest, WmSizeFollowsTheFirstShowEvenAtTheSameSize)
{
    HWND hwnd = CreateTopLevel(WS_POPUP);
    // WS_CHILD without WS_VISIBLE leaves the child hidden, so the ShowWindow below is its first
    // show.
    HWND child = CreateChild(hwnd, {0, 0, 20, 20}, WS_CHILD);
    TakeLog();
    ShowWindow(child, SW_SHOW);
    EXPECT_EQ(TakeLog(), (Names{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_SIZE", "WM_MOVE"}))
        << "a child is neither activated nor raised";
    ShowWindow(child, SW_HIDE);
    ShowWindow(child, SW_SHOWNA);
    // Hiding, then showing again with SW_SHOWNA at the unchanged place, gives two show and
    // position sequences but no WM_SIZE or WM_MOVE.
    EXPECT_EQ(TakeLog(),
              (Names{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_SHOWWINDOW",
                     "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}))
        << "later shows at the same place send no WM_SIZE";
}

TEST_F(MessageOrderTest, DestructionTellsParentsFirstAndFreesChildrenFirst)
{
    HWND parent = CreateTopLevel(WS_POPUP);
    HWND child = CreateChild(parent);
    HWND grandchild = CreateChild(child);
    TakeLog();
    DestroyWindow(parent);
    std::vector<std::pair<HWND, std::string>> order;
    // Each entry keeps its window, so the order can be checked across all three windows.
    for (const LoggedMessage& entry : TakeMessages())
        order.emplace_back(entry.hwnd, MessageName(entry.message));
    // WM_DESTROY goes down from the parent to the grandchild, and WM_NCDESTROY comes back up from
    // the grandchild to the parent.
    EXPECT_EQ(order,
              (std::vector<std::pair<HWND, std::string>>{
                  {parent, "WM_DESTROY"},
                  {child, "WM_DESTROY"},
                  {grandchild, "WM_DESTROY"},
                  {grandchild, "WM_NCDESTROY"},
                  {child, "WM_NCDESTROY"},
                  {parent, "WM_NCDESTROY"},
              }));
}

} // namespace
