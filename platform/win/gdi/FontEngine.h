// Realized fonts: a logical font made ready to measure and draw, with Windows'
// text metrics and one-bit glyphs (Windows 95 drew text without smoothing).
// Fonts and their glyphs are cached for the life of the program.
#pragma once

#include "platform/win/gdi/GdiTypes.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace detail {

struct TGlyph {
    int32_t advance = 0;
    // The ink box relative to the pen on the baseline: left, and rows above it.
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> ink; // width * height, 1 where inked

    bool Inked(int32_t x, int32_t y) const { return ink[size_t(y * width + x)] != 0; }
};

// A horizontal line of the font (underline, strikeout): its top in rows below
// the baseline (negative: above) and its thickness.
struct TFontLine {
    int32_t offset = 0;
    int32_t thickness = 1;
};

class TRealizedFont {
public:
    virtual ~TRealizedFont() = default;

    const TEXTMETRICA& Metrics() const { return FMetrics; }
    const TFontLine& Underline() const { return FUnderline; }
    const TFontLine& Strikeout() const { return FStrikeout; }
    bool Underlined() const { return FMetrics.tmUnderlined != 0; }
    bool StruckOut() const { return FMetrics.tmStruckOut != 0; }

    // The glyph of a Windows-1252 character.
    const TGlyph& Glyph(uint8_t character);
    int32_t TextWidth(std::string_view text);

protected:
    virtual TGlyph MakeGlyph(uint8_t character) = 0;
    // The metrics every font takes the same way: weight, italic, underline,
    // strikeout, the character range and the aspect.
    void SetStyle(const LOGFONTA& font, LONG weight, bool italic);

    TEXTMETRICA FMetrics;
    TFontLine FUnderline;
    TFontLine FStrikeout;

private:
    std::array<std::optional<TGlyph>, 256> FGlyphs;
};

// Fonts are realized at most this many pixels tall: no screen shows a
// taller glyph whole, and making one would take seconds and its size in
// memory.
constexpr LONG TallestFont = 1024;
// The realized font of a logical font (the same object for equal fonts); a
// taller one is realized at the tallest height.
std::shared_ptr<TRealizedFont> RealizeFont(const LOGFONTA& font);
// The realized font of a font object (the system font for an unknown handle).
TRealizedFont& RealizedFontOf(HFONT font);

} // namespace detail
