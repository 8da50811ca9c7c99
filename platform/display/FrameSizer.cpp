/*
 * Emulates a window manager resizing a sizable top-level window from raw pointer events. Press
 * uses the hit-test code to tell whether the pointer is on a frame edge or on a child's size grip,
 * records the window, edge, start point and rectangle, and sends WM_ENTERSIZEMOVE. Move computes
 * the rectangle from the offset since the press, lets the window adjust it through WM_SIZING, and
 * applies it. Release sends WM_EXITSIZEMOVE. A nonzero window_ marks a drag in progress.
 */
#include "platform/display/FrameSizer.h"

#include "platform/win/user/HitTest.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

namespace {

LONG HitAt(HWND window, POINT screen)
{
    return LONG(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(WORD(screen.x), WORD(screen.y))));
}

bool IsChild(HWND window)
{
    return GetWindowLongA(window, GWL_STYLE) & LONG(WS_CHILD);
}

HWND TopLevelOf(HWND window)
{
    // Climbs through parents until it reaches a window without WS_CHILD, or null.
    while (window && IsChild(window))
        window = GetParent(window);
    return window;
}

bool Sizable(HWND window)
{
    return window && (GetWindowLongA(window, GWL_STYLE) & LONG(WS_THICKFRAME)) && !IsZoomed(window) && !IsIconic(window);
}

bool MovesLeft(LONG edge)
{
    return edge == HTLEFT || edge == HTTOPLEFT || edge == HTBOTTOMLEFT;
}
bool MovesRight(LONG edge)
{
    return edge == HTRIGHT || edge == HTTOPRIGHT || edge == HTBOTTOMRIGHT;
}
bool MovesTop(LONG edge)
{
    return edge == HTTOP || edge == HTTOPLEFT || edge == HTTOPRIGHT;
}
bool MovesBottom(LONG edge)
{
    return edge == HTBOTTOM || edge == HTBOTTOMLEFT || edge == HTBOTTOMRIGHT;
}

// Keeps [low, high) within the tracking sizes, moving the dragged end only.
void Limit(LONG& low, LONG& high, bool lowDragged, LONG minimum, LONG maximum)
{
    // A maximum below the minimum is raised to it so the clamp range stays valid. For example, low
    // 100, high 400, minimum 200, maximum 250, low dragged: size 250, so low becomes 150.
    const LONG size = std::clamp(high - low, minimum, std::max(minimum, maximum));
    if (lowDragged)
        low = high - size;
    else
        high = low + size;
}

} // namespace

bool TFrameSizer::Press(POINT screen)
{
    window_ = 0;
    HWND target = WindowFromPoint(screen);
    if (!target)
        return false;
    const LONG hit = HitAt(target, screen);
    // Inside a child, only a bottom-right grip resizes, and it sizes the top-level window as its
    // bottom-right corner.
    const bool grip = IsChild(target) && (hit == HTBOTTOMRIGHT || hit == HTGROWBOX);
    if (IsChild(target) && !grip)
        return false;
    // HTLEFT through HTBOTTOMRIGHT are the eight frame edges and corners; other codes, such as the
    // caption, do not start sizing.
    if (!grip && (hit < HTLEFT || hit > HTBOTTOMRIGHT))
        return false;
    HWND window = TopLevelOf(target);
    if (!Sizable(window))
        return false;
    window_ = window;
    edge_ = grip ? HTBOTTOMRIGHT : hit;
    start_ = screen;
    GetWindowRect(window, &startRect_);
    SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
    return true;
}

RECT TFrameSizer::Track(POINT screen) const
{
    // Offsets are measured from the press rather than the last move, so the rectangle depends only
    // on the current pointer.
    const LONG dx = screen.x - start_.x;
    const LONG dy = screen.y - start_.y;
    RECT rect = startRect_;
    rect.left += MovesLeft(edge_) ? dx : 0;
    rect.right += MovesRight(edge_) ? dx : 0;
    rect.top += MovesTop(edge_) ? dy : 0;
    rect.bottom += MovesBottom(edge_) ? dy : 0;
    const MINMAXINFO limits = detail::QueryMinMaxInfo(window_);
    Limit(rect.left, rect.right, MovesLeft(edge_), limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
    Limit(rect.top, rect.bottom, MovesTop(edge_), limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
    return rect;
}

bool TFrameSizer::Move(POINT screen)
{
    if (window_ && !IsWindow(window_))
        window_ = 0;
    if (!window_)
        return false;
    RECT rect = Track(screen);
    {
        const ScopedPointerParam rectParam(&rect);
        // The WMSZ_ codes follow the same order as the HT edge codes, so HTBOTTOMRIGHT maps to
        // WMSZ_BOTTOMRIGHT; the window may alter rect, and its changes are what SetWindowPos
        // applies.
        SendMessageA(window_, WM_SIZING, WPARAM(edge_ - HTLEFT + WMSZ_LEFT), rectParam.Value());
    }
    SetWindowPos(window_, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool TFrameSizer::Release(POINT)
{
    HWND window = window_;
    window_ = 0;
    if (!window)
        return false;
    // A window destroyed during the drag gets no WM_EXITSIZEMOVE, but the release is still taken.
    if (IsWindow(window))
        SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
    return true;
}
