/*
 * Wraps a memory device context that has a font selected and answers text widths, extents, wrapped
 * sizes and metrics through GDI calls on it. The constructor keeps the object the font displaced,
 * and the destructor selects it back before deleting the context.
 */
#include "platform/classes/graphics/TextMeasurer.h"

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/TextDraw.h"

namespace detail {

TTextMeasurer::TTextMeasurer(HFONT Font) : dc_(CreateCompatibleDC(0)), old_(SelectObject(dc_, Font))
{
}

TTextMeasurer::~TTextMeasurer()
{
    SelectObject(dc_, old_);
    DeleteDC(dc_);
}

int32_t TTextMeasurer::TextWidth(const char* Text, int32_t Length) const
{
    SIZE Size{};
    GetTextExtentPoint32A(dc_, Text, Length, &Size);
    return Size.cx;
}

int32_t TTextMeasurer::TextWidth(const std::string& Text) const
{
    return TextWidth(Text.data(), int32_t(Text.size()));
}

SIZE TTextMeasurer::TextExtent(const std::string& Text) const
{
    SIZE Size{};
    GetTextExtentPoint32A(dc_, Text.data(), int32_t(Text.size()), &Size);
    return Size;
}

SIZE TTextMeasurer::DrawnSize(const std::string& Text, UINT Format, int32_t Width) const
{
    RECT R{0, 0, Width, 0};
    // DT_CALCRECT makes DrawTextA only measure, widening or lowering R instead of drawing; a
    // length of -1 reads Text up to its first NUL.
    DrawTextA(dc_, Text.c_str(), -1, &R, Format | DT_CALCRECT);
    return SIZE{R.right, R.bottom};
}

int32_t TTextMeasurer::LineWidth(const std::string& Text) const
{
    // A starting width of 0 with DT_SINGLELINE lets the line itself set the width.
    return DrawnSize(Text, DT_SINGLELINE, 0).cx;
}

int32_t TTextMeasurer::TextHeight() const
{
    return Metrics().tmHeight;
}

TEXTMETRICA TTextMeasurer::Metrics() const
{
    TEXTMETRICA Metrics{};
    GetTextMetricsA(dc_, &Metrics);
    return Metrics;
}

} // namespace detail
