// Frames to bitmaps: the pixels of a frame as an 8-bit bitmap, either with
// the frame's own colours or dithered to a fixed cube of 216 colours, and the
// monochrome mask of its transparent pixels.
#pragma once

#include "platform/classes/graphics/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>

class TGIFColorMap;
class TGIFSubImage;

namespace detail {

// GIFException "Image is too large" when no bitmap can be that large.
void CheckBitmapSize(int32_t Width, int32_t Height);

// Entry 36r + 6g + b is (51r, 51g, 51b) for r, g, b from 0 to 5. The caller
// owns the palette.
HPALETTE CreateCubePalette();

// Told the row every 32 rows.
using TRenderProgress = std::function<void(int32_t Row)>;

struct TGIFRendering {
    std::unique_ptr<TBitmap> Bitmap;
    // 1 bits at transparent pixels; 0 when no pixel had the index. The caller
    // owns it.
    HBITMAP Mask = 0;
};

// Renders the frame under Palette. With a MaskIndex of 0 to 255 the pixels of
// that index make the mask.
TGIFRendering RenderPlain(const TGIFSubImage& Frame, HPALETTE Palette, int32_t MaskIndex,
                          const TRenderProgress& Progress);
// Error diffusion of the colours of Colors to the cube (Palette is the cube);
// rows run left to right and right to left in turn. Transparent pixels take
// their own colour's cube entry and spread no error.
TGIFRendering RenderDithered(const TGIFSubImage& Frame, TGIFColorMap& Colors, HPALETTE Palette, int32_t MaskIndex,
                             const TRenderProgress& Progress);

// Makes Value the Kept palette, deleting the old one; true when Bitmap was
// rendered under other colours and must go. Nothing for the kept one.
bool TakePalette(HPALETTE& Kept, HPALETTE Value, TBitmap* Bitmap);

} // namespace detail
