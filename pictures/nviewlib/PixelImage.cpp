#include "pictures/nviewlib/PixelImage.h"

#include "platform/win/gdi/Surface.h"

bool DimensionsAllowed(int64_t Width, int64_t Height)
{
    return Width > 0 && Height > 0 && Width <= detail::MaxSurfaceSide && Height <= detail::MaxSurfaceSide &&
           detail::SurfaceSizeAllowed(int32_t(Width), int32_t(Height));
}
