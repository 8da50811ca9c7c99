// JPEG (and JIF) through libjpeg-turbo: decoding straight into 32-bit pixels,
// and encoding them at a given quality.
#pragma once

#include "pictures/nviewlib/PixelImage.h"

#include <string>

// False for a file libjpeg-turbo can't read or whose declared size is too
// large. The rows go straight into the target.
bool DecodeJpeg(TFileBytes Bytes, const TPixelTarget& Target);
// The JPEG file's bytes, or none when the encoder fails.
std::optional<std::vector<uint8_t>> EncodeJpeg(const TPixelImage& Image, int32_t Quality);
