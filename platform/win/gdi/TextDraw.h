// Text with the device context's font: metrics, extents and drawing, one
// line at a time (DrawText.h lays out whole texts). Text is Windows-1252.
#pragma once

#include "platform/win/gdi/GdiTypes.h"

#include <string_view>

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int32_t count, SIZE* size);
// The top-left of the text's cell at (x, y); the background box is filled in
// OPAQUE mode.
BOOL TextOutA(HDC dc, int32_t x, int32_t y, const char* text, int32_t count);
// ETO_OPAQUE fills `rect` with the background colour, ETO_CLIPPED keeps the
// text inside it; `dx` (may be null) gives each character's advance.
BOOL ExtTextOutA(HDC dc, int32_t x, int32_t y, UINT options, const RECT* rect, const char* text, UINT count,
                 const int32_t* dx);

namespace detail {

struct TDeviceContext;

// Draws one line of text with its cell's top-left at (x, y), limited to
// `clip` (logical, may be null); the background box only when `background`.
void DrawTextLine(TDeviceContext& context, int32_t x, int32_t y, std::string_view text, const RECT* clip,
                  const int32_t* dx, bool background);
// A line of the font's underline thickness under [x, x + width) of a line
// whose cell top is y (the "&" prefix mark).
void DrawUnderline(TDeviceContext& context, int32_t x, int32_t y, int32_t width, const RECT* clip);

} // namespace detail
