// JPEG (and JIF) through libjpeg-turbo: decoding straight into 32-bit pixels,
// and encoding them at a given quality.
#pragma once

#include "pictures/nviewlib/PixelImage.h"

#include <string>

// None for a file libjpeg-turbo can't read or whose declared size is too large.
TDecodeResult DecodeJpeg(TFileBytes Bytes);
// The JPEG file's bytes, or none when the encoder fails.
std::optional<std::vector<uint8_t>> EncodeJpeg(const TPixelImage& Image, int32_t Quality);
