#include "pictures/nviewlib/TargaPcxReader.h"

#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>

namespace {

int64_t Word(TFileBytes Bytes, size_t Offset)
{
    return Bytes[Offset] | (Bytes[Offset + 1] << 8);
}

// The pixel data of a TGA file start after the header, the image id and the
// colour map; uncompressed (types 1 to 3) they must hold every pixel, and
// run-length data (types 9 to 11) cover no more than their bytes can.
bool TargaHeaderAllowed(TFileBytes Bytes)
{
    constexpr size_t HeaderSize = 18;
    if (Bytes.size() < HeaderSize)
        return false;
    const int64_t Width = Word(Bytes, 12), Height = Word(Bytes, 14);
    const size_t MapBytes = size_t(Word(Bytes, 5)) * ((Bytes[7] + 7u) / 8u) * (Bytes[1] != 0);
    const size_t DataStart = HeaderSize + Bytes[0] + MapBytes;
    if (!DimensionsAllowed(Width, Height) || DataStart > Bytes.size())
        return false;
    const size_t Data = Bytes.size() - DataStart;
    const bool RunLength = (Bytes[2] & 8) != 0;
    return RunLength ? EncodedDimensionsAllowed(Width, Height, Data)
                     : uint64_t(Width) * uint64_t(Height) * ((Bytes[16] + 7u) / 8u) <= Data;
}

// A PCX line holds each plane's pixels in bytes-per-line bytes: enough for
// the width, padded at most to a multiple of 4. Planes are 1 to 4 of 1, 2, 4
// or 8 bits. SDL2_image takes the line length as given, a negative one too.
bool PcxLinesAllowed(TFileBytes Bytes, int64_t Width)
{
    const int64_t Bits = Bytes[3], Planes = Bytes[65], BytesPerLine = Word(Bytes, 66);
    const int64_t Needed = (Width * Bits + 7) / 8;
    return (Bits == 1 || Bits == 2 || Bits == 4 || Bits == 8) && Planes >= 1 && Planes <= 4 && BytesPerLine >= Needed &&
        BytesPerLine <= (Needed + 3) / 4 * 4;
}

// PCX keeps the picture's window: the size is max - min + 1 on each axis.
bool PcxHeaderAllowed(TFileBytes Bytes)
{
    constexpr size_t HeaderSize = 128;
    constexpr uint8_t Manufacturer = 10;
    if (Bytes.size() < HeaderSize || Bytes[0] != Manufacturer)
        return false;
    const int64_t Width = Word(Bytes, 8) - Word(Bytes, 4) + 1, Height = Word(Bytes, 10) - Word(Bytes, 6) + 1;
    return EncodedDimensionsAllowed(Width, Height, Bytes.size() - HeaderSize) && PcxLinesAllowed(Bytes, Width);
}

struct TSurfaceRelease {
    void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
};
using TSdlSurface = std::unique_ptr<SDL_Surface, TSurfaceRelease>;

// SDL's RGB888 is 0x00RRGGBB in a 32-bit word: blue, green, red, unused bytes
// in memory on this little-endian host.
std::optional<TPixelImage> ToPixels(TSdlSurface Decoded)
{
    if (!Decoded)
        return std::nullopt;
    TSdlSurface Converted(SDL_ConvertSurfaceFormat(Decoded.get(), SDL_PIXELFORMAT_RGB888, 0));
    if (!Converted)
        return std::nullopt;
    TPixelImage Image;
    Image.Width = Converted->w;
    Image.Height = Converted->h;
    const size_t Stride = size_t(Image.Width) * 4;
    Image.Bgrx.resize(Stride * size_t(Image.Height));
    for (int32_t Y = 0; Y < Image.Height; ++Y)
        std::memcpy(Image.Bgrx.data() + Y * Stride,
                    static_cast<const uint8_t*>(Converted->pixels) + Y * Converted->pitch, Stride);
    return Image;
}

using TSdlLoader = SDL_Surface* (*)(SDL_RWops*);

std::optional<TPixelImage> Decode(TFileBytes Bytes, TSdlLoader Loader)
{
    SDL_RWops* Source = SDL_RWFromConstMem(Bytes.data(), int(Bytes.size()));
    if (!Source)
        return std::nullopt;
    TSdlSurface Decoded(Loader(Source));
    SDL_RWclose(Source);
    return ToPixels(std::move(Decoded));
}

} // namespace

bool DecodeTarga(TFileBytes Bytes, const TPixelTarget& Target)
{
    if (!TargaHeaderAllowed(Bytes))
        return false;
    const auto Image = Decode(Bytes, IMG_LoadTGA_RW);
    return Image && DeliverPixels(*Image, Target);
}

bool DecodePcx(TFileBytes Bytes, const TPixelTarget& Target)
{
    if (!PcxHeaderAllowed(Bytes))
        return false;
    const auto Image = Decode(Bytes, IMG_LoadPCX_RW);
    return Image && DeliverPixels(*Image, Target);
}
