/*
 * Tests the window list against a fake desktop: each test fills TFakeDesktop with made-up windows,
 * calls Refresh and reads back what the list kept. The cases cover which windows qualify by title,
 * visibility, owner and style, how a window shows through its last active popup, when Refresh
 * reports a change, the 256-window cap, the owner and executable details kept per entry,
 * FindProcessWindow, and the timer that refreshes on its own. The fake desktop is installed for
 * the fixture's life, so each refresh lists desktop.windows as the test left it.
 */
#include "player/recording/FindWin.h"

#include "platform/win/user/WindowStyles.h"
#include "tests/player/recording/FakeDesktop.h"
#include "tests/support/FormTestSupport.h"

#include <unistd.h>

namespace {

class WindowList : public FormTest {
protected:
    // The handles of the list's entries, in list order.
    std::vector<HWND> Listed() const
    {
        std::vector<HWND> handles;
        for (int32_t i = 0; i < list.WindowList()->Count(); ++i)
            handles.push_back(list.WindowHandle(i));
        return handles;
    }

    TFakeDesktop desktop;
    TWinList list{nullptr};
};

// One qualifying rule per case: the window's title, visibility, owner and style, the list's find
// mode, EmptyNames and taskbar settings, then whether the window should be listed.
struct TQualifyCase {
    const char* what;
    std::string title;
    bool visible;
    HWND owner;
    DWORD style;
    TFind_ID find;
    bool emptyNames;
    bool taskBar;
    bool listed;
};

TEST_F(WindowList, ChoosesWindowsByTitleVisibilityAndTaskbarStyle)
{
    // A popup counts as of taskbar style once it has a minimize box and a system menu, unless it
    // is disabled, as the cases below show.
    const DWORD popupOnBar = WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU;
    const TQualifyCase cases[] = {
        {"plain window", "A", true, 0, WS_OVERLAPPEDWINDOW, id_VisOnly, false, true, true},
        {"untitled", "", true, 0, 0, id_VisOnly, false, true, false},
        {"untitled with EmptyNames", "", true, 0, 0, id_VisOnly, true, true, true},
        {"hidden", "A", false, 0, 0, id_VisOnly, false, true, false},
        {"hidden, all asked", "A", false, 0, 0, id_All, false, true, true},
        {"hidden, invisible asked", "A", false, 0, 0, id_InvisOnly, false, true, true},
        {"visible, invisible asked", "A", true, 0, 0, id_InvisOnly, false, true, false},
        {"owned", "A", true, 7, 0, id_VisOnly, false, true, false},
        {"owned, no taskbar rule", "A", true, 7, 0, id_VisOnly, false, false, true},
        {"popup", "A", true, 0, WS_POPUP, id_VisOnly, false, true, false},
        {"popup with minimize box and menu", "A", true, 0, popupOnBar, id_VisOnly, false, true, true},
        {"disabled popup", "A", true, 0, popupOnBar | WS_DISABLED, id_VisOnly, false, true, false},
    };
    for (const TQualifyCase& c : cases) {
        // The desktop is cleared so each case lists a single window, handle 100 of process 1.
        desktop.windows.clear();
        TDesktopWindow& window = desktop.Add(100, 1, c.title);
        window.visible = c.visible;
        window.owner = c.owner;
        window.style = static_cast<LONG>(c.style);
        list.SetWhatDoFind(c.find);
        list.SetEmptyNames(c.emptyNames);
        list.SetTaskBarSty(c.taskBar);
        list.Refresh();
        EXPECT_EQ(list.WindowList()->Count(), c.listed ? 1 : 0) << c.what;
    }
}

// A window of no taskbar style of its own still shows on the taskbar when
// the popup it activated last (the first owned window in enumeration order)
// is of taskbar style.
TEST_F(WindowList, AWindowShowsThroughItsLastActivePopup)
{
    const DWORD popupOnBar = WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU;
    const struct {
        const char* what;
        std::vector<DWORD> ownedStyles; // in enumeration order
        bool listed;
    } cases[] = {
        {"no popup", {}, false},
        {"a popup of taskbar style", {popupOnBar}, true},
        {"an owned overlapped window", {WS_OVERLAPPED}, true},
        {"a plain popup", {WS_POPUP}, false},
        {"a disabled one", {popupOnBar | WS_DISABLED}, false},
        {"only an earlier one of taskbar style", {WS_POPUP, popupOnBar}, false},
    };
    for (const auto& c : cases) {
        desktop.windows.clear();
        HWND handle = 200;
        // Owned windows are added before their owner, so they come first in enumeration order;
        // their handles run from 200.
        for (const DWORD style : c.ownedStyles) {
            TDesktopWindow& popup = desktop.Add(handle++, 1, "Popup");
            popup.owner = 100;
            popup.style = static_cast<LONG>(style);
        }
        // The owner is itself a plain popup, so only its popups can bring it onto the taskbar; the
        // expectation allows at most handle 100 in the list.
        desktop.Add(100, 1, "Owner").style = static_cast<LONG>(WS_POPUP);
        list.Refresh();
        EXPECT_EQ(Listed(), c.listed ? std::vector<HWND>{100} : std::vector<HWND>{}) << c.what;
    }
}

TEST_F(WindowList, ReportsAChangeOnlyWhenTheSetOfHandlesChanged)
{
    desktop.Add(10, 1);
    desktop.Add(20, 1);
    EXPECT_TRUE(list.Refresh());
    EXPECT_FALSE(list.Refresh()) << "the same windows";

    desktop.windows[0].handle = 11;
    desktop.windows[1].handle = 19;
    // 10 + 20 and 11 + 19 both come to 30, so the list must compare the handles themselves to see
    // this change.
    EXPECT_TRUE(list.Refresh()) << "other windows whose handles add up to the same sum";
    EXPECT_EQ(Listed(), (std::vector<HWND>{11, 19}));

    desktop.Add(30, 2);
    EXPECT_TRUE(list.Refresh()) << "a window opened";
    // Erasing handle 11 leaves 19 and 30.
    desktop.windows.erase(desktop.windows.begin());
    EXPECT_TRUE(list.Refresh()) << "a window closed";
    EXPECT_EQ(Listed(), (std::vector<HWND>{19, 30}));
}

TEST_F(WindowList, ListsAtMost256Windows)
{
    // Handles 1 to 300; the list keeps the first 256 in desktop order, so its last entry, index
    // 255, is handle 256.
    for (HWND handle = 1; handle <= 300; ++handle)
        desktop.Add(handle, 1);
    list.Refresh();
    ASSERT_EQ(list.WindowList()->Count(), 256);
    EXPECT_EQ(list.WindowHandle(255), 256u);
}

TEST_F(WindowList, DescribesEachWindowWithItsOwnerAndExecutable)
{
    // With the taskbar rule off, owned windows 20 and 40 can be listed.
    list.SetTaskBarSty(false);
    // Our own process id, so the process snapshot has an executable path and icon for it; process
    // 999999999 is the one the snapshot is expected to lack.
    desktop.Add(10, static_cast<DWORD>(getpid()), "Main");
    desktop.Add(20, 999999999, "Tool").owner = 10;
    desktop.Add(30, 1, "");
    desktop.Add(40, 1, "Owned by untitled").owner = 30;
    list.Refresh();
    // Untitled window 30 is left out, leaving 10, 20 and 40; entry 2 is window 40, whose untitled
    // owner is named "NoName", while an ownerless window's owner is "Desktop".
    ASSERT_EQ(list.WindowList()->Count(), 3);
    const auto info = [this](int32_t i) -> const TWinInfo& {
        return *static_cast<TWinInfo*>(list.WindowList()->Objects(i));
    };
    EXPECT_EQ(list.WindowList()->Strings(0), "Main");
    EXPECT_EQ(info(0).OwnerTitle, "Desktop");
    EXPECT_FALSE(info(0).ExePath.empty()) << "our own process is in the snapshot";
    EXPECT_EQ(info(1).OwnerTitle, "Main");
    EXPECT_NE(info(0).Icon, 0u) << "the executable's icon";
    EXPECT_EQ(info(1).ExePath, "") << "a process the snapshot lacks";
    EXPECT_EQ(info(1).Icon, 0u);
    EXPECT_EQ(info(2).OwnerTitle, "NoName");
}

TEST_F(WindowList, FindsTheProcessWindowThatIsNeitherPopupNorChild)
{
    list.SetTaskBarSty(false);
    desktop.Add(10, 5).style = static_cast<LONG>(WS_POPUP);
    desktop.Add(20, 5).style = static_cast<LONG>(WS_CHILD);
    desktop.Add(30, 6);
    desktop.Add(40, 5);
    desktop.Add(50, 5);
    list.Refresh();
    // In process 5, window 10 is a popup and 20 a child, so 40 is the first that is neither and
    // the later 50 is not chosen; process 7 has no window and gives 0.
    EXPECT_EQ(FindProcessWindow(5, list), 40u);
    EXPECT_EQ(FindProcessWindow(6, list), 30u);
    EXPECT_EQ(FindProcessWindow(7, list), 0u);
}

TEST_F(WindowList, TheTimerRefreshesAndTellsOfChanges)
{
    int changes = 0;
    list.OnChanged = [&changes](TObject*) { ++changes; };
    // Each new window is found by a timed refresh, which fires OnChanged once per change; RunUntil
    // waits for the count to reach the next value.
    list.SetTimerIntval(500);
    list.SetEnableTimer(true);
    desktop.Add(10, 1);
    RunUntil([&] { return changes == 1; });
    desktop.Add(20, 1);
    RunUntil([&] { return changes == 2; });
    // Setting the interval to 0 also turns the timer off.
    list.SetTimerIntval(0);
    EXPECT_FALSE(list.EnableTimer()) << "an interval of 0 switches the timer off";
}

} // namespace
