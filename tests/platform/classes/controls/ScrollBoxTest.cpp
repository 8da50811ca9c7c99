/*
 * Tests TScrollBox with automatic scrolling: one child placed below the client area gives a
 * vertical range reaching its bottom edge, bars appear and disappear as children move, scrolling
 * shifts children within the range, and ScrollInView brings a child into view. A fixed range turns
 * the automatic range off.
 */
#include "tests/platform/classes/controls/TextControlsSupport.h"

#include "platform/classes/controls/ScrollBox.h"
#include "platform/classes/core/FormReader.h"
#include "platform/win/user/SystemMetrics.h"

namespace {

class ScrollBoxTest : public TextControlsTest {
protected:
    ScrollBoxTest()
    {
        Box = Add<TScrollBox>(10, 10, 204, 104); // a client area of 200 x 100
        Child = new TTestBox(&Form);
        Child->SetBounds(140, 300, 40, 20);
        Child->SetParent(Box);
        Pump();
    }
    TScrollBox* Box;
    TTestBox* Child;
};

} // namespace

TEST_F(ScrollBoxTest, ChildrenPastTheClientAreaBringScrollBars)
{
    // The child's bottom edge: top 300 plus height 20.
    EXPECT_EQ(Box->VertScrollBar()->Range(), 320);
    EXPECT_TRUE(Box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(Box->HorzScrollBar()->IsScrollBarVisible());
    // The visible vertical bar takes its width from the client area.
    EXPECT_EQ(Box->ClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    // The vertical bar took room, so a child reaching 195 (of 200) needs the
    // horizontal bar too.
    Child->SetLeft(155);
    EXPECT_TRUE(Box->HorzScrollBar()->IsScrollBarVisible());
    Child->SetBounds(10, 10, 40, 20);
    // A child within the client area needs neither bar.
    EXPECT_FALSE(Box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(Box->HorzScrollBar()->IsScrollBarVisible());
}

TEST_F(ScrollBoxTest, ScrollingMovesTheChildrenWithinTheRange)
{
    Box->VertScrollBar()->SetPosition(100);
    // Scrolling by 100 moves the child from 300 to 200 in client coordinates.
    EXPECT_EQ(Child->Top(), 200);
    Box->VertScrollBar()->SetPosition(1000); // no further than the last page
    // The position stops at the last page, range minus client height.
    EXPECT_EQ(Box->VertScrollBar()->Position(), 320 - Box->ClientHeight());
    EXPECT_EQ(Child->Top() + Child->Height(), Box->ClientHeight());
    Box->Perform(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Child->Top(), 300);
    Box->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    // Starting again from the top, one line down moves the child by 8.
    EXPECT_EQ(Child->Top(), 292); // Increment 8
    // A press on the frame's lower arrow scrolls too.
    Mouse(*Box, WM_LBUTTONDOWN, Box->ClientWidth() + 8, Box->ClientHeight() - 4);
    Mouse(*Box, WM_LBUTTONUP, Box->ClientWidth() + 8, Box->ClientHeight() - 4);
    EXPECT_EQ(Child->Top(), 284);
    Box->ScrollInView(Child);
    // ScrollInView scrolls so the child's bottom meets the client's bottom.
    EXPECT_EQ(Child->Top() + Child->Height(), Box->ClientHeight());
    Box->VertScrollBar()->SetPosition(0);
    Box->ScrollInView(Child);
    // From the top it scrolls down only far enough to align the child's bottom, not its top.
    EXPECT_EQ(Child->Top() + Child->Height(), Box->ClientHeight());
}

TEST_F(ScrollBoxTest, AFixedRangeTurnsAutoScrollOff)
{
    Box->VertScrollBar()->SetRange(1000);
    EXPECT_FALSE(Box->AutoScroll());
    Child->SetTop(10);
    // With AutoScroll off the range no longer follows the child, which now fits.
    EXPECT_EQ(Box->VertScrollBar()->Range(), 1000);
    EXPECT_TRUE(Box->VertScrollBar()->IsScrollBarVisible());
    Box->VertScrollBar()->SetVisible(false);
    EXPECT_FALSE(Box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(Box->VertScrollBar()->Position(), 0);
}
