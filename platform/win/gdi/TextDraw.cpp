/*
 * Implements the text calls on the device context's realized font. The exported functions check
 * the handle and arguments, then hand one line to DrawTextLine. DrawTextLine measures the line,
 * fills the background box, and sets each inked glyph pixel to the surface value of the text
 * colour. Underline and strikeout then span the measured width. Positions are logical and are
 * shifted by the context origin when drawn.
 */
#include "platform/win/gdi/TextDraw.h"

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/FontEngine.h"
#include "platform/win/gdi/Raster.h"
#include "platform/win/gdi/Rects.h"

namespace detail {

namespace {

std::string_view TextOf(const char* text, int32_t count)
{
    // Gives an empty view for null text or a count of zero or less, so a null pointer with count 0
    // measures nothing.
    if (!text || count <= 0)
        return {};
    return std::string_view(text, size_t(count));
}

// The part of the surface text may touch: the drawable part, narrowed to a
// logical clip rectangle.
RECT TextArea(const TDeviceContext& context, const RECT* clip)
{
    return clip ? DeviceRect(context, *clip) : context.state.clip;
}

void FillLogical(TDeviceContext& context, RECT rect, const RECT& area, COLORREF color)
{
    OffsetRect(&rect, context.origin.x, context.origin.y);
    // The rectangle moves to device space before it is cut to area. Only the low 24 bits of the
    // colour go to ValueOf.
    FillArea(*context.surface, Intersection(rect, area), TPattern(context.surface->ValueOf(color & 0xFFFFFF)), PATCOPY);
}

void DrawLine(TDeviceContext& context, int32_t x, int32_t baseline, int32_t width, const TFontLine& line,
              const RECT& area)
{
    // The line's offset is measured from the baseline, so a negative offset lies above it.
    const int32_t top = baseline + line.offset;
    FillLogical(context, RECT{x, top, x + width, top + line.thickness}, area, context.state.textColor);
}

} // namespace

void DrawTextLine(TDeviceContext& context, int32_t x, int32_t y, std::string_view text, const RECT* clip,
                  const int32_t* dx, bool background)
{
    TRealizedFont& font = RealizedFontOf(context.state.font);
    const RECT area = TextArea(context, clip);
    int32_t width = 0;
    // The width is summed first because the background box and both lines span it. With dx each
    // advance is dx[i], so dx must hold text.size() entries.
    for (size_t i = 0; i < text.size(); ++i)
        width += dx ? dx[i] : font.Glyph(uint8_t(text[i])).advance;
    // y is the cell top: y = 10 with ascent 12 puts the baseline at 22.
    const int32_t baseline = y + font.Metrics().tmAscent;
    if (background)
        FillLogical(context, RECT{x, y, x + width, y + font.Metrics().tmHeight}, area, context.state.bkColor);
    TSurface& surface = *context.surface;
    const uint32_t ink = surface.ValueOf(context.state.textColor & 0xFFFFFF);
    int32_t pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const TGlyph& glyph = font.Glyph(uint8_t(text[i]));
        const int32_t left = context.origin.x + pen + glyph.left;
        // glyph.top is the glyph's height above the baseline, so its first row lands at baseline -
        // top.
        const int32_t top = context.origin.y + baseline - glyph.top;
        for (int32_t gy = 0; gy < glyph.height; ++gy) {
            const int32_t sy = top + gy;
            // Rows and columns outside area are skipped one at a time, so a glyph at the edge is
            // drawn in part.
            if (sy < area.top || sy >= area.bottom)
                continue;
            for (int32_t gx = 0; gx < glyph.width; ++gx) {
                const int32_t sx = left + gx;
                if (sx >= area.left && sx < area.right && glyph.Inked(gx, gy))
                    surface.SetValue(sx, sy, ink);
            }
        }
        pen += dx ? dx[i] : glyph.advance;
    }
    if (font.Underlined())
        DrawLine(context, x, baseline, width, font.Underline(), area);
    if (font.StruckOut())
        DrawLine(context, x, baseline, width, font.Strikeout(), area);
}

void DrawUnderline(TDeviceContext& context, int32_t x, int32_t y, int32_t width, const RECT* clip)
{
    TRealizedFont& font = RealizedFontOf(context.state.font);
    // y is the cell top here as well, so the baseline is found as in DrawTextLine.
    DrawLine(context, x, y + font.Metrics().tmAscent, width, font.Underline(), TextArea(context, clip));
}

} // namespace detail

using namespace detail;

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics)
{
    const TDeviceContext* context = FindDC(dc);
    if (!context || !metrics)
        return FALSE;
    *metrics = RealizedFontOf(context->state.font).Metrics();
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int32_t count, SIZE* size)
{
    const TDeviceContext* context = FindDC(dc);
    // Null text is accepted only with count 0.
    if (!context || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    TRealizedFont& font = RealizedFontOf(context->state.font);
    *size = SIZE{font.TextWidth(TextOf(text, count)), font.Metrics().tmHeight};
    return TRUE;
}

BOOL TextOutA(HDC dc, int32_t x, int32_t y, const char* text, int32_t count)
{
    TDeviceContext* context = FindDC(dc);
    if (!context || count < 0 || (count > 0 && !text))
        return FALSE;
    DrawTextLine(*context, x, y, TextOf(text, count), nullptr, nullptr, context->state.bkMode == OPAQUE);
    return TRUE;
}

BOOL ExtTextOutA(HDC dc, int32_t x, int32_t y, UINT options, const RECT* rect, const char* text, UINT count,
                 const int32_t* dx)
{
    TDeviceContext* context = FindDC(dc);
    if (!context || (count > 0 && !text))
        return FALSE;
    // The opaque box is filled before the text and is limited to the context clip, not to any clip
    // rectangle.
    if ((options & ETO_OPAQUE) && rect)
        FillLogical(*context, *rect, context->state.clip, context->state.bkColor);
    const RECT* clip = (options & ETO_CLIPPED) ? rect : nullptr;
    // When ETO_OPAQUE has already filled rect, the cell background is not filled again, even in
    // OPAQUE mode.
    const bool background = context->state.bkMode == OPAQUE && !((options & ETO_OPAQUE) && rect);
    DrawTextLine(*context, x, y, TextOf(text, int32_t(count)), clip, dx, background);
    return TRUE;
}
