// Any bytes either load as a GIF image, which then renders, saves and loads
// back to the same frames, or fail with GIFException; never a crash. Loading
// is cheap at any frame size (pixel buffers store only what the data give);
// rendering and the round trip touch every pixel, so they are made for images
// of up to a million pixels.
#include "pictures/GIFImage.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr int64_t RoundTripPixels = int64_t{1} << 20;

int64_t PixelCount(const TGIFImage& Image)
{
    int64_t count = 0;
    for (int32_t i = 0; i < Image.Images().Count(); ++i)
        count += static_cast<int64_t>(Image.Images().SubImages(i)->Data().size());
    return count;
}

// Every frame as a bitmap with its mask, and the screen with the first one.
void Render(TGIFImage& Image)
{
    for (int32_t i = 0; i < Image.Images().Count(); ++i) {
        Image.Images().SubImages(i)->Bitmap();
        Image.Images().SubImages(i)->HasMask();
    }
    if (int64_t{Image.Width()} * Image.Height() <= RoundTripPixels)
        Image.Bitmap();
}

bool SameFrames(const TGIFImage& a, const TGIFImage& b)
{
    int32_t bIndex = 0;
    for (int32_t i = 0; i < a.Images().Count(); ++i) {
        const TGIFSubImage* frame = a.Images().SubImages(i);
        if (frame->Empty())
            continue;
        while (bIndex < b.Images().Count() && b.Images().SubImages(bIndex)->Empty())
            ++bIndex;
        if (bIndex == b.Images().Count() || b.Images().SubImages(bIndex)->Data() != frame->Data())
            return false;
        ++bIndex;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TStringStream input(std::string(reinterpret_cast<const char*>(data), size));
    TGIFImage image;
    try {
        image.LoadFromStream(&input);
        if (image.Empty() || PixelCount(image) > RoundTripPixels)
            return 0;
        Render(image);
    } catch (const GIFException&) {
        return 0;
    }
    TMemoryStream output;
    image.SaveToStream(&output);
    output.SetPosition(0);
    TGIFImage again;
    again.LoadFromStream(&output);
    if (!SameFrames(image, again))
        std::abort();
    return 0;
}
