/*
 * Keeps each window's waiting paint area as one optional bounding rectangle, plus an erase flag,
 * in its WindowRecord. Invalidation clips to the client rectangle and grows the bounds by union.
 * Validation clears them only when covered. TakeUpdateRect hands them to painting and clears them,
 * and TakePaintMessage searches the window tree for a visible window that waits.
 */
#include "platform/win/user/UpdateRegion.h"

#include "platform/win/gdi/Rects.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowTable.h"

using detail::FindWindowRecord;
using detail::WindowRecord;

namespace {

bool Covers(const RECT& outer, const RECT& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
        outer.bottom >= inner.bottom;
}

void Invalidate(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    RECT client;
    if (!window || !GetClientRect(hwnd, &client))
        return;
    // Clipped to the client area, so a rectangle lying wholly outside it changes nothing.
    RECT part = rect ? detail::Intersection(*rect, client) : client;
    if (detail::Empty(part))
        return;
    // The waiting part is a bounding box: invalidating (0,0,10,10) and then (20,20,30,30) leaves
    // (0,0,30,30).
    if (window->invalid)
        UnionRect(&part, &*window->invalid, &part);
    window->invalid = part;
    // Once asked for, erase stays set until the part is taken or validated, even if later
    // invalidations pass FALSE.
    window->eraseWanted = window->eraseWanted || erase;
}

// Depth first, the children from the bottom up, so that what lies on top
// paints last.
HWND FindWaitingWindow(HWND root)
{
    const WindowRecord* window = FindWindowRecord(root);
    // A hidden window keeps its whole subtree from painting.
    if (!window || !(window->style & WS_VISIBLE))
        return 0;
    if (window->invalid)
        return root;
    const std::vector<HWND>& children = detail::ZOrder(root);
    // ZOrder lists children top first, so walking it backwards visits the bottom child first.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (HWND waiting = FindWaitingWindow(*child))
            return waiting;
    return 0;
}

} // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (hwnd != 0) {
        if (!FindWindowRecord(hwnd))
            return FALSE;
        Invalidate(hwnd, rect, erase);
        return TRUE;
    }
    for (HWND topLevel : detail::ZOrder(0))
        Invalidate(topLevel, rect, erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return FALSE;
    // A rectangle covering only part of the bounds leaves the whole part waiting, since one
    // rectangle cannot hold the remainder.
    if (window->invalid && (!rect || Covers(*rect, *window->invalid))) {
        window->invalid.reset();
        window->eraseWanted = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    const WindowRecord* window = FindWindowRecord(hwnd);
    if (!window)
        return FALSE;
    if (rect)
        *rect = window->invalid.value_or(RECT{});
    return window->invalid ? TRUE : FALSE;
}

namespace detail {

RECT TakeUpdateRect(HWND hwnd, bool* erase)
{
    WindowRecord* window = FindWindowRecord(hwnd);
    if (erase)
        *erase = window && window->eraseWanted;
    if (!window || !window->invalid)
        return RECT{};
    RECT part = *window->invalid;
    window->invalid.reset();
    window->eraseWanted = false;
    return part;
}

bool TakePaintMessage(MSG& msg, HWND hwnd, UINT first, UINT last)
{
    if (!((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)))
        return false;
    if (hwnd) {
        const WindowRecord* window = FindWindowRecord(hwnd);
        // With a given window, only that window is checked; its children are not searched.
        if (!window || !window->invalid || !IsWindowVisible(hwnd))
            return false;
        msg = MSG{hwnd, WM_PAINT, 0, 0, 0, {}};
        return true;
    }
    for (HWND root : ZOrder(0)) {
        if (HWND waiting = FindWaitingWindow(root)) {
            msg = MSG{waiting, WM_PAINT, 0, 0, 0, {}};
            return true;
        }
    }
    return false;
}

} // namespace detail
