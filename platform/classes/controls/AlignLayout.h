// Where aligned controls go inside their parent's client area: the top ones
// first (ordered by their top edge), then the bottom ones (ordered by their
// bottom edge, lowest first), the left ones, the right ones, and last the
// client ones, which take what is left. Each takes its band from the space
// the ones before it left, keeping its own height (top, bottom) or width
// (left, right).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <vector>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TAlignItem {
    TAlign Align = alNone;
    RECT Bounds; // in, the current place; out, the new one
};

// Places every aligned item within Client; alNone items stay where they are.
// Items of one alignment at the same position keep their order in the list.
void ArrangeAligned(std::vector<TAlignItem>& Items, RECT Client);
