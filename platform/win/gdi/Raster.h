// Raster operations: pattern fills and blits with the ternary raster codes,
// stretching, and masked blits with quaternary codes.
//
// Every operation works on the destination's stored pixel values: the source
// and the brush are first turned into the destination's format. A monochrome
// source (or pattern) gives the destination's text colour for 0 bits and its
// background colour for 1 bits; a colour source drawn into a monochrome
// destination gives 1 where it has the source's background colour, else 0.
#pragma once

#include "platform/win/gdi/DeviceContext.h"

#include <array>

BOOL PatBlt(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, DWORD rop);
BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX, int32_t sourceY,
            DWORD rop);
// Nearest pixel for BLACKONWHITE, WHITEONBLACK and COLORONCOLOR; HALFTONE
// averages the source pixels each destination pixel covers. Negative sizes
// mirror.
BOOL StretchBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
                int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, DWORD rop);
// `mask` is a monochrome bitmap: the foreground code of rop4 applies where it
// is 1, the background code where it is 0. Without a mask it is a BitBlt with
// the foreground code.
BOOL MaskBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
             int32_t sourceY, HBITMAP mask, int32_t maskX, int32_t maskY, DWORD rop4);

namespace detail {

// A brush made ready for one destination: nothing (a null brush), one
// value, or an 8 x 8 tile aligned to the brush origin.
class TPattern {
public:
    TPattern() : FNone(true) {}
    explicit TPattern(uint32_t value) { FCells.fill(value); }
    TPattern(const std::array<uint32_t, 64>& cells, POINT origin) : FSolid(false), FCells(cells), FOrigin(origin) {}

    bool None() const { return FNone; }
    bool Solid() const { return FSolid; }
    uint32_t At(int32_t x, int32_t y) const
    {
        return FSolid ? FCells[0] : FCells[size_t(((y - FOrigin.y) & 7) * 8 + ((x - FOrigin.x) & 7))];
    }

private:
    bool FNone = false;
    bool FSolid = true;
    std::array<uint32_t, 64> FCells{};
    POINT FOrigin{};
};

// The context's brush for its surface.
TPattern BrushPattern(const TDeviceContext& context, HBRUSH brush);
// Logical rectangle -> surface rectangle within the drawable part.
RECT DeviceRect(const TDeviceContext& context, RECT logical);
// Fills a surface rectangle (already clipped) with a pattern-and-destination code.
void FillArea(TSurface& surface, RECT area, const TPattern& pattern, DWORD rop);
uint32_t ApplyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);

} // namespace detail
