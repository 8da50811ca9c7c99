// TGA and PCX files through SDL2_image. The dimensions their headers declare
// are checked first, as SDL2_image allocates whatever a header asks for.
#pragma once

#include "pictures/nviewlib/PixelImage.h"

bool DecodeTarga(TFileBytes Bytes, const TPixelTarget& Target);
bool DecodePcx(TFileBytes Bytes, const TPixelTarget& Target);
