// The decoder of each kind the library reads, chosen by a file name's
// extension: JPG, JIF, GIF, BMP, DIB, RLE, TGA and PCX, in any case.
#pragma once

#include "pictures/nviewlib/PixelImage.h"

#include <string>

// Null for a name of another kind.
TDecoder DecoderFor(const std::string& FileName);
