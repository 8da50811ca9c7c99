/*
 * Answers WM_NCHITTEST in window coordinates: the point and size are taken relative to the window
 * rectangle. The parts are then tried in a fixed order: client area, sizing edges, menu bar, side
 * and bottom borders, caption band, scroll bars. Where parts overlap, the earlier one wins. Frame
 * and caption sizes come from the window's insets and the system metrics.
 */
#include "platform/win/user/HitTest.h"

#include "platform/win/user/MenuBar.h"
#include "platform/win/user/NonClientArea.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"
#include "platform/win/user/WindowTable.h"

namespace {

bool Inside(const RECT& rect, POINT point)
{
    // Half-open: a point on the right or bottom edge is outside.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// A sizing frame: the edge (or corner, within a caption's height of it).
LONG SizingEdge(POINT at, SIZE size, int32_t frame)
{
    // Near the ends of an edge the corner zone widens to a caption height plus the frame. Example:
    // frame 4, caption 18, point x=10, y=2: y < 4 so left uses 22, and 10 < 22; top holds too,
    // giving HTTOPLEFT.
    int32_t corner = GetSystemMetrics(SM_CYCAPTION) + frame;
    bool left = at.x < (at.y < frame || at.y >= size.cy - frame ? corner : frame);
    bool right = at.x >= size.cx - (at.y < frame || at.y >= size.cy - frame ? corner : frame);
    bool top = at.y < (at.x < frame || at.x >= size.cx - frame ? corner : frame);
    bool bottom = at.y >= size.cy - (at.x < frame || at.x >= size.cx - frame ? corner : frame);
    // Top and bottom are checked first, so a corner gets its diagonal code rather than a plain
    // side.
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : right ? HTRIGHT : HTNOWHERE;
}

// The caption band: buttons from the right (close, maximize, minimize, or
// help), the system menu icon on the left.
LONG CaptionPart(const detail::WindowRecord& window, POINT at, SIZE size, int32_t border)
{
    bool tool = window.exStyle & WS_EX_TOOLWINDOW;
    int32_t button = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE);
    // Buttons are measured leftward from inside the right border, each one button wide, with a
    // 2-pixel gap after close.
    int32_t right = size.cx - border;
    if (window.style & WS_SYSMENU) {
        if (at.x >= right - button)
            return HTCLOSE;
        right -= button + 2;
        // Minimize and maximize come as a pair, and help is offered only without them; a tool
        // window gets the close button alone.
        if (!tool && (window.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
            if (at.x >= right - button)
                return HTMAXBUTTON;
            if (at.x >= right - 2 * button)
                return HTMINBUTTON;
        } else if (!tool && (window.exStyle & WS_EX_CONTEXTHELP) && at.x >= right - button) {
            return HTHELP;
        }
        // The system-menu icon spans the small-icon width plus 2 pixels from the left border.
        if (!tool && at.x < border + GetSystemMetrics(SM_CXSMICON) + 2)
            return HTSYSMENU;
    }
    return HTCAPTION;
}

} // namespace

namespace detail {

LONG HitTest(HWND hwnd, POINT screen)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    RECT rect;
    if (!window || !GetWindowRect(hwnd, &rect) || !Inside(rect, screen))
        return HTNOWHERE;
    POINT at{screen.x - rect.left, screen.y - rect.top};
    SIZE size{rect.right - rect.left, rect.bottom - rect.top};
    RECT insets = WindowInsets(*window, false);
    RECT client;
    GetClientRect(hwnd, &client);
    // GetClientRect starts at 0,0, so it is shifted by the left and top insets into window
    // coordinates. Example: insets 4 and 23 with a 100 x 50 client give x 4..104, y 23..73.
    client.left += insets.left;
    client.right += insets.left;
    client.top += insets.top;
    client.bottom += insets.top;
    if (Inside(client, at))
        return HTCLIENT;
    int32_t frame = FrameThickness(window->style, window->exStyle);
    // Only thick-frame windows have sizing edges, and these win over the menu bar and caption.
    if (window->style & WS_THICKFRAME)
        if (LONG edge = SizingEdge(at, size, frame); edge != HTNOWHERE)
            return edge;
    if (Inside(MenuBarRect(hwnd), at))
        return HTMENU;
    // The left, right and bottom insets are plain border; only the top inset holds the caption and
    // menu.
    if (at.x < insets.left || at.x >= size.cx - insets.right || at.y >= size.cy - insets.bottom)
        return HTBORDER;
    if (at.y < insets.top)
        return at.y < insets.left ? HTBORDER : CaptionPart(*window, at, size, insets.left);
    // Within the frame, space right of or below the client rect is scroll-bar room; where both
    // bars meet it is the grow box.
    bool vertical = (window->style & WS_VSCROLL) && at.x >= client.right;
    bool horizontal = (window->style & WS_HSCROLL) && at.y >= client.bottom;
    if (vertical && horizontal)
        return HTGROWBOX;
    return vertical ? HTVSCROLL : horizontal ? HTHSCROLL : HTBORDER;
}

} // namespace detail
