/*
 * RealizeFont clamps the height and looks the logical font up in a process-wide cache, keyed by
 * the fields that change a realization. On a miss it chooses a face and builds a FreeType font,
 * falling back to the test font when the test face is chosen or FreeType fails. Cached fonts are
 * never evicted. Each font builds its glyphs lazily, one per character, into its own 256-slot
 * table.
 */
#include "platform/win/gdi/FontEngine.h"

#include "platform/win/gdi/FontFaces.h"
#include "platform/win/gdi/FreeTypeFont.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/TestFont.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace detail {

namespace {

// Everything of a logical font that changes its realization.
using TFontKey = std::tuple<std::string, LONG, LONG, LONG, BYTE, BYTE, BYTE>;

TFontKey KeyOf(const LOGFONTA& font)
{
    // The face name is read only up to LF_FACESIZE, so an unterminated name still makes a key.
    // Charset, quality and pitch are left out, so fonts that differ only in them share one
    // realization.
    return TFontKey{std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)),
                    font.lfHeight,
                    font.lfWidth,
                    font.lfWeight,
                    font.lfItalic,
                    font.lfUnderline,
                    font.lfStrikeOut};
}

std::map<TFontKey, std::shared_ptr<TRealizedFont>>& Cache()
{
    static std::map<TFontKey, std::shared_ptr<TRealizedFont>> cache;
    return cache;
}

} // namespace

const TGlyph& TRealizedFont::Glyph(uint8_t character)
{
    // The reference lets MakeGlyph's result be stored in place; later calls return that same
    // stored glyph.
    std::optional<TGlyph>& slot = FGlyphs[character];
    if (!slot)
        slot = MakeGlyph(character);
    return *slot;
}

void TRealizedFont::SetStyle(const LOGFONTA& font, LONG weight, bool italic)
{
    FMetrics.tmWeight = weight;
    FMetrics.tmItalic = italic ? 1 : 0;
    FMetrics.tmUnderlined = font.lfUnderline ? 1 : 0;
    FMetrics.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    // Every font reports the same character range, 30 to 255, whichever face drew it.
    FMetrics.tmFirstChar = 30;
    FMetrics.tmLastChar = 255;
    FMetrics.tmDefaultChar = 31;
    FMetrics.tmBreakChar = 32;
    FMetrics.tmDigitizedAspectX = 96;
    FMetrics.tmDigitizedAspectY = 96;
}

int32_t TRealizedFont::TextWidth(std::string_view text)
{
    int32_t width = 0;
    for (char c : text)
        width += Glyph(uint8_t(c)).advance;
    return width;
}

std::shared_ptr<TRealizedFont> RealizeFont(const LOGFONTA& asked)
{
    LOGFONTA font = asked;
    // The key is made after clamping, so lfHeight -5000 and -1024 share one cache entry.
    font.lfHeight = std::clamp<LONG>(font.lfHeight, -TallestFont, TallestFont);
    std::shared_ptr<TRealizedFont>& slot = Cache()[KeyOf(font)];
    if (!slot) {
        const TFaceChoice face = ChooseFace(font);
        if (!face.testFont)
            slot = MakeFreeTypeFont(face, font);
        // Also reached when FreeType could not open or measure the chosen file.
        if (!slot)
            slot = MakeTestFont(font);
    }
    return slot;
}

TRealizedFont& RealizedFontOf(HFONT font)
{
    const TFontObject* object = FindFont(font);
    // An unknown handle falls back to the stock system font, which the object table creates at
    // start. The returned reference stays valid because the cache keeps the font alive.
    if (!object)
        object = FindFont(GetStockObject(SYSTEM_FONT));
    return *RealizeFont(object->log);
}

} // namespace detail
