// Device-independent bitmaps: rows padded to DWORDs, bottom-up unless the
// height is negative, 1/4/8 bits through a colour table (RLE8/RLE4 packed
// or not), 16 bits 5-5-5 (or 5-6-5 by bit fields), 24 and 32 bits.
#pragma once

#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/gdi/Surface.h"

#include <span>
#include <vector>

// bits null: fills in the header (biBitCount 0: the bitmap's own format)
// and the colour table, returns the height. Otherwise copies `lines` scan
// lines from `start` (counted from the bottom for a bottom-up DIB) in the
// header's format and returns how many were copied.
int32_t GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
// Sets `lines` scan lines from `start` of the bitmap from a DIB of that many
// lines; returns how many were set. Only DIB_RGB_COLORS.
int32_t SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

namespace detail {

// A DIB's header and colour table, checked: a supported format, a size the
// layer allows, and bits enough for the rows.
struct TDibLayout {
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    int32_t bitsPerPixel = 0;
    DWORD compression = BI_RGB;
    bool rgb565 = false;
    std::vector<RGBQUAD> colours;

    // Bytes of uncompressed bits.
    size_t ImageSize() const { return size_t(RowStride(width, bitsPerPixel)) * size_t(height); }
    TSurfaceFormat Format() const { return TSurfaceFormat{bitsPerPixel, rgb565, colours}; }
};

// Throws EInvalidGraphic for a format it does not know. `masks` are the three
// bit-field masks of BI_BITFIELDS.
TDibLayout DibLayout(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colours, std::span<const DWORD> masks);
// Throws EInvalidGraphic when the bits are short or the packed data is bad.
TSurface DecodeDib(const TDibLayout& layout, std::span<const uint8_t> bits);
// Bottom-up rows of a surface, in its own format.
std::vector<uint8_t> BottomUpBits(const TSurface& surface);

} // namespace detail
