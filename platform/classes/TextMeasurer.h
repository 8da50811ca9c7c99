// Measuring text outside a paint: a memory context compatible with the
// screen, with a font selected for as long as the measurer lives.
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
