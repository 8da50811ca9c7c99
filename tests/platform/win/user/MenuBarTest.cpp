#include "tests/support/WindowTestSupport.h"

#include "platform/win/user/HitTest.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MenuBar.h"
#include "platform/win/user/NonClientArea.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

class MenuBarTest : public WindowTest {
protected:
    // Shows a window with the focus, no modifier left down by earlier tests
    // of the process, and records the menu requests made from then on.
    HWND CreateFocusedWindow()
    {
        const HWND Window = CreateTopLevel();
        ShowWindow(Window, SW_SHOW);
        SetFocus(Window);
        for (UINT Modifier : {VK_CONTROL, VK_SHIFT, VK_MENU})
            InjectKey(Modifier, false);
        PumpQueued();
        react = [this](HWND, UINT Message, WPARAM WParam, LPARAM LParam) -> std::optional<LRESULT> {
            if (Message == WM_SYSCOMMAND && (WParam & 0xFFF0) == SC_KEYMENU) {
                Asked.push_back(LParam);
                return 0;
            }
            return std::nullopt;
        };
        return Window;
    }
    // A key pressed or let go, its messages translated and dispatched.
    static void Key(UINT Key, bool Down)
    {
        InjectKey(Key, Down);
        MSG Msg;
        while (PeekMessageA(&Msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&Msg);
            DispatchMessageA(&Msg);
        }
    }

    std::vector<LPARAM> Asked; // SC_KEYMENU's lParam each time
};

TEST_F(MenuBarTest, TheBarTakesItsBandFromTheClientArea)
{
    const HWND Window = CreateTopLevel();
    RECT Before;
    GetClientRect(Window, &Before);
    POINT OriginBefore{0, 0};
    ClientToScreen(Window, &OriginBefore);
    TakeLog();
    EXPECT_TRUE(SetMenu(Window, 77));
    EXPECT_EQ(GetMenu(Window), 77u);
    RECT After;
    GetClientRect(Window, &After);
    EXPECT_EQ(After.bottom, Before.bottom - GetSystemMetrics(SM_CYMENU));
    POINT OriginAfter{0, 0};
    ClientToScreen(Window, &OriginAfter);
    EXPECT_EQ(OriginAfter.y, OriginBefore.y + GetSystemMetrics(SM_CYMENU));
    const std::vector<std::string> Log = TakeLog(Window);
    EXPECT_NE(std::find(Log.begin(), Log.end(), "WM_SIZE"), Log.end()) << "the client area changed";

    // The band lies right under the caption, inside the frame.
    const RECT Bar = detail::MenuBarRect(Window);
    const RECT Insets = detail::NonClientInsets(WS_OVERLAPPEDWINDOW, 0, false);
    EXPECT_EQ(Bar, (RECT{Insets.left, Insets.top, 300 - Insets.right, Insets.top + GetSystemMetrics(SM_CYMENU)}));
    RECT Frame;
    GetWindowRect(Window, &Frame);
    EXPECT_EQ(detail::HitTest(Window, POINT{Frame.left + 20, Frame.top + Bar.top + 2}), HTMENU);
    EXPECT_EQ(detail::HitTest(Window, POINT{Frame.left + 20, Frame.top + Bar.bottom + 2}), HTCLIENT);

    EXPECT_TRUE(SetMenu(Window, 0));
    RECT Again;
    GetClientRect(Window, &Again);
    EXPECT_EQ(Again, Before);
    EXPECT_EQ(detail::MenuBarRect(Window), (RECT{}));
}

TEST_F(MenuBarTest, ChildWindowsHaveNoMenuBar)
{
    const HWND Parent = CreateTopLevel();
    const HWND Child = CreateChild(Parent, {5, 5, 105, 55}, WS_CHILD | WS_VISIBLE, 12);
    EXPECT_EQ(GetMenu(Child), 0u) << "a child's number is its id";
    EXPECT_FALSE(SetMenu(Child, 3));
    RECT Client;
    GetClientRect(Child, &Client);
    EXPECT_EQ(Client.bottom, 50);
}

TEST_F(MenuBarTest, AltAloneF10AndAltWithACharacterAskForTheMenu)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<UINT, bool>> Keys;
        std::vector<LPARAM> Expected; // SC_KEYMENU's lParam each time
    };
    const Case Cases[] = {
        {"Alt alone", {{VK_MENU, true}, {VK_MENU, false}}, {0}},
        {"F10", {{VK_F10, true}, {VK_F10, false}}, {0}},
        {"Alt and F", {{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}}, {'f'}},
        {"Alt held while another key goes", {{VK_MENU, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_MENU, false}}, {}},
        {"Ctrl and F10", {{VK_CONTROL, true}, {VK_F10, true}, {VK_F10, false}, {VK_CONTROL, false}}, {}},
    };
    CreateFocusedWindow();
    for (const Case& C : Cases) {
        Asked.clear();
        for (auto [Pressed, Down] : C.Keys)
            Key(Pressed, Down);
        EXPECT_EQ(Asked, C.Expected) << C.Name;
    }
}

// Alt let go in another program's window (switching to it with Alt+Tab)
// reaches the window late, when the next key shows that Alt is up.
TEST_F(MenuBarTest, AltLetGoAfterAnotherWindowWasActiveAsksForNoMenu)
{
    const HWND Window = CreateFocusedWindow();
    const HWND Other = CreateTopLevel();
    ShowWindow(Other, SW_SHOW);
    Key(VK_MENU, true);
    SetActiveWindow(Other);
    SetActiveWindow(Window);
    Key(VK_MENU, false);
    EXPECT_EQ(Asked, std::vector<LPARAM>{});
    Key(VK_MENU, true);
    Key(VK_MENU, false);
    EXPECT_EQ(Asked, std::vector<LPARAM>{0}) << "Alt alone asks for the menu again";
}

// Alt held for a click is no tap of Alt: its release asks for no menu, also
// when the press never reached the program (the window manager took it for
// an Alt+drag). All of it is queued before any of it runs, as input comes.
TEST_F(MenuBarTest, AltHeldWhileTheMouseIsPressedOrTakenElsewhereAsksForNoMenu)
{
    const HWND Window = CreateFocusedWindow();
    RECT Frame;
    GetWindowRect(Window, &Frame);
    const POINT Inside{Frame.left + 40, Frame.top + 60};
    const std::pair<const char*, std::function<void()>> Cases[] = {
        {"a left click",
         [&] {
             InjectMouseButton(WM_LBUTTONDOWN, Inside);
             InjectMouseButton(WM_LBUTTONUP, Inside);
         }},
        {"a right press", [&] { InjectMouseButton(WM_RBUTTONDOWN, Inside); }},
        {"a grab by another program", [] { InjectGrabElsewhere(); }},
    };
    for (const auto& [Name, During] : Cases) {
        Asked.clear();
        InjectKey(VK_MENU, true);
        During();
        InjectKey(VK_MENU, false);
        InjectMouseButton(WM_RBUTTONUP, Inside);
        Key(VK_MENU, true);
        Key(VK_MENU, false);
        EXPECT_EQ(Asked, std::vector<LPARAM>{0}) << Name << ": only the tap after it asks for the menu";
    }
}
