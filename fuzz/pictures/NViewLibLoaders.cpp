// The image library's loaders: the first byte picks the kind (JPEG, BMP, GIF,
// TGA, PCX), the rest is the file. Any bytes give a picture of the size the
// file declares, within the bitmaps' limits, or none; never a crash or an
// allocation of a declared size past those limits.
#include "pictures/nviewlib/PictureDecoders.h"
#include "platform/win/gdi/Surface.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    static const char* const Names[] = {"a.jpg", "a.bmp", "a.gif", "a.tga", "a.pcx"};
    const TDecoder Decoder = DecoderFor(Names[Data[0] % 5]);
    TPixelImage Image;
    TPixelTarget Keep = ImageTarget(Image);
    const TPixelTarget Checked = [&Keep](int32_t Width, int32_t Height) {
        if (!detail::SurfaceSizeAllowed(Width, Height))
            std::abort();
        return Keep(Width, Height);
    };
    if (Decoder(TFileBytes(Data + 1, Size - 1), Checked) && Image.Bgrx.empty())
        std::abort();
    return 0;
}
