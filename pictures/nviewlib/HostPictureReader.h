// The kinds the system reads itself, taken from the program that loaded the
// library: bitmap files (BMP, DIB and run-length RLE) through the platform's
// bitmap reader, GIF through the project's GIF codec (its first frame on the
// logical screen).
#pragma once

#include "pictures/nviewlib/PixelImage.h"

bool DecodeBitmapFile(TFileBytes Bytes, const TPixelTarget& Target);
bool DecodeGif(TFileBytes Bytes, const TPixelTarget& Target);
