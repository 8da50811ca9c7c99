// A pixel buffer in the layout of a top-down device-independent bitmap: rows
// padded to whole DWORDs, 1, 4 and 8 bits through a colour table, 16 bits as
// 5-5-5 (or 5-6-5), 24 bits as blue-green-red, 32 bits as blue-green-red-unused.
// A 1-bit surface without a colour table is monochrome (0 black, 1 white), as
// device-dependent monochrome bitmaps are: blits turn it into the text and
// background colours of the destination.
#pragma once

#include "platform/win/gdi/GdiTypes.h"

#include <span>
#include <vector>

namespace detail {

struct TSurfaceFormat {
    int32_t bitsPerPixel = 32;
    bool rgb565 = false;
    std::vector<RGBQUAD> colours;

    bool Indexed() const { return bitsPerPixel <= 8; }
    bool Monochrome() const { return bitsPerPixel == 1 && colours.empty(); }
    bool operator==(const TSurfaceFormat& other) const;
};

// Bytes of one row of `width` pixels, padded to DWORDs; 0 on overflow.
uint32_t RowStride(int32_t width, int32_t bitsPerPixel);
// The largest surface the layer makes (pixels), so that sizes taken from files
// can't ask for unbounded memory.
constexpr int64_t MaxSurfacePixels = int64_t(1) << 26;
constexpr int32_t MaxSurfaceSide = 32767;
bool SurfaceSizeAllowed(int32_t width, int32_t height);
// What compressed data of `dataBytes` bytes can fill at most: a run, a
// skipped line or a nearly empty JPEG block covers many pixels, but no
// picture format this layer reads covers more than this many a byte.
constexpr int64_t MaxPixelsPerEncodedByte = 512;
// SurfaceSizeAllowed, and no larger than the compressed data can fill, so a
// few bytes can't declare a picture of the largest size.
bool SurfaceSizeAllowed(int32_t width, int32_t height, uint64_t dataBytes);

class TSurface {
public:
    // Zero-filled. Throws EOutOfMemory when the size is not allowed.
    TSurface(int32_t width, int32_t height, TSurfaceFormat format);

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    uint32_t Stride() const { return FStride; }
    const TSurfaceFormat& Format() const { return FFormat; }
    int32_t BitsPerPixel() const { return FFormat.bitsPerPixel; }
    bool Monochrome() const { return FFormat.Monochrome(); }
    // The colour table may change in place; the pixels keep their indices.
    std::vector<RGBQUAD>& Colours() { return FFormat.colours; }

    uint8_t* Row(int32_t y) { return Bytes() + size_t(y) * FStride; }
    const uint8_t* Row(int32_t y) const { return Bytes() + size_t(y) * FStride; }
    // A row of 32-bit pixels (only for 32 bits per pixel).
    uint32_t* PixelRow(int32_t y) { return FWords.data() + size_t(y) * (FStride / 4); }
    std::span<uint8_t> Bits() { return {Bytes(), size_t(FStride) * size_t(FHeight)}; }
    std::span<const uint8_t> Bits() const { return {Bytes(), size_t(FStride) * size_t(FHeight)}; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }

    // The stored value of a pixel (an index, or the packed colour bits).
    uint32_t Value(int32_t x, int32_t y) const;
    void SetValue(int32_t x, int32_t y, uint32_t value);
    // All bits a pixel value can have.
    uint32_t ValueMask() const;

    COLORREF ColorOf(uint32_t value) const;
    // The value showing `color`, the nearest colour table entry when indexed.
    uint32_t ValueOf(COLORREF color) const;

private:
    int32_t FWidth;
    int32_t FHeight;
    uint32_t FStride;
    TSurfaceFormat FFormat;
    // Rows are whole DWORDs; kept as words so that 32-bit pixels are real words.
    std::vector<uint32_t> FWords;

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(FWords.data()); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(FWords.data()); }
};

// Index of the entry of `colours` nearest to `color` (squared distance, the
// first of equals).
uint32_t NearestColourIndex(std::span<const RGBQUAD> colours, COLORREF color);
COLORREF ColorOfQuad(const RGBQUAD& quad);
RGBQUAD QuadOfColor(COLORREF color);

// The colour table a surface of `bitsPerPixel` gets when nothing gives one:
// black and white; the 16 VGA colours; the 20 static colours of the system
// palette followed by a colour cube and greys for 8 bits.
std::vector<RGBQUAD> StandardColours(int32_t bitsPerPixel);

// Whether two surfaces have the same size and show the same colours.
bool SameColours(const TSurface& a, const TSurface& b);
// A copy of `source` in another format, each pixel by its colour.
TSurface ConvertSurface(const TSurface& source, const TSurfaceFormat& format);

} // namespace detail
