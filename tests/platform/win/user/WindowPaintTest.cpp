// Windows paint into their top-level window's buffer: clipping to the waiting
// part and to ancestors, background and frame, children over their parents,
// the display told, and captures.
#include "tests/support/WindowTestSupport.h"

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/Display.h"
#include "platform/win/user/Icons.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"

#include <filesystem>
#include <fstream>

namespace {

// Pure primaries, so a pixel read back from a capture shows which window's brush reached it.
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// Extends WindowTest with a table of window colours; the react hook set in the constructor answers
// WM_PAINT of each listed window by filling its client area, while every other message and window
// gets std::nullopt and so falls to default handling.
class WindowPaintTest : public WindowTest {
protected:
    // Each window paints its whole client area in its colour.
    void PaintIn(HWND hwnd, COLORREF color) { colours[hwnd] = color; }

    WindowPaintTest()
    {
        react = [this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT || !colours.count(hwnd))
                return std::nullopt;
            PAINTSTRUCT paint;
            // BeginPaint validates the waiting part and returns a DC clipped to it, so filling the
            // whole client rectangle only changes pixels inside that part.
            HDC dc = BeginPaint(hwnd, &paint);
            RECT client;
            GetClientRect(hwnd, &client);
            // A brush is made for each paint and deleted once FillRect has used it, so repeated
            // paints leave no GDI objects behind.
            const HBRUSH brush = CreateSolidBrush(colours[hwnd]);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &paint);
            return 0;
        };
    }

    // A pixel of a window's client area in the capture of its top-level window.
    COLORREF ClientPixel(HWND top, HWND hwnd, int32_t x, int32_t y)
    {
        // The capture covers the whole top-level window, frame included, so the client point goes
        // to screen coordinates and then becomes an offset from the window rectangle's top-left
        // corner; with a one-pixel border at the screen origin, client (5, 5) reads capture pixel
        // (6, 6).
        const detail::TSurface capture = detail::CaptureWindow(top);
        POINT point{x, y};
        ClientToScreen(hwnd, &point);
        RECT topRect;
        GetWindowRect(top, &topRect);
        const int32_t cx = point.x - topRect.left, cy = point.y - topRect.top;
        // A point outside the capture gives CLR_INVALID, which equals none of the colours the
        // tests expect, so such a read fails the comparison.
        if (!capture.Contains(cx, cy))
            return CLR_INVALID;
        return capture.ColorOf(capture.Value(cx, cy));
    }

    // Filled by PaintIn and read on each WM_PAINT, so a colour changed between paints shows at the
    // next paint; windows not in the map keep default painting.
    std::map<HWND, COLORREF> colours;
};

} // namespace

// The invalidated rectangle's right and bottom edges are exclusive, so after the second paint (19,
// 14) is blue while (20, 14) and (9, 10), just outside it, keep the first paint's red.
TEST_F(WindowPaintTest, PaintingReachesOnlyTheWaitingPart)
{
    HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
    PaintIn(top, Red);
    UpdateWindow(top);
    EXPECT_EQ(ClientPixel(top, top, 5, 5), Red);
    PaintIn(top, Blue);
    const RECT part{10, 10, 20, 15};
    InvalidateRect(top, &part, TRUE);
    UpdateWindow(top);
    EXPECT_EQ(ClientPixel(top, top, 10, 10), Blue);
    EXPECT_EQ(ClientPixel(top, top, 19, 14), Blue);
    EXPECT_EQ(ClientPixel(top, top, 20, 14), Red);
    EXPECT_EQ(ClientPixel(top, top, 9, 10), Red);
    RECT waiting;
    EXPECT_FALSE(GetUpdateRect(top, &waiting, FALSE)) << "BeginPaint validates";
}

TEST_F(WindowPaintTest, ChildrenAreClippedToTheirParentAndPaintOverIt)
{
    HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 60, 40});
    // The child at x 30 to 80 sticks 20 pixels past the 60-wide parent, so red shows from x = 30
    // through 59 and y = 10 through 29, and green stays at x = 29 and at y = 30.
    HWND child = CreateChild(top, {30, 10, 80, 30});
    PaintIn(top, Green);
    PaintIn(child, Red);
    detail::CaptureWindow(top);
    EXPECT_EQ(ClientPixel(top, top, 29, 15), Green);
    EXPECT_EQ(ClientPixel(top, top, 30, 15), Red);
    EXPECT_EQ(ClientPixel(top, top, 59, 29), Red);
    EXPECT_EQ(ClientPixel(top, top, 59, 30), Green);
    // The parent paints again; the child shows over it afterwards.
    InvalidateRect(top, nullptr, TRUE);
    detail::CaptureWindow(top);
    EXPECT_EQ(ClientPixel(top, top, 35, 15), Red);
    // Drawing through the child's DC can't leave the parent's client area.
    HDC dc = GetDC(child);
    RECT clip;
    EXPECT_EQ(GetClipBox(dc, &clip), SIMPLEREGION);
    EXPECT_EQ(clip.right, 30);
    ReleaseDC(child, dc);
}

// A 4-pixel-wide child: its plain cache DC is clipped to its own 4 by 40 client, while
// DCX_PARENTCLIP widens the clip to the parent's 60 by 40 client, shifted by the child's left of
// 20 into {-20, 0, 40, 40}.
TEST_F(WindowPaintTest, ParentClipLetsAChildDrawOverItsParent)
{
    HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 60, 40});
    HWND splitter = CreateChild(top, {20, 0, 24, 40});
    RECT clip;
    HDC own = GetDCEx(splitter, 0, DCX_CACHE);
    GetClipBox(own, &clip);
    EXPECT_EQ(clip, (RECT{0, 0, 4, 40}));
    ReleaseDC(splitter, own);
    HDC wide = GetDCEx(splitter, 0, DCX_CACHE | DCX_PARENTCLIP);
    GetClipBox(wide, &clip);
    EXPECT_EQ(clip, (RECT{-20, 0, 40, 40})) << "the parent's client area, in the child's coordinates";
    ReleaseDC(splitter, wide);
}

TEST_F(WindowPaintTest, BackgroundComesFromTheClassBrushThroughEraseBackground)
{
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &DefWindowProcA;
    // A system colour index plus one stands for that colour's brush, so the window, whose
    // procedure is DefWindowProcA, shows COLOR_INFOBK without any paint handling of its own.
    windowClass.hbrBackground = HBRUSH(COLOR_INFOBK + 1);
    windowClass.lpszClassName = "TBackgroundTest";
    RegisterClassA(&windowClass);
    HWND top = CreateWindowExA(0, "TBackgroundTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr);
    EXPECT_EQ(ClientPixel(top, top, 3, 3), GetSysColor(COLOR_INFOBK));
    DestroyWindow(top);
    UnregisterClassA("TBackgroundTest", 0);

    HWND plain = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20});
    BOOL erase = FALSE;
    HDC erasedWith = 0;
    // Records the DC that WM_ERASEBKGND carries and requires BeginPaint to return that same DC, so
    // erasing happens on the paint's own DC; fErase is then read to see whether the background
    // still needs erasing.
    react = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_ERASEBKGND)
            erasedWith = HDC(wParam);
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        EXPECT_EQ(BeginPaint(hwnd, &paint), erasedWith);
        erase = paint.fErase;
        EndPaint(hwnd, &paint);
        return 0;
    };
    InvalidateRect(plain, nullptr, TRUE);
    UpdateWindow(plain);
    EXPECT_NE(erasedWith, 0u);
    EXPECT_TRUE(erase) << "a class without a brush leaves erasing to the window";
}

TEST_F(WindowPaintTest, FrameAndCaptionInWindows95Colours)
{
    // The 200 by 100 frame is read at fixed offsets: the two outer rings are the raised edge, (3,
    // 3) lies in the sizing border, the caption spans y = 4 to 20 and y = 21 is the 3D face line
    // below it.
    HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
    SetWindowTextA(top, "Velmorin");
    const detail::TSurface capture = detail::CaptureWindow(top);
    auto at = [&](int32_t x, int32_t y) { return capture.ColorOf(capture.Value(x, y)); };
    // Caption colours depend on activation, which this test doesn't set, so the expected colour is
    // chosen from the window's state.
    const bool active = GetActiveWindow() == top;
    const COLORREF caption = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    EXPECT_EQ(at(0, 0), GetSysColor(COLOR_3DLIGHT)) << "raised outer edge";
    EXPECT_EQ(at(199, 99), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(at(1, 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(at(3, 3), GetSysColor(COLOR_ACTIVEBORDER));
    EXPECT_EQ(at(120, 6), caption) << "the caption bar between title and buttons";
    EXPECT_EQ(at(120, 21), GetSysColor(COLOR_3DFACE)) << "the line under the caption";
    // The close button at the right: a raised face.
    EXPECT_EQ(at(200 - 4 - 2 - 8, 4 + 2 + 1), GetSysColor(COLOR_3DHILIGHT));
    int32_t titlePixels = 0;
    const COLORREF text = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    // Counts caption-text pixels right of the icon, x 22 to 79; more than 20 shows some glyphs
    // were drawn without depending on the font's exact shapes.
    for (int32_t y = 4; y < 21; ++y)
        for (int32_t x = 22; x < 80; ++x)
            titlePixels += at(x, y) == text;
    EXPECT_GT(titlePixels, 20) << "the title is written";
}

TEST_F(WindowPaintTest, ANewTitleIsShownInTheCaptionAtOnce)
{
    // What the window's buffer shows now, without painting it first.
    const auto titlePixels = [](HWND hwnd) {
        // WindowBuffer gives the top-level buffer as it stands, so no capture or paint runs before
        // counting; the count compares with COLOR_CAPTIONTEXT only, the active caption's text
        // colour.
        const std::shared_ptr<detail::TSurface> shown = detail::WindowBuffer(hwnd);
        int32_t count = 0;
        for (int32_t y = 4; y < 21; ++y)
            for (int32_t x = 22; x < 190; ++x)
                count += shown->ColorOf(shown->Value(x, y)) == GetSysColor(COLOR_CAPTIONTEXT);
        return count;
    };
    HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 240, 100});
    // Makes the caption use the active colours the count looks for.
    SetActiveWindow(top);
    SetWindowTextA(top, "A");
    UpdateWindow(top);
    const int32_t shortTitle = titlePixels(top);
    // No UpdateWindow follows, so the longer title must be drawn into the buffer by SetWindowTextA
    // itself.
    SetWindowTextA(top, "A much longer title than before");
    EXPECT_GT(titlePixels(top), shortTitle + 20) << "no paint is needed for it";
}

TEST_F(WindowPaintTest, TheCaptionShowsTheWindowsIconOrTheStockOne)
{
    // The small icon's square sits 2 pixels into the caption bar, which
    // starts inside the 4-pixel frame.
    const auto iconPixel = [](HWND hwnd, int32_t x, int32_t y) {
        const detail::TSurface capture = detail::CaptureWindow(hwnd);
        return capture.ColorOf(capture.Value(4 + 2 + x, 4 + y));
    };
    HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
    EXPECT_EQ(iconPixel(top, 8, 8), RGB(255, 255, 255)) << "the stock icon's window";
    EXPECT_EQ(iconPixel(top, 8, 4), RGB(0, 0, 128)) << "its caption bar";
    EXPECT_EQ(iconPixel(top, 8, 2), RGB(0, 0, 0)) << "its frame";
    // Both loads of the stock icon give one handle.
    EXPECT_EQ(LoadIconA(0, IDI_APPLICATION), LoadIconA(0, IDI_APPLICATION));

    // A 16 by 16 icon whose colour surface is filled red; the second surface, in its own format,
    // is left as created.
    detail::TIconImage red{detail::TSurface(16, 16, detail::TSurfaceFormat{}),
                           detail::TSurface(16, 16, detail::TSurfaceFormat{1, false, {}})};
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            red.colour.SetValue(x, y, red.colour.ValueOf(Red));
    // The image is moved into AddIcon, so red is not used after this.
    const HICON icon = detail::AddIcon(std::move(red));
    // No icon had been set, so WM_SETICON returns 0; the caption shows the new icon though it was
    // set as ICON_BIG.
    EXPECT_EQ(SendMessageA(top, WM_SETICON, ICON_BIG, LPARAM(icon)), 0);
    EXPECT_EQ(iconPixel(top, 8, 8), Red) << "shown at once";
    EXPECT_EQ(SendMessageA(top, WM_GETICON, ICON_BIG, 0), LRESULT(icon));
    // Setting 0 clears the icon and returns the old one, and the caption goes back to the stock
    // icon's white at (8, 8).
    EXPECT_EQ(SendMessageA(top, WM_SETICON, ICON_BIG, 0), LRESULT(icon)) << "the icon it replaces";
    EXPECT_EQ(iconPixel(top, 8, 8), RGB(255, 255, 255));

    HWND dialog = CreateTopLevel(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {0, 0, 200, 100}, WS_EX_DLGMODALFRAME);
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, LPARAM(icon));
    // Activation isn't controlled, so either caption colour at the icon's place counts as no icon.
    const COLORREF bar = iconPixel(dialog, 8, 8);
    EXPECT_TRUE(bar == GetSysColor(COLOR_ACTIVECAPTION) || bar == GetSysColor(COLOR_INACTIVECAPTION))
        << "dialog frames show no icon";
    DestroyIcon(icon);
}

TEST_F(WindowPaintTest, EndPaintTellsTheDisplayWhatChanged)
{
    // Every callback is a no-op except WindowPainted, which records each reported top-level window
    // and rectangle in order.
    struct TRecordingDisplay : TDisplay {
        void WindowChanged(HWND) override {}
        void WindowDestroyed(HWND) override {}
        void WindowPainted(HWND topLevel, const RECT& part) override { painted.push_back({topLevel, part}); }
        void CursorChanged(HCURSOR) override {}
        std::vector<std::pair<HWND, RECT>> painted;
    } display;
    TDisplay* previous = CurrentDisplay();
    InstallDisplay(&display);
    HWND top = CreateTopLevel(WS_POPUP | WS_BORDER | WS_VISIBLE, {0, 0, 50, 50});
    PaintIn(top, Red);
    UpdateWindow(top);
    const RECT part{5, 6, 7, 8};
    InvalidateRect(top, &part, TRUE);
    UpdateWindow(top);
    InstallDisplay(previous);
    ASSERT_FALSE(display.painted.empty());
    EXPECT_EQ(display.painted.back().first, top);
    // With WS_BORDER the client area starts one pixel into the window, so client {5, 6, 7, 8} is
    // reported as {6, 7, 8, 9}.
    EXPECT_EQ(display.painted.back().second, (RECT{6, 7, 8, 9})) << "in window coordinates, past the border";

    // Drawing outside a paint (a caret, a frame) shows when the context goes:
    // the window's part of the buffer, within its parent's client area.
    InstallDisplay(&display);
    HWND child = CreateChild(top, {40, 2, 60, 12});
    // Both DC kinds are tried through function pointers; each get and release pair must report
    // exactly one rectangle.
    for (HDC (*get)(HWND) : {&GetDC, &GetWindowDC}) {
        display.painted.clear();
        HDC dc = get(child);
        ReleaseDC(child, dc);
        ASSERT_EQ(display.painted.size(), 1u);
        EXPECT_EQ(display.painted[0].first, top);
        // The child's window rectangle, in top-window coordinates, is {41, 3, 61, 13}; the
        // parent's 48-pixel client ends at 1 + 48 = 49, which cuts the report to {41, 3, 49, 13}.
        EXPECT_EQ(display.painted[0].second, (RECT{41, 3, 49, 13}));
    }
    InstallDisplay(previous);
}

TEST_F(WindowPaintTest, CaptureSavesAPng)
{
    HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 120, 80});
    HWND child = CreateChild(top, {4, 4, 24, 14});
    PaintIn(child, Blue);
    // The window handle goes into the file name, so each window's capture gets its own file.
    const auto file = std::filesystem::temp_directory_path() / ("capture-" + std::to_string(top) + ".png");
    ASSERT_TRUE(detail::SaveWindowPng(top, file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    ASSERT_GT(bytes.size(), 24u);
    // A PNG starts with a fixed signature whose second byte is 'P'; the IHDR chunk then stores
    // width at bytes 16 to 19 and height at 20 to 23, big-endian, so 120 and 80 sit in the low
    // bytes 19 and 23.
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[19], 120) << "width in the header";
    EXPECT_EQ(bytes[23], 80) << "height in the header";
    // Capturing a child gives only its own 20 by 10 area; it has no frame, so (3, 3) lies in its
    // blue client.
    const detail::TSurface part = detail::CaptureWindow(child);
    EXPECT_EQ(part.Width(), 20);
    EXPECT_EQ(part.ColorOf(part.Value(3, 3)), Blue);
}

TEST_F(WindowPaintTest, ScreenDcHasTheScreenSize)
{
    // Handle 0 gives a screen DC, clipped to the screen size from the system metrics; releasing it
    // returns 1.
    HDC dc = GetDC(0);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(box.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(ReleaseDC(0, dc), 1);
}
