/*
 * Implements blits and pattern fills. PatBlt, BitBlt, StretchBlt and MaskBlt go through Blit,
 * which resolves the contexts and mask, adds the context origins, and builds a TAxis for each
 * direction. RunBlit clips the destination area, picks each pixel's raster operation from the
 * mask, and builds the brush pattern if any operation uses it. It then chooses a sampler: none,
 * halftone averaging, a whole-row copy, or nearest pixel through TSourceTranslator. Every path
 * except the row copy ends in Combine, which applies ApplyRop3 pixel by pixel.
 */
#include "platform/win/gdi/Raster.h"

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace detail {

namespace {

// Bits 16 to 23 hold the truth table; for example, SRCCOPY 0x00CC0020 gives 0xCC.
uint8_t RopCode(DWORD rop)
{
    return uint8_t(rop >> 16);
}
// The source matters when some pair of table bits differing only in s differs. Shifting by 2 lines
// up each s=1 bit with its s=0 partner, and 0x33 keeps the s=0 positions.
bool UsesSource(DWORD rop)
{
    return ((RopCode(rop) >> 2) ^ RopCode(rop)) & 0x33;
}
// Does the same for p: a shift by 4 pairs p=1 bits with p=0 bits, and 0x0F keeps the p=0 half.
bool UsesPattern(DWORD rop)
{
    return ((RopCode(rop) >> 4) ^ RopCode(rop)) & 0x0F;
}

// Turns source pixel values into destination pixel values (and colours, for
// averaging), with the monochrome rules of both contexts.
class TSourceTranslator {
public:
    // Monochrome to colour maps 0 to the destination's text colour and 1 to its background colour.
    // Equal formats pass values through unchanged. An indexed source gets a full lookup table.
    // Anything else converts on demand.
    TSourceTranslator(const TDeviceContext& source, const TDeviceContext& dest)
        : FSource(*source.surface), FDest(*dest.surface), FSourceBk(source.state.bkColor)
    {
        if (FSource.Monochrome() && !FDest.Monochrome()) {
            FMonoColours = {dest.state.textColor, dest.state.bkColor};
            FTable = {FDest.ValueOf(dest.state.textColor), FDest.ValueOf(dest.state.bkColor)};
        } else if (FSource.Format() == FDest.Format()) {
            FIdentity = true;
        } else if (FSource.Format().Indexed()) {
            // One entry per possible source value, so ValueMask + 1 entries.
            for (uint32_t value = 0; value <= FSource.ValueMask(); ++value)
                FTable.push_back(Convert(value));
        }
    }

    bool Identity() const { return FIdentity; }

    uint32_t operator()(uint32_t value)
    {
        if (FIdentity)
            return value;
        if (!FTable.empty())
            return FTable[value];
        // A one-value cache, so a run of equal source pixels is converted only once.
        if (value != FLastValue) {
            FLastValue = value;
            FLastResult = Convert(value);
        }
        return FLastResult;
    }

    COLORREF Color(uint32_t value) const
    {
        return FMonoColours.empty() ? FSource.ColorOf(value) : FMonoColours[value & 1];
    }

private:
    uint32_t Convert(uint32_t value) const
    {
        const COLORREF color = FSource.ColorOf(value);
        // Colour to monochrome: a pixel equal to the source context's background colour becomes 1,
        // and everything else becomes 0.
        if (FDest.Monochrome())
            return color == (FSourceBk & 0xFFFFFF) ? 1 : 0;
        return FDest.ValueOf(color);
    }

    const TSurface& FSource;
    const TSurface& FDest;
    COLORREF FSourceBk;
    bool FIdentity = false;
    std::vector<uint32_t> FTable;
    std::vector<COLORREF> FMonoColours;
    uint32_t FLastValue = 0xFFFFFFFFu;
    uint32_t FLastResult = 0;
};

// One axis of a blit: destination positions to source positions.
class TAxis {
public:
    // A negative length is made positive and the start moved to the far end. For example, dest 10
    // with length -4 becomes dest 7 with length 4, covering 7 to 10. Each negative side toggles
    // the mirror flag, so two negative sides cancel.
    TAxis(int32_t dest, int32_t destLength, int32_t source, int32_t sourceLength)
    {
        // A negative size runs leftwards (upwards) from the given pixel.
        if (destLength < 0) {
            dest += destLength + 1;
            destLength = -destLength;
            FMirror = !FMirror;
        }
        if (sourceLength < 0) {
            source += sourceLength + 1;
            sourceLength = -sourceLength;
            FMirror = !FMirror;
        }
        FDest = dest;
        FDestLength = destLength;
        FSource = source;
        FSourceLength = sourceLength;
    }

    int32_t DestStart() const { return FDest; }
    int32_t DestEnd() const { return FDest + FDestLength; }
    bool Unscaled() const { return FDestLength == FSourceLength && !FMirror; }
    bool Empty() const { return FDestLength == 0 || FSourceLength == 0; }
    int32_t SourceStart() const { return FSource; }

    // The source pixel nearest the centre of a destination pixel.
    int32_t Map(int32_t dest) const
    {
        const int64_t offset = dest - FDest;
        int64_t mapped = (2 * offset + 1) * FSourceLength / (2 * int64_t(FDestLength));
        if (FMirror)
            mapped = FSourceLength - 1 - mapped;
        return FSource + int32_t(mapped);
    }

    // The source pixels a destination pixel covers, [first, last).
    std::pair<int32_t, int32_t> Cover(int32_t dest) const
    {
        const int64_t offset = dest - FDest;
        int64_t low = offset * FSourceLength / FDestLength;
        int64_t high = std::max(low + 1, ((offset + 1) * FSourceLength + FDestLength - 1) / FDestLength);
        if (FMirror) {
            const int64_t flippedLow = FSourceLength - high;
            high = FSourceLength - low;
            low = flippedLow;
        }
        return {FSource + int32_t(low), FSource + int32_t(high)};
    }

private:
    int32_t FDest = 0;
    int32_t FDestLength = 0;
    int32_t FSource = 0;
    int32_t FSourceLength = 0;
    bool FMirror = false;
};

// Raising high to low keeps std::clamp's precondition when a surface dimension is 0 and high would
// be -1.
int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return std::clamp(value, low, std::max(low, high));
}

// Reads pattern, sample and destination at each pixel, then applies that pixel's operation. The
// result is masked to the surface's value bits because ApplyRop3 can set bits above them through
// negation.
template <typename Sample, typename RopAt>
void Combine(TSurface& surface, RECT area, const TPattern& pattern, Sample sample, RopAt ropAt)
{
    const uint32_t mask = surface.ValueMask();
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x) {
            const uint32_t p = pattern.At(x, y);
            const uint32_t result = ApplyRop3(ropAt(x, y), p, sample(x, y), surface.Value(x, y));
            surface.SetValue(x, y, result & mask);
        }
}

// Copies whole bytes of rows when nothing needs translating.
bool CopyRows(TSurface& dest, RECT area, const TSurface& source, POINT sourceStart)
{
    const int32_t bits = dest.BitsPerPixel();
    if (bits < 8)
        return false;
    const size_t bytesPerPixel = size_t(bits / 8);
    const size_t count = size_t(area.right - area.left) * bytesPerPixel;
    for (int32_t y = area.top; y < area.bottom; ++y)
        std::memmove(dest.Row(y) + size_t(area.left) * bytesPerPixel,
                     source.Row(sourceStart.y + y - area.top) + size_t(sourceStart.x) * bytesPerPixel, count);
    return true;
}

// source stays null when no raster operation in use reads it. mask is set only by MaskBlt.
struct TBlit {
    TDeviceContext* dest = nullptr;
    TDeviceContext* source = nullptr;
    TAxis horizontal{0, 0, 0, 0};
    TAxis vertical{0, 0, 0, 0};
    TSurface* mask = nullptr;
    POINT maskStart;
    DWORD rop = 0;
};

// The destination area, narrowed to what the source can give when unscaled.
RECT BlitArea(const TBlit& blit)
{
    RECT area = Intersection(RECT{blit.horizontal.DestStart(), blit.vertical.DestStart(), blit.horizontal.DestEnd(),
                                  blit.vertical.DestEnd()},
                             blit.dest->state.clip);
    if (blit.source && blit.horizontal.Unscaled() && blit.vertical.Unscaled()) {
        const TSurface& source = *blit.source->surface;
        const int32_t dx = blit.horizontal.DestStart() - blit.horizontal.SourceStart();
        const int32_t dy = blit.vertical.DestStart() - blit.vertical.SourceStart();
        area = Intersection(area, RECT{dx, dy, dx + source.Width(), dy + source.Height()});
    }
    return area;
}

void RunBlit(const TBlit& blit)
{
    TSurface& surface = *blit.dest->surface;
    const RECT area = BlitArea(blit);
    if (Empty(area))
        return;
    // fore keeps the low 24 bits. back brings the byte that MakeROP4 stored in bits 24 to 31 down
    // to bits 16 to 23, and is used only where the mask is 0.
    const DWORD fore = blit.rop & 0x00FFFFFFu;
    const DWORD back = (blit.rop >> 8) & 0x00FF0000u;
    const bool masked = blit.mask != nullptr;
    auto ropAt = [&](int32_t x, int32_t y) -> DWORD {
        if (!masked)
            return fore;
        const int32_t mx = blit.maskStart.x + x - blit.horizontal.DestStart();
        const int32_t my = blit.maskStart.y + y - blit.vertical.DestStart();
        // Mask pixels outside the mask bitmap count as 0 and take back.
        return blit.mask->Contains(mx, my) && blit.mask->Value(mx, my) ? fore : back;
    };
    const bool needsPattern = UsesPattern(fore) || (masked && UsesPattern(back));
    const TPattern pattern = needsPattern ? BrushPattern(*blit.dest, blit.dest->state.brush) : TPattern(0);
    if (!blit.source) {
        Combine(
            surface, area, pattern, [](int32_t, int32_t) { return 0u; }, ropAt);
        return;
    }
    const TSurface& source = *blit.source->surface;
    TSourceTranslator translate(*blit.source, *blit.dest);
    // Averaging applies only when an axis is scaled; same-size blits skip it even under HALFTONE.
    if (blit.dest->state.stretchMode == HALFTONE && !(blit.horizontal.Unscaled() && blit.vertical.Unscaled())) {
        auto average = [&](int32_t x, int32_t y) {
            auto [left, right] = blit.horizontal.Cover(x);
            auto [top, bottom] = blit.vertical.Cover(y);
            uint32_t r = 0, g = 0, b = 0, count = 0;
            for (int32_t sy = Clamp(top, 0, source.Height() - 1); sy < Clamp(bottom, 1, source.Height()); ++sy)
                for (int32_t sx = Clamp(left, 0, source.Width() - 1); sx < Clamp(right, 1, source.Width()); ++sx) {
                    const COLORREF color = translate.Color(source.Value(sx, sy));
                    r += GetRValue(color);
                    g += GetGValue(color);
                    b += GetBValue(color);
                    ++count;
                }
            // The clamped range can be empty, and a count of at least 1 avoids dividing by zero.
            count = std::max(count, 1u);
            return surface.ValueOf(RGB(BYTE(r / count), BYTE(g / count), BYTE(b / count)));
        };
        Combine(surface, area, pattern, average, ropAt);
        return;
    }
    // A straight byte copy is correct only for unmasked SRCCOPY with identical formats and no
    // scaling or mirroring. CopyRows can still decline for formats under 8 bits.
    if (!masked && fore == SRCCOPY && translate.Identity() && blit.horizontal.Unscaled() && blit.vertical.Unscaled() &&
        CopyRows(surface, area, source, POINT{blit.horizontal.Map(area.left), blit.vertical.Map(area.top)}))
        return;
    auto nearest = [&](int32_t x, int32_t y) {
        const int32_t sx = Clamp(blit.horizontal.Map(x), 0, source.Width() - 1);
        const int32_t sy = Clamp(blit.vertical.Map(y), 0, source.Height() - 1);
        return translate(source.Value(sx, sy));
    };
    Combine(surface, area, pattern, nearest, ropAt);
}

// A position and a size (which may be negative, to mirror).
struct TBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The source context is looked up only when fore, or back under a mask, reads it, so a source of 0
// is accepted otherwise. The mask must be a 1-bit bitmap. A zero-sized axis draws nothing but
// still returns TRUE.
BOOL Blit(HDC dest, TBox destBox, HDC source, TBox sourceBox, HBITMAP mask, POINT maskStart, DWORD rop)
{
    TBlit blit;
    blit.dest = FindDC(dest);
    blit.rop = rop;
    if (!blit.dest)
        return FALSE;
    const bool sourceNeeded = UsesSource(rop & 0x00FFFFFFu) || (mask && UsesSource((rop >> 8) & 0x00FF0000u));
    if (sourceNeeded) {
        blit.source = FindDC(source);
        if (!blit.source)
            return FALSE;
        sourceBox.x += blit.source->origin.x;
        sourceBox.y += blit.source->origin.y;
    }
    if (mask) {
        TBitmapObject* maskObject = FindBitmap(mask);
        if (!maskObject || maskObject->surface->BitsPerPixel() != 1)
            return FALSE;
        blit.mask = maskObject->surface.get();
        blit.maskStart = maskStart;
    }
    const POINT origin = blit.dest->origin;
    blit.horizontal = TAxis(destBox.x + origin.x, destBox.width, sourceBox.x, sourceBox.width);
    blit.vertical = TAxis(destBox.y + origin.y, destBox.height, sourceBox.y, sourceBox.height);
    if (blit.horizontal.Empty() || blit.vertical.Empty())
        return TRUE;
    RunBlit(blit);
    return TRUE;
}

} // namespace

// Common codes are answered directly. Otherwise the result ORs one term per set table bit, working
// bitwise across all 32 bits at once. For example, 0xCC sets bits 2, 3, 6 and 7, the terms with
// s=1, which together reduce to s.
uint32_t ApplyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d)
{
    const uint8_t code = RopCode(rop);
    switch (code) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x55: return ~d;
    case 0x33: return ~s;
    case 0x5A: return p ^ d;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    default: break;
    }
    uint32_t result = 0;
    for (int minterm = 0; minterm < 8; ++minterm)
        if (code & (1 << minterm))
            result |= ((minterm & 4) ? p : ~p) & ((minterm & 2) ? s : ~s) & ((minterm & 1) ? d : ~d);
    return result;
}

// A missing or null brush gives an empty TPattern, and a solid brush gives one value. Otherwise
// the brush's 8x8 tile is converted to the surface's values, with a monochrome tile on a colour
// surface using background colour for 1 and text colour for 0. The tile is anchored at the context
// origin plus the brush origin.
TPattern BrushPattern(const TDeviceContext& context, HBRUSH brush)
{
    const TBrushObject* object = FindBrush(brush);
    const TSurface& surface = *context.surface;
    if (!object || object->log.lbStyle == BS_NULL)
        return TPattern();
    if (object->log.lbStyle == BS_SOLID)
        return TPattern(surface.ValueOf(object->log.lbColor & 0xFFFFFF));
    const TSurface& tile = *object->pattern;
    std::array<uint32_t, 64> cells;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const uint32_t value = tile.Value(x, y);
            COLORREF color = tile.ColorOf(value);
            if (tile.Monochrome() && !surface.Monochrome())
                color = value ? context.state.bkColor : context.state.textColor;
            cells[size_t(y * 8 + x)] = surface.ValueOf(color);
        }
    const POINT origin{context.origin.x + context.state.brushOrigin.x, context.origin.y + context.state.brushOrigin.y};
    return TPattern(cells, origin);
}

// Moves a logical rectangle to device coordinates by the context origin, then clips it.
RECT DeviceRect(const TDeviceContext& context, RECT logical)
{
    OffsetRect(&logical, context.origin.x, context.origin.y);
    return Intersection(logical, context.state.clip);
}

// For a solid PATCOPY on 32-bit surfaces, one row is filled and copied to the rest; other cases go
// through Combine with no source.
void FillArea(TSurface& surface, RECT area, const TPattern& pattern, DWORD rop)
{
    if (Empty(area))
        return;
    if (rop == PATCOPY && pattern.Solid() && surface.BitsPerPixel() == 32) {
        // One row filled, the others copied from it: memcpy runs at memory speed.
        const uint32_t* first = surface.PixelRow(area.top) + area.left;
        std::fill(surface.PixelRow(area.top) + area.left, surface.PixelRow(area.top) + area.right, pattern.At(0, 0));
        const size_t bytes = size_t(area.right - area.left) * sizeof(uint32_t);
        for (int32_t y = area.top + 1; y < area.bottom; ++y)
            std::memcpy(surface.PixelRow(y) + area.left, first, bytes);
        return;
    }
    Combine(
        surface, area, pattern, [](int32_t, int32_t) { return 0u; }, [rop](int32_t, int32_t) { return rop; });
}

} // namespace detail

using namespace detail;

// Operations that read a source are refused. A null brush under a pattern operation yields no
// pattern, so nothing is drawn but the call still succeeds. Operations without a pattern get
// TPattern(0).
BOOL PatBlt(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, DWORD rop)
{
    TDeviceContext* context = FindDC(dc);
    if (!context || UsesSource(rop))
        return FALSE;
    // Normalizing turns a negative width or height into an ordinary rectangle before clipping.
    const RECT area = DeviceRect(*context, Normalized(RECT{x, y, x + width, y + height}));
    const TPattern pattern = UsesPattern(rop) ? BrushPattern(*context, context->state.brush) : TPattern(0);
    if (!pattern.None())
        FillArea(*context->surface, area, pattern, rop);
    return TRUE;
}

BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX, int32_t sourceY,
            DWORD rop)
{
    return Blit(dest, TBox{x, y, width, height}, source, TBox{sourceX, sourceY, width, height}, 0, POINT{}, rop);
}

BOOL StretchBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
                int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, DWORD rop)
{
    return Blit(dest, TBox{x, y, width, height}, source, TBox{sourceX, sourceY, sourceWidth, sourceHeight}, 0, POINT{},
                rop);
}

// Without a mask only the foreground operation is kept, so the call behaves as BitBlt.
BOOL MaskBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
             int32_t sourceY, HBITMAP mask, int32_t maskX, int32_t maskY, DWORD rop4)
{
    if (!mask)
        return Blit(dest, TBox{x, y, width, height}, source, TBox{sourceX, sourceY, width, height}, 0, POINT{},
                    rop4 & 0x00FFFFFFu);
    return Blit(dest, TBox{x, y, width, height}, source, TBox{sourceX, sourceY, width, height}, mask,
                POINT{maskX, maskY}, rop4);
}
