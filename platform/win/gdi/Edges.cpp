/*
 * DrawEdge draws up to two one-pixel rings, the outer one and then the inner one, from system
 * colour brushes. For each ring, LineColours picks a top-left and a bottom-right colour from the
 * edge bits and the style flags. DrawRing paints the sides named in the flags through Line and
 * moves those sides of a working rectangle in by one, so the next ring or the middle fill lands
 * inside it. DrawFocusRect instead inverts alternating pixels of a one-pixel frame.
 */
#include "platform/win/gdi/Edges.h"

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"

namespace {

// Both fields hold system colour indexes (COLOR_*), which Line turns into brushes, not RGB values.
struct TEdgeColours {
    int32_t topLeft;
    int32_t bottomRight;
};

// The colours of one of the two lines (outer or inner) an edge may have.
TEdgeColours LineColours(UINT edge, bool outer, UINT flags)
{
    // BF_MONO is tested before BF_FLAT, so mono wins when both are set.
    if (flags & BF_MONO)
        return outer ? TEdgeColours{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME} : TEdgeColours{COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT)
        return outer ? TEdgeColours{COLOR_3DSHADOW, COLOR_3DSHADOW} : TEdgeColours{COLOR_3DFACE, COLOR_3DFACE};
    const bool soft = flags & BF_SOFT;
    // BDR_OUTER covers both outer bits; when the raised and sunken outer bits are both set, the
    // raised colours win.
    if (outer)
        return (edge & BDR_RAISEDOUTER) ? TEdgeColours{soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW}
                                        : TEdgeColours{soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT};
    return (edge & BDR_RAISEDINNER) ? TEdgeColours{soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW}
                                    : TEdgeColours{soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// Fills the half-open rectangle with the cached brush of system colour `colour`, so a line one
// pixel thick spans one row or column.
void Line(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t colour)
{
    const RECT line{left, top, right, bottom};
    FillRect(dc, &line, GetSysColorBrush(colour));
}

// Draws one ring of the edge on the rectangle's border and moves the sides in.
void DrawRing(HDC dc, RECT& r, TEdgeColours colours, UINT flags)
{
    if (flags & BF_TOP)
        Line(dc, r.left, r.top, r.right - 1, r.top + 1, colours.topLeft);
    if (flags & BF_LEFT)
        Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, colours.topLeft);
    if (flags & BF_BOTTOM)
        Line(dc, r.left, r.bottom - 1, r.right, r.bottom, colours.bottomRight);
    if (flags & BF_RIGHT)
        Line(dc, r.right - 1, r.top, r.right, r.bottom, colours.bottomRight);
    // Only the sides that were drawn move in: {0,0,10,10} with BF_RECT becomes {1,1,9,9}, and with
    // only BF_TOP it becomes {0,1,10,10}.
    r.left += (flags & BF_LEFT) ? 1 : 0;
    r.top += (flags & BF_TOP) ? 1 : 0;
    r.right -= (flags & BF_RIGHT) ? 1 : 0;
    r.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
}

} // namespace

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags)
{
    if (!rect)
        return FALSE;
    // Drawing works on a copy, so the caller's rectangle changes only under BF_ADJUST; EDGE_SUNKEN
    // with BF_RECT|BF_ADJUST turns {0,0,10,10} into {2,2,8,8}.
    RECT inside = *rect;
    if (edge & BDR_OUTER)
        DrawRing(dc, inside, LineColours(edge, true, flags), flags);
    if (edge & BDR_INNER)
        DrawRing(dc, inside, LineColours(edge, false, flags), flags);
    // The middle is whatever is left inside the rings drawn.
    if (flags & BF_MIDDLE)
        FillRect(dc, &inside, GetSysColorBrush((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE));
    if (flags & BF_ADJUST)
        *rect = inside;
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    if (!rect || detail::Empty(*rect))
        return FALSE;
    const RECT r = *rect;
    // The frame's pixels an even number of steps from the top-left corner.
    auto dot = [&](int32_t x, int32_t y) {
        // Example for {0,0,4,3}: (0,0), (2,0), (0,2), (2,2) and (3,1) are inverted, while (0,1) is
        // skipped.
        if (((x - r.left) + (y - r.top)) % 2 != 0)
            return;
        const RECT pixel{x, y, x + 1, y + 1};
        InvertRect(dc, &pixel);
    };
    for (int32_t x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // A frame one pixel tall has its top and bottom on the same row; inverting that row twice
        // would erase it.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // The side columns skip the top and bottom rows, which the loop above has already done.
    for (int32_t y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    return TRUE;
}
