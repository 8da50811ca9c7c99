// Bitmap files: reading every kind Windows writes (core and info headers,
// 1/4/8 bits with RLE8/RLE4, 16/24/32 bits, bit fields) and writing
// uncompressed files in a surface's own format.
#pragma once

#include "platform/win/gdi/Surface.h"

#include <span>
#include <vector>

namespace detail {

// A whole file ("BM" header first). Throws EInvalidGraphic for anything it
// can't read; sizes are checked before anything is allocated.
TSurface ReadBmp(std::span<const uint8_t> bytes);
// A packed DIB: the info header, colour table and bits without a file header
// (as the clipboard and icon files keep them). `bitsOffset` is where the bits
// start, 0 when they follow the colour table.
TSurface ReadPackedDib(std::span<const uint8_t> bytes, uint32_t bitsOffset = 0);
std::vector<uint8_t> WriteBmp(const TSurface& surface);
// The packed DIB of a surface (no file header).
std::vector<uint8_t> WritePackedDib(const TSurface& surface);

} // namespace detail
