/*
 * Realizes any LOGFONTA as the fixed-advance block font that TestFont.h describes. The constructor
 * fixes the metrics, style and line positions once, and MakeGlyph gives each character its glyph
 * from those values.
 */
#include "platform/win/gdi/TestFont.h"

#include <cstdlib>

namespace detail {

namespace {

class TTestFont : public TRealizedFont {
public:
    explicit TTestFont(const LOGFONTA& font)
    {
        // A negative height, a character height, counts by its size as well; 0 falls back to 16.
        const int32_t height = font.lfHeight ? std::abs(font.lfHeight) : 16;
        FAdvance = std::max(1, height / 2);
        FMetrics.tmHeight = height;
        FMetrics.tmDescent = height / 4;
        FMetrics.tmAscent = height - FMetrics.tmDescent;
        FMetrics.tmAveCharWidth = FAdvance;
        FMetrics.tmMaxCharWidth = FAdvance;
        SetStyle(font, font.lfWeight ? font.lfWeight : 400, font.lfItalic != 0);
        FUnderline = TFontLine{0, 1};
        // The negative offset puts the strikeout above the baseline: h = 16 gives ascent 12 and an
        // offset of -6.
        FStrikeout = TFontLine{-FMetrics.tmAscent / 2, 1};
    }

protected:
    TGlyph MakeGlyph(uint8_t character) override
    {
        TGlyph glyph;
        glyph.advance = FAdvance;
        if (character <= ' ')
            return glyph;
        glyph.width = FAdvance - 1;
        glyph.height = FMetrics.tmAscent - 1;
        // A top equal to the height puts the last row on the row just above the baseline.
        glyph.top = glyph.height;
        glyph.ink.assign(size_t(glyph.width * glyph.height), 1);
        return glyph;
    }

private:
    int32_t FAdvance = 1;
};

} // namespace

std::shared_ptr<TRealizedFont> MakeTestFont(const LOGFONTA& font)
{
    return std::make_shared<TTestFont>(font);
}

} // namespace detail
