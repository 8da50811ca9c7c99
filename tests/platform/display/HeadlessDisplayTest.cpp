/*
 * Checks that a THeadlessDisplay installed with InstallDisplay keeps one entry per top-level
 * window, keyed by handle. The entry's visibility, rectangle and title follow the window as it is
 * shown, moved and renamed. Windows gain or lose their entry as re-parenting makes them top-level
 * or children, and destroyed windows drop out.
 */
#include "platform/display/HeadlessDisplay.h"

#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

LRESULT PlainProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class HeadlessDisplayTest : public ::testing::Test {
protected:
    HeadlessDisplayTest()
    {
        WNDCLASSA windowClass;
        windowClass.lpfnWndProc = &PlainProcedure;
        windowClass.lpszClassName = "TShown";
        RegisterClassA(&windowClass);
        // Installed in the constructor so every window made in the test is reported to it.
        InstallDisplay(&display);
    }
    ~HeadlessDisplayTest() override
    {
        // Uninstalled in the destructor body, which runs before the display member is destroyed.
        InstallDisplay(nullptr);
        UnregisterClassA("TShown", 0);
    }

    TTemporaryMachine machine;
    THeadlessDisplay display;
};

TEST_F(HeadlessDisplayTest, FollowsTopLevelWindowsButNotChildren)
{
    // Made without WS_VISIBLE, so its entry starts hidden.
    HWND hwnd = CreateWindowExA(0, "TShown", "First", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0, 0, 0, nullptr);
    HWND child = CreateWindowExA(0, "TShown", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, hwnd, 0, 0, nullptr);
    ASSERT_EQ(display.Windows().size(), 1u);
    const THeadlessWindow& shown = display.Windows().at(hwnd);
    EXPECT_FALSE(shown.visible);
    EXPECT_EQ(shown.title, "First");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_TRUE(display.Windows().at(hwnd).visible);
    MoveWindow(hwnd, 50, 60, 100, 100, TRUE);
    EXPECT_EQ(display.Windows().at(hwnd).rect.left, 50);
    // bottom is top plus height: 60 + 100 = 160.
    EXPECT_EQ(display.Windows().at(hwnd).rect.bottom, 160);
    SetWindowTextA(hwnd, "Renamed");
    EXPECT_EQ(display.Windows().at(hwnd).title, "Renamed");
    SetParent(child, 0);
    EXPECT_EQ(display.Windows().count(child), 1u) << "a child made top-level is shown";
    SetParent(child, hwnd);
    EXPECT_EQ(display.Windows().count(child), 0u);
    DestroyWindow(hwnd);
    // Destroying the parent also destroys the child put back under it, which leaves no entry.
    EXPECT_TRUE(display.Windows().empty());
}

} // namespace
