/*
 * Keeps each window's rectangle in its parent's client coordinates, along with its visibility, its
 * minimized or maximized state and its place in its siblings' z-order, and turns these into screen
 * and client coordinates on request. SetWindowPos does the main work: it fills in the kept parts
 * of the request and lets WM_WINDOWPOSCHANGING edit it. It then stores the rectangle, reorders,
 * changes visibility, invalidates what must be painted, informs input and activation, and sends
 * WM_WINDOWPOSCHANGED. ShowWindow, MoveWindow, BringWindowToTop and TakeState all go through it,
 * while other processes' windows are forwarded or read from their published records. Sent messages
 * may destroy the window, so its record is looked up again after each one.
 */
#include "platform/win/user/WindowPlacement.h"

#include "platform/win/gdi/Rects.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/NonClientArea.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/Window.h"
#include "platform/win/user/WindowEvents.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowTable.h"

#include <algorithm>

using detail::FindWindowRecord;
using detail::WindowRecord;

namespace {

int32_t Width(const RECT& rect)
{
    return rect.right - rect.left;
}
int32_t Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// Negative sizes clamp to zero, so MakeRect(10, 10, -5, 20) gives {10, 10, 10, 30}: an empty width
// rather than right below left.
RECT MakeRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Sets the last error and returns FALSE, so callers can write return BadWindow() for an unknown
// handle.
BOOL BadWindow()
{
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

// The client rectangle is in the window's own client coordinates, so it always starts at 0,0; a
// 300x200 window with insets 4, 30, 4, 4 gives {0, 0, 292, 166}.
RECT ClientRectOf(const WindowRecord& window)
{
    RECT insets = detail::WindowInsets(window, true);
    return MakeRect(0, 0, Width(window.rect) - insets.left - insets.right,
                    Height(window.rect) - insets.top - insets.bottom);
}

// The top of a top-level window's band: topmost windows above the others.
std::size_t BandTop(const WindowRecord& window)
{
    // Children and topmost windows may go up to index 0 (the top). A plain top-level window may
    // not rise above the topmost ones, so its highest allowed index is the count of topmost
    // siblings: with two topmost windows it returns 2.
    if (window.parent || (window.exStyle & WS_EX_TOPMOST))
        return 0;
    const std::vector<HWND>& siblings = detail::ZOrder(0);
    return std::size_t(std::count_if(siblings.begin(), siblings.end(), [](HWND hwnd) {
        const WindowRecord* sibling = FindWindowRecord(hwnd);
        return sibling && (sibling->exStyle & WS_EX_TOPMOST);
    }));
}

// Keeps a top-level window's owned windows directly above it, in their order.
// Whether a resize repaints the whole window. A child window that stays in
// place keeps its pixels in its top-level window's buffer, so only what the
// resize uncovers needs painting, unless its class asks for a whole repaint in
// the direction that changed (CS_HREDRAW, CS_VREDRAW) or it has a frame, which
// is drawn anew at the new size. A top-level window's buffer is made anew.
bool RedrawsWhole(const WindowRecord& window, const RECT& previous, bool moved)
{
    const UINT classStyle = window.windowClass->style;
    const bool widthChanged = Width(previous) != Width(window.rect);
    const bool heightChanged = Height(previous) != Height(window.rect);
    // A client area that differs in size from the rectangle means the window has insets (frame or
    // caption).
    RECT client{};
    GetClientRect(window.handle, &client);
    const bool framed = Width(client) != Width(window.rect) || Height(client) != Height(window.rect);
    // A moved child no longer sits where its old pixels are in the buffer, so only a child that
    // keeps its position can reuse them.
    return !window.parent || moved || framed || ((classStyle & CS_HREDRAW) && widthChanged) ||
        ((classStyle & CS_VREDRAW) && heightChanged);
}

// Invalidates the strips a resize added to the right and at the bottom.
void InvalidateUncovered(HWND hwnd, const RECT& previous, const RECT& now)
{
    // Strips are measured from 0,0 of the window: growing from 100 to 150 wide invalidates x 100
    // to 150 over the new full height. Shrinking invalidates nothing here.
    if (Width(now) > Width(previous)) {
        const RECT strip{Width(previous), 0, Width(now), Height(now)};
        InvalidateRect(hwnd, &strip, TRUE);
    }
    if (Height(now) > Height(previous)) {
        const RECT strip{0, Height(previous), Width(now), Height(now)};
        InvalidateRect(hwnd, &strip, TRUE);
    }
}

// Collects every top-level window that `owner` owns, in current z-order, takes them out, then
// reinserts them as one block just before the owner. They end up stacked directly above it in the
// same relative order. Only windows owned by `owner` itself move; windows they own in turn stay
// where they are.
void RaiseOwnedWindows(HWND owner)
{
    std::vector<HWND>& order = detail::ZOrder(0);
    std::vector<HWND> owned;
    for (HWND hwnd : order) {
        const WindowRecord* window = FindWindowRecord(hwnd);
        if (window && window->owner == owner)
            owned.push_back(hwnd);
    }
    for (HWND hwnd : owned)
        detail::LeaveZOrder(hwnd, 0);
    order.insert(std::find(order.begin(), order.end(), owner), owned.begin(), owned.end());
}

// The topmost flag changes first, so BandTop sees the new band: HWND_TOPMOST moves the window into
// the topmost band, while HWND_NOTOPMOST and HWND_BOTTOM take it out. The window leaves the list
// before positions are computed, so `after` indexes the list without it.
void Reorder(WindowRecord& window, HWND insertAfter)
{
    HWND hwnd = window.handle;
    if (!window.parent && insertAfter == HWND_TOPMOST)
        window.exStyle |= WS_EX_TOPMOST;
    if (!window.parent && (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM))
        window.exStyle &= ~WS_EX_TOPMOST;
    detail::LeaveZOrder(hwnd, window.parent);
    std::vector<HWND>& siblings = detail::ZOrder(window.parent);
    auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
    // The default is the top of the band; a value that matches no sibling keeps it. A sibling
    // handle places the window just below that sibling, but never above the band top: with 2
    // topmost windows and insertAfter at index 0, position is max(2, 1) = 2.
    std::size_t position = BandTop(window);
    if (insertAfter == HWND_BOTTOM)
        position = siblings.size();
    else if (after != siblings.end())
        position = std::max(position, std::size_t(after - siblings.begin()) + 1);
    detail::PlaceInZOrder(hwnd, window.parent, position);
    // Owned windows follow their owner after every top-level reorder.
    if (!window.parent)
        RaiseOwnedWindows(hwnd);
}

// Each default-placed overlapped window steps one caption-plus-frame height down and right from
// the previous one, wrapping after eight: the ninth call returns 0,0 again. The counter is shared
// by all calls.
POINT CascadePosition()
{
    static int32_t next = 0;
    int32_t step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int32_t offset = (next++ % 8) * step;
    return POINT{offset, offset};
}

// Puts the window into the minimized, maximized or normal state, keeping the
// normal rectangle for restoring.
void SetState(WindowRecord& window, DWORD state)
{
    // The normal rectangle is saved only when leaving the normal state, so minimizing a maximized
    // window keeps the rectangle from before it was maximized.
    DWORD previous = window.style & (WS_MINIMIZE | WS_MAXIMIZE);
    if (previous == 0)
        window.normalRect = window.rect;
    window.style = (window.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
}

// Puts the window into a state as SetState does. Returns the rectangle of the
// new state.
RECT EnterState(WindowRecord& window, DWORD state)
{
    SetState(window, state);
    // Minimized windows are parked off-screen at kMinimizedPosition with the system's minimized
    // size. Maximized ones take whatever WM_GETMINMAXINFO answers, and restoring returns the saved
    // normal rectangle. That message may destroy the window, so the caller checks for the record
    // afterwards.
    if (state == WS_MINIMIZE)
        return MakeRect(kMinimizedPosition, kMinimizedPosition, GetSystemMetrics(SM_CXMINIMIZED),
                        GetSystemMetrics(SM_CYMINIMIZED));
    if (state == WS_MAXIMIZE) {
        MINMAXINFO limits = detail::QueryMinMaxInfo(window.handle);
        return MakeRect(limits.ptMaxPosition.x, limits.ptMaxPosition.y, limits.ptMaxSize.x, limits.ptMaxSize.y);
    }
    return window.normalRect;
}

// Shows (or keeps showing) the window at `rect`, activating it when asked.
void ShowAt(HWND hwnd, const RECT& rect, bool activate)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    // Nothing to move or show, so only activation is left to do.
    if ((window->style & WS_VISIBLE) && SameRect(window->rect, rect)) {
        if (activate && !window->parent)
            SetActiveWindow(hwnd);
        return;
    }
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!(window->style & WS_VISIBLE)) {
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        flags |= SWP_SHOWWINDOW;
    }
    if (activate && !window->parent) // children are neither activated nor raised by showing
        flags &= ~(SWP_NOZORDER | SWP_NOACTIVATE);
    // HWND_TOP matters only when activating, because SWP_NOZORDER is set otherwise.
    SetWindowPos(hwnd, HWND_TOP, rect.left, rect.top, Width(rect), Height(rect), flags);
}

// The WM_SHOWWINDOW handler may destroy the window, hence the record check. SWP_HIDEWINDOW then
// makes SetWindowPos invalidate the parent and leave activation.
void Hide(HWND hwnd)
{
    SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (FindWindowRecord(hwnd))
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tells the input where a shown window was and is on the screen (`previous`
// in its parent's client coordinates, as its rectangle).
void NoteMovedOnScreen(HWND hwnd, const WindowRecord& window, const RECT& previous)
{
    // The stored rectangle is parent-relative, so `previous` is shifted by the parent's client
    // origin to match GetWindowRect's screen coordinates: origin 100,50 and previous {10, 10, 60,
    // 40} give {110, 60, 160, 90}.
    const POINT origin = window.parent ? detail::ClientOrigin(window.parent) : POINT{};
    RECT before = previous;
    OffsetRect(&before, origin.x, origin.y);
    RECT after;
    GetWindowRect(hwnd, &after);
    detail::NoteWindowMoved(before, after);
}

// ShowWindow's commands: the state each asks for (nothing: keep it) and
// whether the window becomes the active one.
struct ShowCommand {
    int32_t command;
    bool changesState;
    DWORD state;
    bool activate;
};

// SW_HIDE is handled before this table is searched; any other command missing here fails with
// ERROR_INVALID_PARAMETER. SW_SHOW and SW_SHOWNA keep the current state and rectangle.
constexpr ShowCommand kShowCommands[] = {
    {SW_SHOWNORMAL, true, 0, true},
    {SW_SHOWMINIMIZED, true, WS_MINIMIZE, true},
    {SW_SHOWMAXIMIZED, true, WS_MAXIMIZE, true},
    {SW_SHOWNOACTIVATE, true, 0, false},
    {SW_SHOW, false, 0, true},
    {SW_MINIMIZE, true, WS_MINIMIZE, false},
    {SW_SHOWMINNOACTIVE, true, WS_MINIMIZE, false},
    {SW_SHOWNA, false, 0, false},
    {SW_RESTORE, true, 0, true},
    {SW_SHOWDEFAULT, true, 0, true},
};

} // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    if (!window) // of another process: its loop places it
        return detail::PlaceAcross(hwnd, {x, y, cx, cy, flags}) ? TRUE : BadWindow();
    // SWP_NOMOVE and SWP_NOSIZE are turned into the current values before WM_WINDOWPOSCHANGING.
    // The handler sees a complete target and may change position, size, order or flags.
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        pos.x = window->rect.left;
        pos.y = window->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = Width(window->rect);
        pos.cy = Height(window->rect);
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        ScopedPointerParam posParam(&pos);
        SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, posParam.Value());
        // The handler can destroy the window, which would leave `window` dangling, so the record
        // is looked up again.
        if (!(window = FindWindowRecord(hwnd)))
            return BadWindow();
    }
    RECT previous = window->rect;
    // The handler's values are stored, not the caller's; a negative cx or cy becomes zero.
    window->rect = MakeRect(pos.x, pos.y, pos.cx, pos.cy);
    if (!(pos.flags & SWP_NOZORDER))
        Reorder(*window, pos.hwndInsertAfter);
    // Showing or hiding counts only when it changes WS_VISIBLE. `shown` marks a window that was
    // ever shown, so firstShow is true once per window.
    bool showing = (pos.flags & SWP_SHOWWINDOW) && !(window->style & WS_VISIBLE);
    bool hiding = (pos.flags & SWP_HIDEWINDOW) && (window->style & WS_VISIBLE);
    bool firstShow = showing && !window->shown;
    if (showing) {
        window->style |= WS_VISIBLE;
        window->shown = true;
    }
    if (hiding)
        window->style &= ~WS_VISIBLE;
    bool resized = Width(previous) != pos.cx || Height(previous) != pos.cy;
    bool moved = previous.left != pos.x || previous.top != pos.y;
    // Reported flags are rebuilt from what really changed: SWP_NOSIZE and SWP_NOMOVE are set when
    // size or position stayed. The first show always reports both as changed.
    pos.flags = (pos.flags & ~(SWP_NOSIZE | SWP_NOMOVE)) | (resized || firstShow ? 0 : SWP_NOSIZE) |
        (moved || firstShow ? 0 : SWP_NOMOVE);
    if (showing || (resized && RedrawsWhole(*window, previous, moved)))
        InvalidateRect(hwnd, nullptr, TRUE);
    else if (resized)
        InvalidateUncovered(hwnd, previous, window->rect);
    // A child that goes or leaves its place uncovers its parent there; the
    // parent's buffer still holds the child's last pixels.
    if (window->parent && (hiding || ((moved || resized) && (window->style & WS_VISIBLE))))
        InvalidateRect(window->parent, &previous, TRUE);
    // Only real changes reach TopLevelWindowChanged; a call that only reorders does not.
    if (showing || hiding || resized || moved)
        detail::TopLevelWindowChanged(hwnd);
    // Input hears of the move only while the window and all its ancestors are visible.
    if ((resized || moved) && IsWindowVisible(hwnd))
        NoteMovedOnScreen(hwnd, *window, previous);
    // Activation follows the caller's flags, not the handler's: hiding always leaves activation,
    // and a visible top-level window becomes active unless SWP_NOACTIVATE was passed.
    if (hiding)
        detail::LeaveActivation(hwnd);
    else if (!(flags & SWP_NOACTIVATE) && !window->parent && (window->style & WS_VISIBLE))
        SetActiveWindow(hwnd);
    // Activation can send messages that destroy the window.
    if (!FindWindowRecord(hwnd))
        return BadWindow();
    // WM_WINDOWPOSCHANGED goes out for any change, a z-order request or SWP_FRAMECHANGED. A call
    // that changes nothing and passes SWP_NOZORDER sends nothing.
    if (showing || hiding || resized || moved || !(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED)) {
        ScopedPointerParam posParam(&pos);
        SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, posParam.Value());
    }
    return TRUE;
}

// Keeps z-order and activation; repaint FALSE only adds SWP_NOREDRAW.
BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint)
{
    return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Position and size stay; without SWP_NOACTIVATE a visible top-level window also becomes active.
BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int32_t command)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    if (!window) {
        // The request is forwarded to the owning process, and the returned visibility is what was
        // known before forwarding.
        BOOL wasVisible = IsWindowVisible(hwnd); // of another process's window
        return detail::RequestAcross(hwnd, detail::RemoteRequest::Show, WPARAM(command)) ? wasVisible : BadWindow();
    }
    BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
    // SW_HIDE on a hidden window does nothing and sends no messages.
    if (command == SW_HIDE) {
        if (wasVisible)
            Hide(hwnd);
        return wasVisible;
    }
    auto entry = std::find_if(std::begin(kShowCommands), std::end(kShowCommands),
                              [&](const ShowCommand& candidate) { return candidate.command == command; });
    if (entry == std::end(kShowCommands)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return wasVisible;
    }
    // SetState runs before WM_GETMINMAXINFO is sent, so the handler already sees the new state
    // bits in the style; that handler may also destroy the window.
    RECT rect = entry->changesState ? EnterState(*window, entry->state) : window->rect;
    if (!FindWindowRecord(hwnd))
        return wasVisible;
    ShowAt(hwnd, rect, entry->activate);
    // SW_MINIMIZE shows without activating and then also gives up activation, while
    // SW_SHOWMINNOACTIVE only skips activating.
    if (command == SW_MINIMIZE && FindWindowRecord(hwnd))
        detail::LeaveActivation(hwnd);
    // A state change can leave the rectangle as it was, in which case ShowAt reports nothing, so
    // it is reported here.
    if (entry->changesState)
        detail::TopLevelWindowChanged(hwnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    // Walks from the window up through its parents, and any hidden one makes the result FALSE. A
    // chain that reaches a parent without a record also ends FALSE. Windows of other processes are
    // judged by their own style only.
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) ? TRUE : FALSE;
    for (; window; window = FindWindowRecord(window->parent)) {
        if (!(window->style & WS_VISIBLE))
            return FALSE;
        if (!window->parent)
            return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return FALSE;
    if (hwnd == kDesktopWindow) {
        *rect = MakeRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        return TRUE;
    }
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window) {
        std::optional<detail::RegisteredWindow> remote = detail::FindRegisteredWindow(hwnd);
        if (!remote)
            return BadWindow();
        *rect = remote->rect; // as its process last published it
        return TRUE;
    }
    // A child's rectangle is relative to its parent's client area, and adding ClientOrigin(parent)
    // gives screen coordinates; a top-level window's rectangle is already on the screen.
    POINT origin = window->parent ? detail::ClientOrigin(window->parent) : POINT{};
    *rect = MakeRect(window->rect.left + origin.x, window->rect.top + origin.y, Width(window->rect),
                     Height(window->rect));
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return FALSE;
    if (hwnd == kDesktopWindow)
        return GetWindowRect(hwnd, rect);
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return BadWindow();
    *rect = ClientRectOf(*window);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    if (!point || !IsWindow(hwnd))
        return BadWindow();
    // ClientOrigin adds up every ancestor's position and insets, so nested children map in one
    // step; ScreenToClient subtracts the same origin.
    POINT origin = detail::ClientOrigin(hwnd);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    if (!point || !IsWindow(hwnd))
        return BadWindow();
    POINT origin = detail::ClientOrigin(hwnd);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int32_t MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    // Handle 0 is the screen; ClientOrigin yields 0,0 for a handle without a record.
    if ((from && !IsWindow(from)) || (to && !IsWindow(to)))
        return BadWindow();
    POINT fromOrigin = detail::ClientOrigin(from);
    POINT toOrigin = detail::ClientOrigin(to);
    int32_t dx = fromOrigin.x - toOrigin.x;
    int32_t dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // A null `points` only returns the shift. Each shift is cut to 16 bits when packed: a shift of
    // (-10, 20) packs as 0x0014FFF6.
    return int32_t(MAKELONG(WORD(dx), WORD(dy)));
}

namespace detail {

// Only an overlapped window (neither popup nor child, and no parent) gets defaults; others get 0,0
// and a zero size. An x of CW_USEDEFAULT replaces y too, and a width of CW_USEDEFAULT replaces the
// height: on a 1024x768 screen the default size is 768x576.
RECT InitialRect(int32_t x, int32_t y, int32_t width, int32_t height, DWORD style, HWND parent)
{
    bool overlapped = !(style & (WS_POPUP | WS_CHILD)) && parent == 0;
    if (x == CW_USEDEFAULT) {
        POINT cascade = overlapped ? CascadePosition() : POINT{};
        x = cascade.x;
        y = cascade.y;
    }
    if (width == CW_USEDEFAULT) {
        width = overlapped ? GetSystemMetrics(SM_CXSCREEN) * 3 / 4 : 0;
        height = overlapped ? GetSystemMetrics(SM_CYSCREEN) * 3 / 4 : 0;
    }
    return MakeRect(x, y, width, height);
}

// A child maximizes within its parent's client area, others within the screen, and a window
// without a record gets frame 0. The frame is pushed outside the area: a 1024x768 screen with
// frame 4 gives a maximum size of 1032x776 at -4,-4.
MINMAXINFO QueryMinMaxInfo(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (window && window->parent)
        GetClientRect(window->parent, &area);
    int32_t frame = window ? FrameThickness(window->style, window->exStyle) : 0;
    MINMAXINFO limits;
    limits.ptMaxSize = POINT{Width(area) + 2 * frame, Height(area) + 2 * frame};
    limits.ptMaxPosition = POINT{-frame, -frame};
    limits.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    ScopedPointerParam limitsParam(&limits);
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, limitsParam.Value());
    return limits;
}

// The client size is packed into two 16-bit halves, and a minimized window reports 0x0 with
// SIZE_MINIMIZED. If both state bits are set, minimized wins.
void SendSize(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    RECT client = ClientRectOf(*window);
    WPARAM kind = (window->style & WS_MINIMIZE) ? SIZE_MINIMIZED
        : (window->style & WS_MAXIMIZE)         ? SIZE_MAXIMIZED
                                                : SIZE_RESTORED;
    if (kind == SIZE_MINIMIZED)
        client = RECT{};
    SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(WORD(client.right), WORD(client.bottom)));
}

// WM_MOVE carries the client area's top-left in the parent's coordinates: the rectangle's corner
// moved by the left and top insets.
void SendMove(HWND hwnd)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    RECT insets = WindowInsets(*window, false);
    SendMessageA(hwnd, WM_MOVE, 0,
                 MAKELPARAM(WORD(window->rect.left + insets.left), WORD(window->rect.top + insets.top)));
}

void SendSizeAndMove(HWND hwnd)
{
    SendSize(hwnd);
    SendMove(hwnd);
}

// SetState runs before SetWindowPos, so the saved normal rectangle is the one from before the
// change, and the style already holds the new state when the position messages go out.
void TakeState(HWND hwnd, DWORD state, const RECT& rect)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return;
    const bool resized = Width(window->rect) != Width(rect) || Height(window->rect) != Height(rect);
    const bool moved = window->rect.left != rect.left || window->rect.top != rect.top;
    SetState(*window, state);
    if (resized || moved)
        SetWindowPos(hwnd, 0, rect.left, rect.top, Width(rect), Height(rect), SWP_NOZORDER | SWP_NOACTIVATE);
    // A resize has already gone through SetWindowPos. The repaint, change report and WM_SIZE below
    // run only when the size stayed the same, whether or not the window moved.
    if (resized || !FindWindowRecord(hwnd))
        return;
    // The size's kind changed, and the caption shows the other button.
    InvalidateRect(hwnd, nullptr, TRUE);
    TopLevelWindowChanged(hwnd);
    SendSize(hwnd);
}

// Calls Reorder directly, so no position messages are sent and nothing is activated.
void RaiseToTop(HWND hwnd)
{
    if (WindowRecord* window = FindWindowRecord(hwnd))
        Reorder(*window, HWND_TOP);
}

// Adds up each level's rectangle corner and insets up to the top-level window: a top-level window
// at 100,50 with insets 4,30 holding a child at 10,10 without insets gives 114,90 for the child.
POINT ClientOrigin(HWND hwnd)
{
    POINT origin{};
    for (const WindowRecord* window = FindWindowRecord(hwnd); window; window = FindWindowRecord(window->parent)) {
        RECT insets = WindowInsets(*window, false);
        origin.x += window->rect.left + insets.left;
        origin.y += window->rect.top + insets.top;
    }
    return origin;
}

} // namespace detail
