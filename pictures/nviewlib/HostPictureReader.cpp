/*
 * Adapts the host's own readers to the library's decoder signature. The platform reader or the GIF
 * codec yields a surface, FromSurface copies it pixel by pixel into a TPixelImage of blue, green,
 * red and zero bytes, and DeliverPixels hands that to the caller's target. Any platform Exception
 * thrown while reading ends as false, as does a GIF with no frames or with refused dimensions.
 */
#include "pictures/nviewlib/HostPictureReader.h"

#include "pictures/GIFImage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/win/gdi/BmpFile.h"

#include <algorithm>
#include <cstring>

namespace {

// The file's bytes as a read-only stream for the GIF codec.
class TBytesStream : public TStream {
public:
    explicit TBytesStream(TFileBytes Bytes) : bytes_(Bytes) {}

    int32_t Read(void* Buffer, int32_t Count) override
    {
        // Copies no more than what is left after the position, and nothing for a negative Count:
        // with 10 bytes and the position at 8, a request for 5 gives 2.
        const int32_t Available = std::clamp(Size() - position_, 0, std::max(Count, 0));
        if (Available > 0)
            std::memcpy(Buffer, bytes_.data() + position_, size_t(Available));
        position_ += Available;
        return Available;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t Seek(int32_t Offset, uint16_t Origin) override
    {
        // Clamping keeps the position within 0..Size, so Read's offset always stays inside the
        // bytes.
        const int32_t Base = Origin == soFromBeginning ? 0 : Origin == soFromCurrent ? position_ : Size();
        position_ = std::clamp(Base + Offset, 0, Size());
        return position_;
    }
    int32_t Size() override { return int32_t(bytes_.size()); }

private:
    TFileBytes bytes_;
    int32_t position_ = 0;
};

TPixelImage FromSurface(const detail::TSurface& Surface)
{
    TPixelImage Image;
    Image.Width = Surface.Width();
    Image.Height = Surface.Height();
    // Rows have no padding, Width x 4 bytes each, which is the layout TPixelTarget expects.
    Image.Bgrx.resize(size_t(Image.Width) * size_t(Image.Height) * 4);
    uint8_t* Pixel = Image.Bgrx.data();
    for (int32_t Y = 0; Y < Image.Height; ++Y)
        for (int32_t X = 0; X < Image.Width; ++X, Pixel += 4) {
            const COLORREF Color = Surface.ColorOf(Surface.Value(X, Y));
            Pixel[0] = GetBValue(Color);
            Pixel[1] = GetGValue(Color);
            Pixel[2] = GetRValue(Color);
            Pixel[3] = 0;
        }
    return Image;
}

} // namespace

bool DecodeBitmapFile(TFileBytes Bytes, const TPixelTarget& Target)
{
    try {
        return DeliverPixels(FromSurface(detail::ReadBmp(Bytes)), Target);
    } catch (const Exception&) {
        return false;
    }
}

bool DecodeGif(TFileBytes Bytes, const TPixelTarget& Target)
{
    try {
        TBytesStream Stream(Bytes);
        TGIFImage Gif;
        Gif.LoadFromStream(&Stream);
        if (Gif.Images().Count() == 0 || !DimensionsAllowed(Gif.Width(), Gif.Height()))
            return false;
        return DeliverPixels(FromSurface(Gif.Bitmap()->Surface()), Target);
    } catch (const Exception&) {
        return false;
    }
}
