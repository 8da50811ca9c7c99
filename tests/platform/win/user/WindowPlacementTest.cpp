/*
 * Tests of window geometry: how each border style shrinks the client area, how points map through
 * nested client areas and the screen, what ShowWindow and a state taken from outside do to the
 * rectangle and WM_SIZE, how WM_GETMINMAXINFO bounds sizes, z-order with topmost and owned
 * windows, when WM_PAINT waits, and when a child uncovers its parent. Windows come from the
 * WindowTest fixture's CreateTopLevel and CreateChild, and results are read through the two
 * rectangle helpers below. Tests that count messages call TakeLog first to drop earlier entries,
 * then keep only WM_SIZE from TakeMessages for the window under test.
 */
#include "tests/support/WindowTestSupport.h"

#include "platform/win/user/NonClientArea.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

#include <functional>

namespace {

using WindowPlacementTest = WindowTest;

// Screen coordinates of the whole window, frame included; ClientRect below always starts at (0,
// 0).
RECT WindowRect(HWND hwnd)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

RECT ClientRect(HWND hwnd)
{
    RECT rect;
    GetClientRect(hwnd, &rect);
    return rect;
}

TEST_F(WindowPlacementTest, TheClientAreaLosesTheFrameOfEachBorderStyle)
{
    // Expected clients for a 300 by 200 window; with a 4-pixel sizing frame and an 18-pixel
    // caption the first case is 300 − 8 = 292 wide and 200 − 8 − 18 = 174 tall.
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        RECT client; // of a 300 x 200 window
    } cases[] = {
        {"sizeable with caption", WS_OVERLAPPEDWINDOW, 0, {0, 0, 292, 174}},
        {"single border with caption", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {0, 0, 294, 176}},
        {"dialog", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {0, 0, 294, 176}},
        {"tool window", WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW, {0, 0, 292, 177}},
        {"none", WS_POPUP, 0, {0, 0, 300, 200}},
        {"thin border", WS_POPUP | WS_BORDER, 0, {0, 0, 298, 198}},
        {"sunken edge", WS_POPUP, WS_EX_CLIENTEDGE, {0, 0, 296, 196}},
        {"scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 284, 184}},
        {"overlapped gets a caption", WS_OVERLAPPED, 0, {0, 0, 294, 176}},
    };
    for (const Case& test : cases) {
        HWND hwnd = CreateTopLevel(test.style, {0, 0, 300, 200}, test.exStyle);
        EXPECT_EQ(ClientRect(hwnd), test.client) << test.name;
        RECT adjusted = test.client;
        // The style is read back from the window, since WS_OVERLAPPED gains a caption on creation;
        // scroll bar bits are dropped because AdjustWindowRectEx doesn't count scroll bars, which
        // is also why the width check skips that case.
        DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & ~(WS_VSCROLL | WS_HSCROLL);
        AdjustWindowRectEx(&adjusted, style, FALSE, test.exStyle);
        if (!(test.style & (WS_VSCROLL | WS_HSCROLL))) {
            EXPECT_EQ(adjusted.right - adjusted.left, 300) << test.name;
        }
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowPlacementTest, PointsMapBetweenNestedClientAreasAndTheScreen)
{
    HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW, {100, 50, 400, 350});
    HWND child = CreateChild(top, {10, 20, 110, 70}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    HWND inner = CreateChild(child, {3, 4, 13, 14});
    // The top-level client starts at (104, 72); the bordered child's at (115, 93).
    EXPECT_EQ(WindowRect(child), (RECT{114, 92, 214, 142}));
    EXPECT_EQ(WindowRect(inner), (RECT{118, 97, 128, 107}));
    POINT point{1, 2};
    ClientToScreen(inner, &point);
    EXPECT_EQ(point.x, 119);
    EXPECT_EQ(point.y, 99);
    ScreenToClient(top, &point);
    EXPECT_EQ(point.x, 15);
    EXPECT_EQ(point.y, 27);
    POINT points[2] = {{0, 0}, {5, 5}};
    // The return packs the shift as two signed 16-bit words; from inner to child it is (3, 4),
    // turning (5, 5) into (8, 9).
    int32_t shift = MapWindowPoints(inner, child, points, 2);
    EXPECT_EQ(points[1].x, 8);
    EXPECT_EQ(points[1].y, 9);
    EXPECT_EQ(int16_t(LOWORD(DWORD(shift))), 3);
    EXPECT_EQ(int16_t(HIWORD(DWORD(shift))), 4);
    // With no points only the shift comes back: screen to top's client is (−104, −72).
    EXPECT_EQ(MapWindowPoints(0, top, points, 0), int32_t(MAKELONG(WORD(-104), WORD(-72))));
}

TEST_F(WindowPlacementTest, MaximizedAndMinimizedStatesKeepTheNormalRectangle)
{
    HWND hwnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {30, 40, 330, 240});
    // Drops the creation messages so each case sees only the WM_SIZE its own ShowWindow caused.
    TakeLog();
    struct Case {
        int32_t command;
        RECT rect;
        WPARAM sizeKind;
        bool iconic;
        bool zoomed;
    } cases[] = {
        {SW_SHOWMAXIMIZED, {-4, -4, 804, 604}, SIZE_MAXIMIZED, false, true},
        {SW_MINIMIZE,
         {kMinimizedPosition, kMinimizedPosition, kMinimizedPosition + 160, kMinimizedPosition + 24},
         SIZE_MINIMIZED,
         true,
         false},
        {SW_RESTORE, {30, 40, 330, 240}, SIZE_RESTORED, false, false},
        {SW_MAXIMIZE, {-4, -4, 804, 604}, SIZE_MAXIMIZED, false, true},
        {SW_SHOWNORMAL, {30, 40, 330, 240}, SIZE_RESTORED, false, false},
    };
    for (const Case& test : cases) {
        ShowWindow(hwnd, test.command);
        EXPECT_EQ(WindowRect(hwnd), test.rect) << test.command;
        EXPECT_EQ(bool(IsIconic(hwnd)), test.iconic) << test.command;
        EXPECT_EQ(bool(IsZoomed(hwnd)), test.zoomed) << test.command;
        std::vector<LoggedMessage> sizes;
        for (const LoggedMessage& entry : TakeMessages(hwnd))
            if (entry.message == WM_SIZE)
                sizes.push_back(entry);
        ASSERT_EQ(sizes.size(), 1u) << test.command;
        EXPECT_EQ(sizes[0].wParam, test.sizeKind) << test.command;
    }
}

// The user maximizes and restores a window outside the program (at the
// window manager), which gives the place: the window takes the state and the
// place with one WM_SIZE of the state's kind, keeps its normal rectangle for
// its own restore, and is not activated.
TEST_F(WindowPlacementTest, AStateTakenFromOutsideKeepsTheNormalRectangle)
{
    HWND hwnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {30, 40, 330, 240});
    HWND active = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {400, 40, 600, 240});
    // Builds a deferred call to detail::TakeState, so each outside change runs only inside the
    // loop, after the other window has been activated.
    const auto outside = [&](DWORD state, RECT rect) { return [=] { detail::TakeState(hwnd, state, rect); }; };
    struct Case {
        const char* name;
        std::function<void()> change;
        RECT rect;
        WPARAM sizeKind;
        bool activates = false;
    } cases[] = {
        {"maximized at the manager's place", outside(WS_MAXIMIZE, {0, 0, 800, 580}), {0, 0, 800, 580}, SIZE_MAXIMIZED},
        {"its own restore", [&] { ShowWindow(hwnd, SW_RESTORE); }, {30, 40, 330, 240}, SIZE_RESTORED, true},
        {"maximized in place", outside(WS_MAXIMIZE, {30, 40, 330, 240}), {30, 40, 330, 240}, SIZE_MAXIMIZED},
        {"restored in place", outside(0, {30, 40, 330, 240}), {30, 40, 330, 240}, SIZE_RESTORED},
        {"maximized, moved only", outside(WS_MAXIMIZE, {0, 0, 300, 200}), {0, 0, 300, 200}, SIZE_MAXIMIZED},
        {"restored by the manager", outside(0, {60, 70, 300, 270}), {60, 70, 300, 270}, SIZE_RESTORED},
    };
    for (const Case& test : cases) {
        // Activating the other window first lets the final check show whether the change itself
        // activated hwnd; of these cases only its own SW_RESTORE does.
        SetActiveWindow(active);
        TakeLog();
        test.change();
        EXPECT_EQ(WindowRect(hwnd), test.rect) << test.name;
        EXPECT_EQ(bool(IsZoomed(hwnd)), test.sizeKind == SIZE_MAXIMIZED) << test.name;
        std::vector<LoggedMessage> sizes;
        for (const LoggedMessage& entry : TakeMessages(hwnd))
            if (entry.message == WM_SIZE)
                sizes.push_back(entry);
        ASSERT_EQ(sizes.size(), 1u) << test.name;
        EXPECT_EQ(sizes[0].wParam, test.sizeKind) << test.name;
        EXPECT_EQ(GetActiveWindow(), test.activates ? hwnd : active) << test.name;
    }
}

TEST_F(WindowPlacementTest, AWindowCanNarrowItsMaximizedAndTrackingSizes)
{
    // Gives a 200 by 150 smallest tracking size and a 500 by 400 maximized size at (50, 60); the
    // largest tracking size is left as supplied, so 2000 by 2000 is cut to SM_CXMAXTRACK and
    // SM_CYMAXTRACK, and 100 by 100 is raised to 200 by 150.
    react = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != WM_GETMINMAXINFO)
            return std::nullopt;
        // PointerFromParam turns lParam into the MINMAXINFO the system filled, so the writes
        // change the limits it uses.
        MINMAXINFO* limits = PointerFromParam<MINMAXINFO>(lParam);
        limits->ptMaxSize = POINT{500, 400};
        limits->ptMaxPosition = POINT{50, 60};
        limits->ptMinTrackSize = POINT{200, 150};
        return 0;
    };
    HWND hwnd = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    MoveWindow(hwnd, 0, 0, 100, 100, TRUE);
    EXPECT_EQ(WindowRect(hwnd), (RECT{0, 0, 200, 150}));
    MoveWindow(hwnd, 0, 0, 2000, 2000, TRUE);
    EXPECT_EQ(WindowRect(hwnd), (RECT{0, 0, GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)}));
    ShowWindow(hwnd, SW_MAXIMIZE);
    EXPECT_EQ(WindowRect(hwnd), (RECT{50, 60, 550, 460}));
    HWND fixed = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    MoveWindow(fixed, 0, 0, 10, 10, TRUE);
    EXPECT_EQ(WindowRect(fixed), (RECT{0, 0, 10, 10})) << "only sizeable windows are held";
}

TEST_F(WindowPlacementTest, ZOrderKeepsTopmostAndOwnedWindowsAbove)
{
    HWND topmost = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, WS_EX_TOPMOST);
    HWND owner = CreateTopLevel(WS_POPUP | WS_VISIBLE);
    HWND owned = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, 0, owner);
    HWND other = CreateTopLevel(WS_POPUP | WS_VISIBLE);
    // Walks from GetTopWindow(0) down through GW_HWNDNEXT, giving the z-order top first.
    auto order = [] {
        std::vector<HWND> windows;
        for (HWND hwnd = GetTopWindow(0); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
            windows.push_back(hwnd);
        return windows;
    };
    // The topmost window stays first though made first; newer windows sit above older ones, and
    // owned stays just above owner.
    EXPECT_EQ(order(), (std::vector<HWND>{topmost, other, owned, owner}));
    BringWindowToTop(owner);
    // Raising the owner carries its owned window above it.
    EXPECT_EQ(order(), (std::vector<HWND>{topmost, owned, owner, other}));
    SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{other, topmost, owned, owner}));
    SetWindowPos(other, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{topmost, other, owned, owner}));
    // Sending a topmost window to the bottom also clears its WS_EX_TOPMOST.
    SetWindowPos(topmost, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{other, owned, owner, topmost}));
    EXPECT_FALSE(GetWindowLongA(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WindowPlacementTest, PaintWaitsForVisibleWindowsWithAnInvalidPart)
{
    HWND hwnd = CreateTopLevel(WS_POPUP, {0, 0, 100, 100});
    HWND child = CreateChild(hwnd, {0, 0, 50, 50});
    MSG msg;
    // A hidden parent hides the child too, so no WM_PAINT waits for either window.
    EXPECT_FALSE(PeekMessageA(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "the parent is hidden";
    ShowWindow(hwnd, SW_SHOWNA);
    for (HWND expected : {hwnd, child}) {
        ASSERT_TRUE(PeekMessageA(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, expected) << "parents paint before their children";
        DispatchMessageA(&msg);
    }
    RECT part{10, 10, 20, 20};
    RECT outside{60, 60, 300, 300};
    InvalidateRect(child, &part, TRUE);
    // {60, 60, 300, 300} lies wholly outside the 50 by 50 child's client, so it adds nothing and
    // only {10, 10, 20, 20} waits.
    InvalidateRect(child, &outside, TRUE);
    RECT waiting;
    EXPECT_TRUE(GetUpdateRect(child, &waiting, FALSE));
    EXPECT_EQ(waiting, part) << "only the client area can wait";
    TakeLog();
    // UpdateWindow sends WM_PAINT straight away; the second call finds nothing waiting, and no
    // message of any kind is left queued.
    UpdateWindow(child);
    std::vector<std::string> painted = TakeLog();
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.front(), "WM_PAINT") << "painted at once";
    EXPECT_FALSE(GetUpdateRect(child, &waiting, FALSE));
    UpdateWindow(child);
    EXPECT_TRUE(TakeLog().empty()) << "nothing waits any more";
    EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowPlacementTest, AChildThatHidesOrMovesUncoversItsParent)
{
    HWND hwnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    struct {
        const char* Change;
        std::function<void(HWND)> Make;
        bool Uncovers;
    } const Cases[] = {
        {"hidden", [](HWND child) { ShowWindow(child, SW_HIDE); }, true},
        {"moved", [](HWND child) { MoveWindow(child, 50, 50, 20, 20, TRUE); }, true},
        {"shrunk", [](HWND child) { MoveWindow(child, 10, 10, 5, 5, TRUE); }, true},
        {"left in place", [](HWND child) { MoveWindow(child, 10, 10, 20, 20, TRUE); }, false},
        {"moved while hidden",
         [](HWND child) {
             ShowWindow(child, SW_HIDE);
             ValidateRect(GetParent(child), nullptr);
             MoveWindow(child, 50, 50, 20, 20, TRUE);
         },
         false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Change);
        // A fresh child at {10, 10, 30, 30} and a validated parent for each case, so any waiting
        // part afterwards comes only from the change.
        HWND child = CreateChild(hwnd, {10, 10, 30, 30});
        ValidateRect(hwnd, nullptr);
        Case.Make(child);
        RECT waiting;
        EXPECT_EQ(GetUpdateRect(hwnd, &waiting, FALSE), Case.Uncovers ? TRUE : FALSE);
        if (Case.Uncovers) {
            // Even the shrunk case reports the child's whole old rectangle as waiting in the
            // parent.
            EXPECT_EQ(waiting, (RECT{10, 10, 30, 30}));
        }
        DestroyWindow(child);
    }
}

} // namespace
