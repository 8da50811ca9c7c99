/*
 * Tests TScrollGeometry, which lays out arrows, track and thumb for given bounds and a range and
 * maps a thumb offset back to a position, and the TScrollBar control built on it. The control's
 * tests cover auto-repeat timed by the fixture's clock, paging, thumb dragging through OnScroll,
 * clamping of positions and ranges, keys, switching kind and the painted look read as PixelRow
 * letters.
 */
#include "tests/platform/classes/controls/PixelRows.h"
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/classes/controls/ScrollBar.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowPaint.h"

using detail::TScrollGeometry;
using detail::TScrollPart;

TEST(ScrollGeometry, ArrowsThumbAndTrack)
{
    struct Case {
        const char* Name;
        RECT Bounds;
        detail::TScrollRange Range;
        RECT Thumb; // empty: none
    };
    // Range fields are Min, Max, Page, Position. With 16-pixel arrows a 116-pixel bar has an
    // 84-pixel track from 16 to 100: a square thumb travels 68, so position 50 of 100 puts it at
    // 16 + 34 = 50; a page of 50 over 100 values makes it 84 * 50 / 100 = 42 long; a page of 1 is
    // raised to 8; a 40-pixel bar leaves 8 pixels, too few for a 16-pixel thumb.
    const Case Cases[] = {
        {"square thumb at the start", {0, 0, 16, 116}, {0, 100, 0, 0}, {0, 16, 16, 32}},
        {"square thumb at the end", {0, 0, 16, 116}, {0, 100, 0, 100}, {0, 84, 16, 100}},
        {"square thumb half way", {0, 0, 16, 116}, {0, 100, 0, 50}, {0, 50, 16, 66}},
        {"page-long thumb", {0, 0, 16, 116}, {0, 99, 50, 0}, {0, 16, 16, 58}},
        {"page-long thumb at the last page", {0, 0, 16, 116}, {0, 99, 50, 50}, {0, 58, 16, 100}},
        {"a page holding everything: no thumb", {0, 0, 16, 116}, {0, 9, 10, 0}, {}},
        {"a short thumb is 8 pixels", {0, 0, 16, 116}, {0, 999, 1, 0}, {0, 16, 16, 24}},
        {"too short for a thumb", {0, 0, 16, 40}, {0, 100, 0, 0}, {}},
        {"horizontal", {0, 0, 116, 16}, {0, 100, 0, 100}, {84, 0, 100, 16}},
        {"position past the range stays in the track", {0, 0, 16, 116}, {0, 100, 0, 500}, {0, 84, 16, 100}},
    };
    for (const Case& C : Cases) {
        // Every case starts at 0, 0, so a bar taller than wide is vertical.
        const bool Vertical = C.Bounds.bottom > C.Bounds.right;
        const TScrollGeometry G(C.Bounds, Vertical, C.Range);
        EXPECT_EQ(G.PartRect(TScrollPart::Thumb), C.Thumb) << C.Name;
    }
    // Arrows share a bar too short for two square ones.
    const TScrollGeometry Short({0, 0, 16, 20}, true, {0, 10, 0, 0});
    EXPECT_EQ(Short.PartRect(TScrollPart::LineUp), (RECT{0, 0, 16, 10}));
    EXPECT_EQ(Short.PartRect(TScrollPart::LineDown), (RECT{0, 10, 16, 20}));
    // Dragging the thumb maps back to positions, rounded, clamped.
    const TScrollGeometry G({0, 0, 16, 116}, true, {0, 100, 0, 0});
    // The argument is the thumb's leading edge: 50 is 34 of the 68 pixels of travel, so position
    // 50 of 100; values outside 16 to 84 clamp to the ends.
    EXPECT_EQ(G.PositionForThumb(16), 0);
    EXPECT_EQ(G.PositionForThumb(50), 50);
    EXPECT_EQ(G.PositionForThumb(84), 100);
    EXPECT_EQ(G.PositionForThumb(500), 100);
    EXPECT_EQ(G.PositionForThumb(-5), 0);
}

class ScrollBarTest : public TextControlsTest {
protected:
    ScrollBarTest()
    {
        // Horizontal, 200 by 16: arrows at 0 to 16 and 184 to 200.
        Bar = Add<TScrollBar>(20, 20, 200, 16);
        // Records the position at each OnChange, so the list shows every step in order.
        Bar->OnChange = [this](TObject*) { Changes.push_back(Bar->Position()); };
    }
    TScrollBar* Bar;
    std::vector<int32_t> Changes;
};

TEST_F(ScrollBarTest, AnArrowHeldDownRepeatsOnTheClock)
{
    Bar->SetLargeChange(10);
    Mouse(*Bar, WM_LBUTTONDOWN, 190, 8); // the right arrow
    // The press steps once at once; repeating waits for the clock.
    EXPECT_EQ(Bar->Position(), 1);
    clock.Advance(199);
    Pump();
    EXPECT_EQ(Bar->Position(), 1);
    clock.Advance(1);
    Pump();
    // The first repeat comes 200 ms after the press.
    EXPECT_EQ(Bar->Position(), 2);
    clock.Advance(150);
    Pump();
    // The next 50 ms gives a step, so 150 ms spans at least three periods yet yields one.
    EXPECT_EQ(Bar->Position(), 3); // missed periods come as one
    clock.Advance(50);
    Pump();
    EXPECT_EQ(Bar->Position(), 4);
    Mouse(*Bar, WM_LBUTTONUP, 190, 8);
    clock.Advance(500);
    Pump();
    // Releasing the button stops the repeat.
    EXPECT_EQ(Bar->Position(), 4);
    // The track pages; the left arrow steps back.
    Mouse(*Bar, WM_LBUTTONDOWN, 150, 8);
    Mouse(*Bar, WM_LBUTTONUP, 150, 8);
    Mouse(*Bar, WM_LBUTTONDOWN, 5, 8);
    Mouse(*Bar, WM_LBUTTONUP, 5, 8);
    // The track press, right of the thumb, pages by LargeChange 10 from 4 to 14, and the left
    // arrow steps back to 13.
    EXPECT_EQ(Changes, (std::vector<int32_t>{1, 2, 3, 4, 14, 13}));
}

TEST_F(ScrollBarTest, ThumbDragScrollsAndOnScrollMaySteerThePosition)
{
    std::vector<TScrollCode> Codes;
    Bar->OnScroll = [&](TObject*, TScrollCode Code, int32_t& Position) {
        Codes.push_back(Code);
        Position = std::min(Position, 60);
    };
    // The thumb sits at 16 to 32 at position 0; dragging it far past the right arrow would reach
    // 100, but the handler caps every reported position at 60.
    Drag(*Bar, {24, 8}, {500, 8});
    EXPECT_EQ(Bar->Position(), 60);
    // One scTrack for the move, then scPosition and scEndScroll on release.
    EXPECT_EQ(Codes, (std::vector<TScrollCode>{scTrack, scPosition, scEndScroll}));
}

TEST_F(ScrollBarTest, PositionByCodeClampsAndRangeErrorsKeepTheValues)
{
    Bar->SetPosition(150);
    EXPECT_EQ(Bar->Position(), 100);
    Bar->SetMax(50);
    // Lowering Max below the position pulls the position down with it.
    EXPECT_EQ(Bar->Position(), 50);
    EXPECT_THROW(Bar->SetMin(60), EInvalidOperation);
    EXPECT_EQ(Bar->Min(), 0);
    // The refused SetMin changed nothing and fired no OnChange.
    EXPECT_EQ(Changes, (std::vector<int32_t>{100, 50}));
    Bar->SetFocus();
    Press(VK_HOME);
    Press(VK_RIGHT);
    // Home goes to 0 and Right steps one.
    EXPECT_EQ(Bar->Position(), 1);
    Bar->SetKind(sbVertical);
    EXPECT_EQ(Bar->Width(), 16);
    // Switching kind swaps width and height.
    EXPECT_EQ(Bar->Height(), 200);
}

TEST_F(ScrollBarTest, LooksLikeTheWindows95Bar)
{
    Bar->SetPosition(0);
    Pump();
    detail::TSurface Capture = detail::CaptureWindow(Bar->Handle());
    // Left arrow button, thumb (a raised button), then the checkered track.
    EXPECT_EQ(PixelRow(Capture, 0, 0, 34), "LLLLLLLLLLLLLLLKLLLLLLLLLLLLLLLKFW");
    // The track's checker alternates per row: row 0 shows F, W at x 32 to 33 and row 1 W, F.
    EXPECT_EQ(PixelRow(Capture, 1, 32, 36), "WFWF");
}
