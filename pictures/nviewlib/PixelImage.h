// A decoded picture as the library keeps it: top-down rows of 32-bit pixels,
// blue, green, red and an unused byte, as a 32-bit device bitmap holds them.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <vector>

struct TPixelImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Bgrx;
};

using TFileBytes = std::span<const uint8_t>;
// Where a decoder puts its pixels: given the picture's size, the caller's
// buffer of Width x Height 32-bit pixels (top-down rows, no padding), or null
// to refuse the picture.
using TPixelTarget = std::function<uint8_t*(int32_t Width, int32_t Height)>;
using TDecoder = bool (*)(TFileBytes Bytes, const TPixelTarget& Target);

// A target that keeps the pixels in Image.
TPixelTarget ImageTarget(TPixelImage& Image);
// Copies a decoded picture into the target; false when it refuses it.
bool DeliverPixels(const TPixelImage& Image, const TPixelTarget& Target);

// True when a picture of these declared dimensions may be allocated: both
// sides above 0 and the size within what the system's bitmaps allow.
bool DimensionsAllowed(int64_t Width, int64_t Height);
// DimensionsAllowed, and no more pixels than compressed data of DataBytes
// can fill (detail::MaxPixelsPerEncodedByte a byte).
bool EncodedDimensionsAllowed(int64_t Width, int64_t Height, uint64_t DataBytes);
