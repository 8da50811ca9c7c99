// Any bytes either load as a GIF image, which then saves and loads back to the
// same frames, or fail with GIFException; never a crash.
#include "pictures/GIFImage.h"
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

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
    } catch (const GIFException&) {
        return 0;
    }
    if (image.Empty())
        return 0;
    TMemoryStream output;
    image.SaveToStream(&output);
    output.SetPosition(0);
    TGIFImage again;
    again.LoadFromStream(&output);
    if (!SameFrames(image, again))
        std::abort();
    return 0;
}
