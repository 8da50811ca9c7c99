/*
 * Checks how injected mouse, keyboard and wheel input reaches windows: the window that a point,
 * the capture or the focus picks, the coordinates and flags each message carries, frame hit codes,
 * double clicks, disabled windows, leave tracking, cursors and keyboard layouts. Injecting only
 * queues input. Delivered then pumps the queue and takes the log, so each call sees only what came
 * since the last one. Every test starts with a shown top-level window and a child, already pumped
 * and with an empty log.
 */
#include "tests/support/WindowTestSupport.h"

#include "platform/win/user/Cursors.h"
#include "platform/win/user/HitTest.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

namespace {

using InputTest = WindowTest;

// The child's rectangle is in the parent's client coordinates, so on the screen it covers (114,
// 82)-(214, 132), 100 by 50.
class InputTestWithWindow : public InputTest {
protected:
    InputTestWithWindow()
    {
        // Client area from (104, 72) on the screen.
        top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 50, 400, 350});
        child = CreateChild(top, {10, 10, 110, 60});
        PumpQueued();
        // Pumping and then taking the log drops the creation messages, so each test sees only what
        // it causes.
        TakeLog();
    }

    // The messages within a range that the queued input brought.
    std::vector<LoggedMessage> Delivered(UINT first, UINT last)
    {
        PumpQueued();
        std::vector<LoggedMessage> found;
        // TakeMessages empties the whole log, so messages outside the range are lost to later
        // calls as well.
        for (const LoggedMessage& entry : TakeMessages())
            if (entry.message >= first && entry.message <= last)
                found.push_back(entry);
        return found;
    }

    HWND top = 0;
    HWND child = 0;
};

TEST_F(InputTestWithWindow, TheDeepestEnabledWindowGetsTheMouseInItsClientCoordinates)
{
    // (120, 90) lies in the child, (300, 300) only in the top window's client area, and (5, 5) in
    // no window.
    EXPECT_EQ(WindowFromPoint(POINT{120, 90}), child);
    EXPECT_EQ(WindowFromPoint(POINT{300, 300}), top);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), 0u);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 15}), child);
    InjectMouseMove(POINT{120, 90});
    std::vector<LoggedMessage> moves = Delivered(WM_MOUSEMOVE, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, child);
    // lParam is the point less the child's screen origin: 120 - 114 = 6 and 90 - 82 = 8.
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(6, 8));
    POINT position;
    GetCursorPos(&position);
    EXPECT_EQ(position.x, 120);

    EnableWindow(child, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{120, 90}), top) << "a disabled child lets its parent have the mouse";
    EnableWindow(child, TRUE);
    SetCapture(child);
    InjectMouseButton(WM_LBUTTONDOWN, POINT{300, 300});
    std::vector<LoggedMessage> presses = Delivered(WM_LBUTTONDOWN, WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hwnd, child) << "the capture gets the mouse anywhere";
    EXPECT_EQ(presses[0].wParam, MK_LBUTTON);
    // The capture gets the point even though it is outside the child, still measured from the
    // child's origin: 300 - 114 = 186 and 300 - 82 = 218.
    EXPECT_EQ(presses[0].lParam, MAKELPARAM(186, 218));
    ReleaseCapture();
    InjectMouseButton(WM_LBUTTONUP, POINT{300, 300});
}

TEST_F(InputTestWithWindow, PartsOfTheFrameAnswerTheirHitCodes)
{
    // The window covers (100, 50)-(400, 350): frame 4, caption 18 from y 54.
    struct Case {
        POINT at;
        LONG hit;
    } cases[] = {
        {{200, 200}, HTCLIENT},     {{200, 60}, HTCAPTION}, {{395, 60}, HTCLOSE},   {{370, 60}, HTMAXBUTTON},
        {{352, 60}, HTMINBUTTON},   {{106, 60}, HTSYSMENU}, {{101, 200}, HTLEFT},   {{398, 200}, HTRIGHT},
        {{200, 51}, HTTOP},         {{200, 348}, HTBOTTOM}, {{101, 51}, HTTOPLEFT}, {{398, 348}, HTBOTTOMRIGHT},
        {{110, 348}, HTBOTTOMLEFT}, {{99, 200}, HTNOWHERE},
    };
    // The borders take x 100-103 and 396-399, and y 50-53 and 346-349. x 110 on the bottom border
    // still counts as the bottom-left corner. Each coordinate is cut to a WORD because MAKELPARAM
    // packs 16 bits apiece.
    for (const Case& test : cases)
        EXPECT_EQ(SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(WORD(test.at.x), WORD(test.at.y))), test.hit)
            << test.at.x << "," << test.at.y;
    InjectMouseButton(WM_LBUTTONDOWN, POINT{200, 60});
    std::vector<LoggedMessage> presses = Delivered(WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    // The press on the caption arrives as a non-client message, with the hit code in wParam.
    EXPECT_EQ(presses[0].wParam, WPARAM(HTCAPTION));
    EXPECT_EQ(presses[0].lParam, MAKELPARAM(200, 60)) << "non-client messages carry screen points";
    InjectMouseButton(WM_LBUTTONUP, POINT{200, 60});
}

TEST_F(InputTestWithWindow, APressActivatesAndTwoQuickPressesMakeADoubleClick)
{
    WNDCLASSA doubleClicks;
    // CS_DBLCLKS lets a second quick press become WM_LBUTTONDBLCLK. The top window's class lacks
    // it.
    doubleClicks.style = CS_DBLCLKS;
    doubleClicks.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        log.push_back({hwnd, message, wParam, lParam});
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    doubleClicks.lpszClassName = "TDoubleClicks";
    RegisterClassA(&doubleClicks);
    HWND other = CreateWindowExA(0, "TDoubleClicks", "", WS_POPUP | WS_VISIBLE, 500, 400, 100, 100, 0, 0, 0, nullptr);
    SetActiveWindow(top);
    auto click = [&](POINT at) {
        InjectMouseButton(WM_LBUTTONDOWN, at);
        InjectMouseButton(WM_LBUTTONUP, at);
    };
    click(POINT{550, 450});
    EXPECT_EQ(GetActiveWindow(), other);
    // Coming 300 later and one pixel off, the second press makes a double click. The third comes
    // 600 after that and is a plain press.
    clock.Advance(300);
    click(POINT{551, 451});
    clock.Advance(600);
    click(POINT{550, 450});
    std::vector<UINT> kinds;
    for (const LoggedMessage& entry : Delivered(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK))
        if (entry.hwnd == other && entry.message != WM_LBUTTONUP)
            kinds.push_back(entry.message);
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
    // (150, 200) is in top's client area below the child, so these presses meet a class without
    // CS_DBLCLKS.
    click(POINT{150, 200});
    click(POINT{150, 200});
    for (const LoggedMessage& entry : Delivered(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK))
        EXPECT_NE(entry.message, WM_LBUTTONDBLCLK) << "the class did not ask for double clicks";
    DestroyWindow(other);
    UnregisterClassA("TDoubleClicks", 0);
}

// Behind a modal window the rest of the program is disabled: its children,
// caption and keyboard take nothing until it is enabled again.
TEST_F(InputTestWithWindow, ADisabledTopLevelWindowRefusesAllInputToItAndItsChildren)
{
    SetActiveWindow(top);
    SetFocus(child);
    EnableWindow(top, FALSE);
    TakeLog();
    auto userActs = [&] {
        InjectMouseMove(POINT{150, 100});
        InjectMouseButton(WM_LBUTTONDOWN, POINT{150, 100});
        InjectMouseButton(WM_LBUTTONUP, POINT{150, 100});
        InjectMouseButton(WM_LBUTTONDOWN, POINT{200, 60});
        InjectMouseButton(WM_LBUTTONUP, POINT{200, 60});
        InjectKey('N', true);
        InjectKey('N', false);
        InjectMouseWheel(WHEEL_DELTA, POINT{150, 100});
    };
    // Delivered empties the log, so the acts are repeated before each of the three checks.
    userActs();
    EXPECT_TRUE(Delivered(WM_KEYFIRST, WM_KEYLAST).empty());
    userActs();
    EXPECT_TRUE(Delivered(WM_MOUSEFIRST, WM_MOUSEWHEEL).empty());
    userActs();
    // This range spans the non-client mouse messages, so it covers the press on the caption.
    EXPECT_TRUE(Delivered(WM_NCMOUSEMOVE, WM_NCMOUSEMOVE + 0x0D).empty());

    EnableWindow(top, TRUE);
    InjectMouseButton(WM_LBUTTONDOWN, POINT{150, 100});
    InjectMouseButton(WM_LBUTTONUP, POINT{150, 100});
    std::vector<LoggedMessage> presses = Delivered(WM_LBUTTONDOWN, WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].hwnd, child);
}

TEST_F(InputTestWithWindow, LeavingATrackedWindowPostsMouseLeaveOnce)
{
    InjectMouseMove(POINT{120, 90});
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = child;
    EXPECT_TRUE(TrackMouseEvent(&track));
    // A move inside the child keeps tracking. The first move out posts the leave, which ends
    // tracking, so the trip back in and out again posts nothing.
    InjectMouseMove(POINT{121, 91});
    InjectMouseMove(POINT{300, 300});
    InjectMouseMove(POINT{120, 90});
    InjectMouseMove(POINT{300, 300});
    std::vector<LoggedMessage> leaves = Delivered(WM_MOUSELEAVE, WM_MOUSELEAVE);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].hwnd, child);
    track.hwndTrack = child;
    TrackMouseEvent(&track);
    EXPECT_EQ(Delivered(WM_MOUSELEAVE, WM_MOUSELEAVE).size(), 1u) << "asked while outside: at once";
}

// A window that moves or changes size under a still mouse gets the mouse, or
// loses it, as if it had moved: once, when the queue is read next.
TEST_F(InputTestWithWindow, AWindowMovingUnderAStillMouseBringsOneMouseMove)
{
    struct Case {
        const char* name;
        POINT mouse;
        std::function<void()> change;
        std::vector<HWND> moves; // WM_MOUSEMOVE's windows
        HWND left;               // the tracked window that got WM_MOUSELEAVE
    };
    const Case cases[] = {
        {"the child moves away twice",
         {120, 90},
         [this] {
             // Moving twice still brings a single WM_MOUSEMOVE, to top, which is now under (120,
             // 90).
             MoveWindow(child, 150, 10, 100, 50, TRUE);
             MoveWindow(child, 160, 10, 100, 50, TRUE);
         },
         {top},
         child},
        {"the child comes under the mouse",
         {300, 200},
         [this] { MoveWindow(child, 180, 110, 100, 50, TRUE); },
         {child},
         top},
        {"the window shrinks away from the mouse",
         {380, 300},
         [this] { SetWindowPos(top, 0, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); },
         {},
         top},
        {"the child moves away from the mouse", {300, 300}, [this] { MoveWindow(child, 20, 20, 100, 50, TRUE); }, {}, 0},
    };
    // Case two puts the child at (284, 182)-(384, 232) on the screen, under (300, 200). In case
    // three, top shrinks to (100, 50)-(300, 250), which leaves (380, 300) outside. In case four,
    // nothing under (300, 300) changes.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case puts both windows back and places the mouse. It then tracks leave on the
        // window under the mouse, and pumps and clears the log so that only the change counts.
        MoveWindow(top, 100, 50, 300, 300, TRUE);
        MoveWindow(child, 10, 10, 100, 50, TRUE);
        InjectMouseMove(test.mouse);
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = WindowFromPoint(test.mouse);
        TrackMouseEvent(&track);
        PumpQueued();
        TakeLog();

        test.change();
        std::vector<HWND> moves;
        HWND left = 0;
        for (const LoggedMessage& entry : Delivered(WM_MOUSEMOVE, WM_MOUSELEAVE)) {
            if (entry.message == WM_MOUSEMOVE)
                moves.push_back(entry.hwnd);
            left = entry.message == WM_MOUSELEAVE ? entry.hwnd : left;
        }
        EXPECT_EQ(moves, test.moves);
        EXPECT_EQ(left, test.left);
    }
}

TEST_F(InputTestWithWindow, KeysGoToTheFocusAndAltMakesSystemKeys)
{
    SetFocus(child);
    TakeLog();
    // Without Alt, the key-down brings WM_CHAR in lower case. While Alt is held, every key
    // message, Alt's own included, is a system one, and the character comes as WM_SYSCHAR.
    InjectKey('A', true);
    InjectKey('A', false);
    InjectKey(VK_MENU, true);
    InjectKey('F', true);
    InjectKey('F', false);
    InjectKey(VK_MENU, false);
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const LoggedMessage& entry : Delivered(WM_KEYFIRST, WM_KEYLAST)) {
        EXPECT_EQ(entry.hwnd, child);
        got.emplace_back(entry.message, entry.wParam);
    }
    EXPECT_EQ(got,
              (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'},
                                                    {WM_CHAR, 'a'},
                                                    {WM_KEYUP, 'A'},
                                                    {WM_SYSKEYDOWN, VK_MENU},
                                                    {WM_SYSKEYDOWN, 'F'},
                                                    {WM_SYSCHAR, 'f'},
                                                    {WM_SYSKEYUP, 'F'},
                                                    {WM_SYSKEYUP, VK_MENU}}));
}

TEST_F(InputTestWithWindow, TheClassCursorShowsOverTheClientAreaAndSizingCursorsOverBorders)
{
    WNDCLASSA pointing;
    pointing.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    pointing.hCursor = LoadCursorA(0, IDC_IBEAM);
    pointing.lpszClassName = "TPointing";
    RegisterClassA(&pointing);
    HWND edit = CreateWindowExA(0, "TPointing", "", WS_CHILD | WS_VISIBLE, 150, 150, 50, 20, top, 0, 0, nullptr);
    // The edit child starts at (150, 150) in top's client area, so top's client point (160, 155),
    // at (264, 227) on the screen, is inside it.
    InjectMouseMove(POINT{104 + 160, 72 + 155});
    EXPECT_EQ(GetCursor(), LoadCursorA(0, IDC_IBEAM));
    // (101, 200) is on the left border and (200, 60) is on the caption, as in the hit-code test.
    InjectMouseMove(POINT{101, 200});
    EXPECT_EQ(GetCursor(), LoadCursorA(0, IDC_SIZEWE));
    InjectMouseMove(POINT{200, 60});
    EXPECT_EQ(GetCursor(), LoadCursorA(0, IDC_ARROW));
    DestroyWindow(edit);
    UnregisterClassA("TPointing", 0);
}

} // namespace

namespace {

// A key that carries a scan code types what the installed layout says; one
// without, or with no layout installed, types the US character.
TEST_F(InputTestWithWindow, AnInstalledLayoutTypesKeysThatCarryAScanCode)
{
    constexpr UINT scanOfE = 26;
    // The layout gets the virtual key and the scan code. scanOfE gives one of two bytes depending
    // on whether Shift is down, Q gives 'a', and anything else gives nothing.
    detail::InstallKeyboardLayout([](UINT virtualKey, UINT scanCode) -> std::optional<char> {
        if (scanCode == scanOfE)
            return GetKeyState(VK_SHIFT) < 0 ? '\xC9' : '\xE9';
        return virtualKey == 'Q' ? std::optional<char>('a') : std::nullopt;
    });
    SetFocus(child);
    TakeLog();
    InjectKey(VK_OEM_8, true, scanOfE);
    InjectKey(VK_SHIFT, true, 50);
    InjectKey(VK_OEM_8, true, scanOfE);
    InjectKey(VK_SHIFT, false, 50);
    InjectKey('Q', true, 24);
    // This Q carries no scan code, so the US 'q' comes out instead of the layout's 'a'.
    InjectKey('Q', true);
    std::vector<WPARAM> typed;
    for (const LoggedMessage& entry : Delivered(WM_CHAR, WM_CHAR))
        typed.push_back(entry.wParam);
    // An empty function removes the layout, so later presses, and later tests, get none.
    detail::InstallKeyboardLayout({});
    InjectKey('Q', true, 24);
    for (const LoggedMessage& entry : Delivered(WM_CHAR, WM_CHAR))
        typed.push_back(entry.wParam);
    // The bytes reach wParam unsigned: 0xE9 unshifted, 0xC9 with Shift, then 'a', 'q' and 'q' from
    // the three Q presses.
    EXPECT_EQ(typed, (std::vector<WPARAM>{0xE9, 0xC9, 'a', 'q', 'q'}));
}

TEST_F(InputTestWithWindow, TheWheelGoesToTheFocusAndUpToItsParent)
{
    SetFocus(child);
    TakeLog();
    InjectKey(VK_CONTROL, true);
    // (500, 500) is over no window of the test, yet the wheel goes to the focus rather than to the
    // point.
    InjectMouseWheel(-WHEEL_DELTA, POINT{500, 500});
    std::vector<LoggedMessage> got = Delivered(WM_MOUSEWHEEL, WM_MOUSEWHEEL);
    ASSERT_EQ(got.size(), 2u) << "the child's default handling passes it on";
    EXPECT_EQ(got[0].hwnd, child);
    EXPECT_EQ(got[1].hwnd, top);
    // The high word of wParam is the signed delta and the low word is the key state from the held
    // Ctrl. lParam keeps the screen point.
    EXPECT_EQ(int16_t(HIWORD(got[0].wParam)), -WHEEL_DELTA);
    EXPECT_EQ(LOWORD(got[0].wParam), MK_CONTROL);
    EXPECT_EQ(got[0].lParam, MAKELPARAM(500, 500));
}

} // namespace
