#include "pictures/nviewlib/TargaPcxReader.h"

#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>

namespace {

int64_t Word(TFileBytes Bytes, size_t Offset)
{
    return Bytes[Offset] | (Bytes[Offset + 1] << 8);
}

bool TargaHeaderAllowed(TFileBytes Bytes)
{
    constexpr size_t HeaderSize = 18;
    return Bytes.size() >= HeaderSize && DimensionsAllowed(Word(Bytes, 12), Word(Bytes, 14));
}

// PCX keeps the picture's window: the size is max - min + 1 on each axis.
bool PcxHeaderAllowed(TFileBytes Bytes)
{
    constexpr size_t HeaderSize = 128;
    constexpr uint8_t Manufacturer = 10;
    return Bytes.size() >= HeaderSize && Bytes[0] == Manufacturer &&
        DimensionsAllowed(Word(Bytes, 8) - Word(Bytes, 4) + 1, Word(Bytes, 10) - Word(Bytes, 6) + 1);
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
