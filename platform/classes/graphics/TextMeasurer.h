// Measuring text outside a paint: a memory context compatible with the
// screen, with a font selected for as long as the measurer lives. Every
// measure taken away from a control's own canvas goes through it.
#pragma once

#include "platform/win/gdi/GdiTypes.h"

#include <string>

namespace detail {

class TTextMeasurer {
public:
    explicit TTextMeasurer(HFONT Font);
    ~TTextMeasurer();
    TTextMeasurer(const TTextMeasurer&) = delete;
    TTextMeasurer& operator=(const TTextMeasurer&) = delete;

    // The advance of the first Length bytes of Text (GetTextExtentPoint32A).
    int32_t TextWidth(const char* Text, int32_t Length) const;
    int32_t TextWidth(const std::string& Text) const;
    // The advance and cell height of Text, as TCanvas::TextExtent gives them.
    SIZE TextExtent(const std::string& Text) const;
    // The size DrawTextA gives Text with Format, lines broken within Width
    // when Format has DT_WORDBREAK.
    SIZE DrawnSize(const std::string& Text, UINT Format, int32_t Width) const;
    // The width DrawTextA gives Text on one line, an "&" marking a hot key
    // taking no room.
    int32_t LineWidth(const std::string& Text) const;
    // The font's cell height (tmHeight).
    int32_t TextHeight() const;
    TEXTMETRICA Metrics() const;

private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace detail
