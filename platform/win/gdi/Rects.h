// Rectangle routines of the Windows API. Rectangles exclude their right and
// bottom edges; one with right <= left or bottom <= top is empty.
#pragma once

#include "platform/win/kernel/WinTypes.h"

BOOL SetRect(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(RECT* rect, int32_t dx, int32_t dy);
BOOL InflateRect(RECT* rect, int32_t dx, int32_t dy);
// FALSE and an empty result when the two do not overlap.
BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b);
// An empty rectangle adds nothing.
BOOL UnionRect(RECT* result, const RECT* a, const RECT* b);

namespace detail {

RECT Intersection(const RECT& a, const RECT& b);
bool Empty(const RECT& rect);
// `rect` with its edges in order (a rectangle given right-to-left or
// bottom-to-top).
RECT Normalized(const RECT& rect);

} // namespace detail
