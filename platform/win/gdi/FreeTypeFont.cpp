#include "platform/win/gdi/FreeTypeFont.h"

#include "platform/rtl/Charset.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

namespace detail {

namespace {

struct TLibrary {
    FT_Library handle = nullptr;
    TLibrary() { FT_Init_FreeType(&handle); }
    ~TLibrary() { FT_Done_FreeType(handle); }
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;
};

// Every font holds the library, so it outlives all faces whatever the order
// of destruction at exit.
std::shared_ptr<TLibrary> Library()
{
    static const auto library = std::make_shared<TLibrary>();
    return library;
}

constexpr FT_Int32 LoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

// One opened font file, shared by every size realized from it: each face
// maps its whole file and keeps its tables, so a face per size would hold
// the same file many times over.
class TFace {
public:
    TFace(std::shared_ptr<TLibrary> library, FT_Face face) : FLibrary(std::move(library)), FHandle(face) {}
    ~TFace() { FT_Done_Face(FHandle); }
    TFace(const TFace&) = delete;
    TFace& operator=(const TFace&) = delete;

    FT_Face Handle() const { return FHandle; }

private:
    std::shared_ptr<TLibrary> FLibrary;
    FT_Face FHandle;
};

// The open face of a file, opened when no realized font holds it. Nothing
// when FreeType can't open the file.
std::shared_ptr<TFace> OpenFace(const std::string& file)
{
    static std::map<std::string, std::weak_ptr<TFace>> faces;
    std::weak_ptr<TFace>& slot = faces[file];
    if (std::shared_ptr<TFace> face = slot.lock())
        return face;
    std::shared_ptr<TLibrary> library = Library();
    FT_Face handle = nullptr;
    if (!library->handle || FT_New_Face(library->handle, file.c_str(), 0, &handle) != 0)
        return nullptr;
    auto face = std::make_shared<TFace>(std::move(library), handle);
    slot = face;
    return face;
}

// A size of a shared face; it makes its size the face's active one before
// each use.
class TFreeTypeFont : public TRealizedFont {
public:
    TFreeTypeFont(std::shared_ptr<TFace> face, FT_Size size) : FFace(std::move(face)), FSize(size) {}
    ~TFreeTypeFont() override { FT_Done_Size(FSize); }
    TFreeTypeFont(const TFreeTypeFont&) = delete;
    TFreeTypeFont& operator=(const TFreeTypeFont&) = delete;

    bool Measure(const TFaceChoice& choice, const LOGFONTA& font);

protected:
    TGlyph MakeGlyph(uint8_t character) override;

private:
    int32_t Scaled(double units) const { return int32_t(std::lround(units * FScale)); }
    FT_Face ActiveFace() const;

    std::shared_ptr<TFace> FFace;
    FT_Size FSize;
    double FScale = 0; // pixels per font unit
};

FT_Face TFreeTypeFont::ActiveFace() const
{
    FT_Activate_Size(FSize);
    return FFace->Handle();
}

bool TFreeTypeFont::Measure(const TFaceChoice& choice, const LOGFONTA& font)
{
    const FT_Face face = ActiveFace();
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    if (!os2 || !hhea || !post)
        return false;
    const double units = face->units_per_EM;
    const double winHeight = double(os2->usWinAscent) + os2->usWinDescent;
    const LONG height = font.lfHeight ? font.lfHeight : 16;
    const double em = height < 0 ? -double(height) : height * units / winHeight;
    // 26.6 fixed point, as FreeType takes sizes.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72) != 0)
        return false;
    FScale = em / units;
    FMetrics.tmAscent = int32_t(std::ceil(os2->usWinAscent * FScale - 1e-6));
    FMetrics.tmDescent = int32_t(std::ceil(os2->usWinDescent * FScale - 1e-6));
    FMetrics.tmHeight = FMetrics.tmAscent + FMetrics.tmDescent;
    FMetrics.tmInternalLeading = FMetrics.tmHeight - int32_t(std::lround(em));
    const double gap = hhea->Line_Gap - (winHeight - (hhea->Ascender - hhea->Descender));
    FMetrics.tmExternalLeading = std::max(0, Scaled(gap));
    FMetrics.tmAveCharWidth = Scaled(os2->xAvgCharWidth);
    FMetrics.tmMaxCharWidth = Scaled(hhea->advance_Width_Max);
    SetStyle(font, choice.bold ? 700 : 400, choice.italic);
    // Variable pitch is the bit set; TrueType and vector outlines.
    const bool fixedPitch = FT_IS_FIXED_WIDTH(face);
    FMetrics.tmPitchAndFamily = BYTE((fixedPitch ? 0 : 1) | 2 | 4);
    FUnderline = TFontLine{-Scaled(post->underlinePosition), std::max(1, Scaled(post->underlineThickness))};
    FStrikeout = TFontLine{-Scaled(os2->yStrikeoutPosition), std::max(1, Scaled(os2->yStrikeoutSize))};
    return true;
}

TGlyph TFreeTypeFont::MakeGlyph(uint8_t character)
{
    const FT_Face face = ActiveFace();
    TGlyph glyph;
    if (FT_Load_Char(face, CodePointOf(character), LoadFlags) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    glyph.advance = int32_t((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int32_t(bitmap.width);
    glyph.height = int32_t(bitmap.rows);
    glyph.ink.resize(size_t(glyph.width) * size_t(glyph.height));
    for (int32_t y = 0; y < glyph.height; ++y) {
        const uint8_t* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        for (int32_t x = 0; x < glyph.width; ++x)
            glyph.ink[size_t(y * glyph.width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return glyph;
}

} // namespace

std::shared_ptr<TRealizedFont> MakeFreeTypeFont(const TFaceChoice& face, const LOGFONTA& font)
{
    std::shared_ptr<TFace> shared = OpenFace(face.file);
    FT_Size size = nullptr;
    if (!shared || FT_New_Size(shared->Handle(), &size) != 0)
        return nullptr;
    auto realized = std::make_shared<TFreeTypeFont>(std::move(shared), size);
    if (!realized->Measure(face, font))
        return nullptr;
    return realized;
}

} // namespace detail
