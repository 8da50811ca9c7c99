// A decoded picture as the library keeps it: top-down rows of 32-bit pixels,
// blue, green, red and an unused byte, as a 32-bit device bitmap holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct TPixelImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Bgrx;
};

using TDecodeResult = std::optional<TPixelImage>;
using TFileBytes = std::span<const uint8_t>;

// True when a picture of these declared dimensions may be allocated: both
// sides above 0 and the size within what the system's bitmaps allow.
bool DimensionsAllowed(int64_t Width, int64_t Height);
