/*
 * Draws shapes into a context's surface by reducing each one to small fills through FillArea,
 * after mapping every logical rectangle with DeviceRect. Lines walk their points with Bresenham's
 * method and hand each point to a pen painter, which applies the pen's width, its dash pattern and
 * the background mode. Ellipses and rounded rectangles are described as per-row column spans. They
 * are filled with the brush and outlined with the pen wherever a pixel has an outside neighbour.
 * Rectangle fills first and then strokes its border.
 */
#include "platform/win/gdi/Shapes.h"

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Raster.h"
#include "platform/win/gdi/Rects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <span>
#include <vector>

using namespace detail;

namespace {

int32_t FillWith(HDC dc, const RECT* rect, HBRUSH brush, DWORD rop)
{
    TDeviceContext* context = FindDC(dc);
    if (!context || !rect)
        return 0;
    // In the standard ternary codes DSTINVERT reads only the destination, so a solid pattern of 0
    // is enough and the brush is not looked up. A null brush gives a pattern with None() set, so
    // nothing is drawn, yet the call still returns 1.
    const TPattern pattern = rop == DSTINVERT ? TPattern(0) : BrushPattern(*context, brush);
    if (!pattern.None())
        FillArea(*context->surface, DeviceRect(*context, *rect), pattern, rop);
    return 1;
}

// The dash lengths (on, off, on, off ...) of the styled cosmetic pens.
std::span<const int32_t> DashPattern(UINT style)
{
    // Lengths count pixel steps along a line, and entries at odd indices are gaps. These patterns
    // are used only for one-pixel pens (see the constructor).
    static constexpr int32_t dash[] = {18, 6};
    static constexpr int32_t dot[] = {3, 3};
    static constexpr int32_t dashDot[] = {9, 6, 3, 6};
    static constexpr int32_t dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return {};
    }
}

// Draws pen points: squares of the pen's width centred on each point, the
// gaps of styled pens in the background colour when the mode is opaque.
class TPenPainter {
public:
    explicit TPenPainter(TDeviceContext& context) : FContext(context)
    {
        const TPenObject* pen = FindPen(context.state.pen);
        if (!pen || pen->log.lopnStyle == PS_NULL)
            return;
        FVisible = true;
        // A width of 0 is drawn one pixel wide.
        FWidth = std::max(1, int32_t(pen->log.lopnWidth.x));
        // Colours are turned into stored values once, with the COLORREF's high byte dropped, so
        // each Point call writes a ready value.
        FInk = context.surface->ValueOf(pen->log.lopnColor & 0xFFFFFF);
        FGap = context.surface->ValueOf(context.state.bkColor & 0xFFFFFF);
        if (FWidth == 1)
            FDashes = DashPattern(pen->log.lopnStyle);
    }

    bool Visible() const { return FVisible; }

    void Point(int32_t x, int32_t y)
    {
        // The step counter advances for every point, whether drawn or not. Dashes therefore keep
        // their phase across later Line calls on the same painter, for example round a Polyline's
        // corners.
        const bool ink = InkAt(FStep++);
        // In any mode other than OPAQUE, gap points are skipped and the destination keeps its
        // pixels.
        if (!ink && FContext.state.bkMode != OPAQUE)
            return;
        // The square is offset by (width-1)/2. Width 3 covers x-1..x+1, while width 4 covers
        // x-1..x+2, one extra pixel toward the right and bottom.
        const int32_t half = (FWidth - 1) / 2;
        const RECT square{x - half, y - half, x - half + FWidth, y - half + FWidth};
        FillArea(*FContext.surface, DeviceRect(FContext, square), TPattern(ink ? FInk : FGap), PATCOPY);
    }

    // Every point from one end to the other, the last left out.
    void Line(POINT from, POINT to)
    {
        // The y distance is negated so that one error term serves every direction. Trace from
        // (0,0) to (3,1): dx 3, dy -1, error 2. This gives points (0,0), then (1,0), then (2,1),
        // and the loop stops at (3,1).
        const int32_t dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
        const int32_t sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
        int32_t error = dx + dy;
        POINT at = from;
        // The loop stops on reaching the end point before drawing it, so a zero-length line draws
        // nothing.
        while (at.x != to.x || at.y != to.y) {
            Point(at.x, at.y);
            const int32_t twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                at.x += sx;
            }
            if (twice <= dx) {
                error += dx;
                at.y += sy;
            }
        }
    }

private:
    bool InkAt(int32_t step) const
    {
        if (FDashes.empty())
            return true;
        int32_t period = 0;
        for (int32_t length : FDashes)
            period += length;
        // The dash-dot pattern {9,6,3,6} has a period of 24. Step 16 gives offset 16; subtracting
        // 9 and 6 leaves 1, which is less than 3 at index 2, so the point is ink.
        int32_t offset = step % period;
        for (size_t i = 0; i < FDashes.size(); ++i) {
            if (offset < FDashes[i])
                return i % 2 == 0;
            offset -= FDashes[i];
        }
        return true;
    }

    TDeviceContext& FContext;
    bool FVisible = false;
    int32_t FWidth = 1;
    uint32_t FInk = 0;
    uint32_t FGap = 0;
    std::span<const int32_t> FDashes;
    int32_t FStep = 0;
};

// The columns each row of an ellipse inscribed in a rectangle covers.
struct TEllipseRows {
    // The y of spans[0]. Inside subtracts it, so callers pass the same coordinates the box was
    // given in.
    int32_t top = 0;
    std::vector<std::pair<int32_t, int32_t>> spans; // first, last (inclusive); first > last: none

    bool Inside(int32_t x, int32_t y) const
    {
        const int32_t row = y - top;
        // A row outside the vector, or one whose first exceeds its last, counts as outside.
        // PaintRows relies on this when it probes neighbours past the box.
        return row >= 0 && row < int32_t(spans.size()) && x >= spans[size_t(row)].first &&
            x <= spans[size_t(row)].second;
    }
};

TEllipseRows EllipseRows(RECT box)
{
    TEllipseRows rows;
    rows.top = box.top;
    // For even sizes the centre falls between pixel centres: box {0,0,4,4} gives cx 1.5 and rx 2.
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        const double v = (y - cy) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - v * v));
        // Keeps the columns whose centres lie within the half-width. The 1e-9 nudges drop a centre
        // that lands exactly on the boundary. In the 4 x 4 box's top row, half is about 1.32,
        // which gives columns 1..2.
        rows.spans.emplace_back(int32_t(std::ceil(cx - half + 1e-9)), int32_t(std::floor(cx + half - 1e-9)));
    }
    return rows;
}

// A rectangle whose corners are the quarters of a cornerWidth x cornerHeight
// ellipse (at most the box's size).
TEllipseRows RoundedRows(RECT box, int32_t cornerWidth, int32_t cornerHeight)
{
    // The corner size is clamped to the box, and a negative size becomes 0, which gives square
    // corners.
    const int32_t width = std::clamp(cornerWidth, 0, box.right - box.left);
    const int32_t height = std::clamp(cornerHeight, 0, box.bottom - box.top);
    const TEllipseRows corner = EllipseRows(RECT{0, 0, width, height});
    TEllipseRows rows;
    rows.top = box.top;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        const int32_t fromTop = y - box.top, fromBottom = box.bottom - 1 - y;
        // Only the top height/2 rows and the bottom height/2 rows take an inset, read from the
        // matching row of the corner ellipse. Middle rows, and a corner's middle row when its
        // height is odd, span the full width.
        const int32_t row = fromTop < height / 2 ? fromTop : fromBottom < height / 2 ? height - 1 - fromBottom : -1;
        // The corner ellipse starts at column 0, so its first column is directly the inset,
        // applied equally to both sides.
        const int32_t inset = row < 0 ? 0 : corner.spans[size_t(row)].first;
        rows.spans.emplace_back(box.left + inset, box.right - 1 - inset);
    }
    return rows;
}

// Fills the rows inside the brush and draws their edge with the pen.
BOOL PaintRows(HDC dc, RECT box, const std::function<TEllipseRows(RECT)>& rowsOf)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return FALSE;
    // Reversed edges are accepted. An empty box draws nothing but still returns TRUE.
    box = Normalized(box);
    if (Empty(box))
        return TRUE;
    const TEllipseRows rows = rowsOf(box);
    TPenPainter pen(*context);
    const TPattern brush = BrushPattern(*context, context->state.brush);
    for (int32_t y = box.top; y < box.bottom; ++y)
        for (int32_t x = box.left; x < box.right; ++x) {
            if (!rows.Inside(x, y))
                continue;
            // A pixel is on the edge when any of its four neighbours is outside. Edge pixels fall
            // back to the brush when the pen is not visible.
            const bool edge = !rows.Inside(x - 1, y) || !rows.Inside(x + 1, y) || !rows.Inside(x, y - 1) ||
                !rows.Inside(x, y + 1);
            if (edge && pen.Visible())
                pen.Point(x, y);
            else if (!brush.None())
                FillArea(*context->surface, DeviceRect(*context, RECT{x, y, x + 1, y + 1}), brush, PATCOPY);
        }
    return TRUE;
}

} // namespace

int32_t FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    return FillWith(dc, rect, brush, PATCOPY);
}

int32_t FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!rect)
        return 0;
    const RECT r = *rect;
    // An empty rectangle draws nothing; the return value then shows only whether the context
    // exists.
    if (r.right <= r.left || r.bottom <= r.top)
        return FindDC(dc) ? 1 : 0;
    // The top and bottom rows span the full width, and the side columns leave those rows out, so
    // no pixel is painted twice.
    const RECT sides[] = {{r.left, r.top, r.right, r.top + 1},
                          {r.left, r.bottom - 1, r.right, r.bottom},
                          {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                          {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
    int32_t result = 1;
    for (const RECT& side : sides)
        result = FillWith(dc, &side, brush, PATCOPY);
    return result;
}

BOOL InvertRect(HDC dc, const RECT* rect)
{
    return FillWith(dc, rect, 0, DSTINVERT);
}

BOOL Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return FALSE;
    const RECT box = Normalized(RECT{left, top, right, bottom});
    TPenPainter pen(*context);
    // With a pen, the brush area shrinks by one pixel on every side to leave room for the border:
    // box {0,0,10,10} is filled over {1,1,9,9}. Without a pen, the fill omits only the box's right
    // column and bottom row.
    const RECT inside = pen.Visible() ? RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}
                                      : RECT{box.left, box.top, box.right - 1, box.bottom - 1};
    FillRect(dc, &inside, context->state.brush);
    if (pen.Visible() && !Empty(box)) {
        const POINT corners[] = {{box.left, box.top},
                                 {box.right - 1, box.top},
                                 {box.right - 1, box.bottom - 1},
                                 {box.left, box.bottom - 1},
                                 {box.left, box.top}};
        // Each line leaves out its end point, which the next line starts from, so the four lines
        // close the border without drawing the start corner twice.
        for (size_t i = 0; i + 1 < std::size(corners); ++i)
            pen.Line(corners[i], corners[i + 1]);
        // In a box one pixel across the lines can have zero length (a 1 x 1 box gives four such
        // lines), so the far corner is drawn here.
        if (box.right - box.left == 1 || box.bottom - box.top == 1)
            pen.Point(box.right - 1, box.bottom - 1);
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return PaintRows(dc, RECT{left, top, right, bottom}, EllipseRows);
}

BOOL RoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height)
{
    return PaintRows(dc, RECT{left, top, right, bottom},
                     [width, height](RECT box) { return RoundedRows(box, width, height); });
}

BOOL MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous)
{
    return ExchangePoint(dc, &TDcState::position, POINT{x, y}, previous);
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position)
{
    const TDeviceContext* context = FindDC(dc);
    if (!context || !position)
        return FALSE;
    *position = context->state.position;
    return TRUE;
}

BOOL LineTo(HDC dc, int32_t x, int32_t y)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return FALSE;
    TPenPainter pen(*context);
    if (pen.Visible())
        pen.Line(context->state.position, POINT{x, y});
    // The position moves to the end point even with a null pen, so the next LineTo starts from
    // here.
    context->state.position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int32_t count)
{
    TDeviceContext* context = FindDC(dc);
    if (!context || !points || count < 2)
        return FALSE;
    TPenPainter pen(*context);
    // One painter serves every segment, so dashes continue across joints. The current position is
    // neither read nor changed.
    if (pen.Visible())
        for (int32_t i = 0; i + 1 < count; ++i)
            pen.Line(points[i], points[i + 1]);
    return TRUE;
}

COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF color)
{
    TDeviceContext* context = FindDC(dc);
    if (!context)
        return CLR_INVALID;
    // DeviceRect limits the pixel to the drawable part, so an empty result means the point lies
    // outside it.
    const RECT area = DeviceRect(*context, RECT{x, y, x + 1, y + 1});
    if (Empty(area))
        return CLR_INVALID;
    TSurface& surface = *context->surface;
    const uint32_t value = surface.ValueOf(color & 0xFFFFFF);
    surface.SetValue(area.left, area.top, value);
    // Returns the colour that the stored value decodes to. On indexed or 16-bit surfaces this can
    // differ from the colour asked for.
    return surface.ColorOf(value);
}

COLORREF GetPixel(HDC dc, int32_t x, int32_t y)
{
    const TDeviceContext* context = FindDC(dc);
    if (!context)
        return CLR_INVALID;
    const RECT area = DeviceRect(*context, RECT{x, y, x + 1, y + 1});
    if (Empty(area))
        return CLR_INVALID;
    return context->surface->ColorOf(context->surface->Value(area.left, area.top));
}
