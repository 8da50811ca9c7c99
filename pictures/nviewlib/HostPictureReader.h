// The kinds the system reads itself, taken from the program that loaded the
// library: bitmap files (BMP, DIB and run-length RLE) through the platform's
// bitmap reader, GIF through the project's GIF codec (its first frame on the
// logical screen).
#pragma once

#include "pictures/nviewlib/PixelImage.h"

TDecodeResult DecodeBitmapFile(TFileBytes Bytes);
TDecodeResult DecodeGif(TFileBytes Bytes);
