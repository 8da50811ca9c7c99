/*
 * Emulates caption dragging and the caption buttons from raw pointer events. Press records the
 * window, its hit-test code and the grab offset only when the point hits a movable caption or an
 * enabled button. Move drags the window for a caption hit and only claims the move for a button.
 * Release posts the button's system command if the pointer is still over the same button. A
 * nonzero window_ marks a press being tracked.
 */
#include "platform/display/CaptionTracker.h"

#include "platform/win/user/HitTest.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

namespace {

LONG HitAt(HWND window, POINT screen)
{
    // WM_NCHITTEST takes screen coordinates packed as two 16-bit words, which keeps negative
    // coordinates as signed words.
    return LONG(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(WORD(screen.x), WORD(screen.y))));
}

// The system command of a caption button the window's styles enable (0: none).
WPARAM CommandOf(HWND window, LONG hit)
{
    DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    // Close is offered regardless of style; maximize turns into restore when the window is already
    // zoomed.
    if (hit == HTCLOSE)
        return SC_CLOSE;
    if (hit == HTMAXBUTTON && (style & WS_MAXIMIZEBOX))
        return IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
    if (hit == HTMINBUTTON && (style & WS_MINIMIZEBOX))
        return SC_MINIMIZE;
    return 0;
}

} // namespace

void TCaptionTracker::Press(POINT screen)
{
    window_ = 0;
    HWND target = WindowFromPoint(screen);
    if (!target || (GetWindowLongA(target, GWL_STYLE) & WS_CHILD))
        return;
    LONG hit = HitAt(target, screen);
    // A caption press counts only while the window is not maximized, and a button press only when
    // CommandOf finds a command for it.
    if (!(hit == HTCAPTION && !IsZoomed(target)) && !CommandOf(target, hit))
        return;
    RECT rect;
    GetWindowRect(target, &rect);
    window_ = target;
    hit_ = hit;
    grab_ = POINT{screen.x - rect.left, screen.y - rect.top};
}

bool TCaptionTracker::Move(POINT screen)
{
    // A window destroyed during the press is forgotten, and the move goes back to ordinary input.
    if (window_ && !IsWindow(window_))
        window_ = 0;
    if (!window_)
        return false;
    if (hit_ == HTCAPTION)
        SetWindowPos(window_, 0, screen.x - grab_.x, screen.y - grab_.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool TCaptionTracker::Release(POINT screen)
{
    HWND window = window_;
    window_ = 0;
    if (!window)
        return false;
    // For example, pressing on HTCLOSE, leaving and returning, then releasing on it posts
    // SC_CLOSE; a release elsewhere posts nothing but is still taken.
    if (hit_ != HTCAPTION && IsWindow(window) && WindowFromPoint(screen) == window && HitAt(window, screen) == hit_)
        if (WPARAM command = CommandOf(window, hit_))
            PostMessageA(window, WM_SYSCOMMAND, command, MAKELPARAM(WORD(screen.x), WORD(screen.y)));
    return true;
}
