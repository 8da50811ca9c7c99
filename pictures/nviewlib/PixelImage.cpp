/*
 * Implements the size limits the decoders check before allocating, and the two ways pixels reach a
 * caller's buffer.
 */
#include "pictures/nviewlib/PixelImage.h"

#include "platform/win/gdi/Surface.h"

bool DimensionsAllowed(int64_t Width, int64_t Height)
{
    // The side limits are checked first, so the int32_t casts below cannot truncate a 64-bit
    // value.
    return Width > 0 && Height > 0 && Width <= detail::MaxSurfaceSide && Height <= detail::MaxSurfaceSide &&
        detail::SurfaceSizeAllowed(int32_t(Width), int32_t(Height));
}

bool EncodedDimensionsAllowed(int64_t Width, int64_t Height, uint64_t DataBytes)
{
    return DimensionsAllowed(Width, Height) && detail::SurfaceSizeAllowed(int32_t(Width), int32_t(Height), DataBytes);
}

TPixelTarget ImageTarget(TPixelImage& Image)
{
    return [&Image](int32_t Width, int32_t Height) {
        Image.Width = Width;
        Image.Height = Height;
        Image.Bgrx.resize(size_t(Width) * size_t(Height) * 4);
        return Image.Bgrx.data();
    };
}

bool DeliverPixels(const TPixelImage& Image, const TPixelTarget& Target)
{
    uint8_t* Pixels = Target(Image.Width, Image.Height);
    if (!Pixels)
        return false;
    // Copies Width x Height x 4 bytes, so the target must return a buffer at least that large.
    std::memcpy(Pixels, Image.Bgrx.data(), Image.Bgrx.size());
    return true;
}
