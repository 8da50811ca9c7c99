/*
 * Implements the rectangle helpers declared alongside. The detail routines do the arithmetic on
 * plain values, and the exported functions wrap them with pointer checks, returning FALSE when a
 * pointer is null. Intersection and union both report emptiness through Empty, so a degenerate
 * result reads as FALSE.
 */
#include "platform/win/gdi/Rects.h"

#include <algorithm>

namespace detail {

RECT Intersection(const RECT& a, const RECT& b)
{
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // Rectangles that do not overlap give inverted edges: {0,0,5,5} and {7,0,9,5} give left 7 and
    // right 5. Such a result is replaced by the all-zero rectangle, so callers never see inverted
    // edges.
    return Empty(result) ? RECT{} : result;
}

bool Empty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT Normalized(const RECT& rect)
{
    return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                std::max(rect.top, rect.bottom)};
}

} // namespace detail

BOOL SetRect(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL IsRectEmpty(const RECT* rect)
{
    // A null pointer counts as empty, so this returns TRUE for it.
    return !rect || detail::Empty(*rect);
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    // Left and top edges are inside and right and bottom edges are outside: for {0,0,4,4}, point
    // (4,0) is not inside.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL OffsetRect(RECT* rect, int32_t dx, int32_t dy)
{
    if (!rect)
        return FALSE;
    *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL InflateRect(RECT* rect, int32_t dx, int32_t dy)
{
    if (!rect)
        return FALSE;
    *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    *result = detail::Intersection(*a, *b);
    return !detail::Empty(*result);
}

BOOL UnionRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    // An empty input is skipped rather than stretched to. The union of {0,0,0,0} and {5,5,8,8} is
    // {5,5,8,8}, not {0,0,8,8}.
    if (detail::Empty(*a))
        *result = detail::Empty(*b) ? RECT{} : *b;
    else if (detail::Empty(*b))
        *result = *a;
    else
        *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                       std::max(a->bottom, b->bottom)};
    return !detail::Empty(*result);
}
