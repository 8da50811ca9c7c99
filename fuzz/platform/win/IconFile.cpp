// Any bytes either read as an icon file, whose preferred image then writes and
// reads back to the same pixels, or fail with EInvalidGraphic; never a crash.
#include "platform/rtl/Exceptions.h"
#include "platform/win/IconFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

bool SamePixels(const detail::TSurface& a, const detail::TSurface& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.ColorOf(a.Value(x, y)) != b.ColorOf(b.Value(x, y)))
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const std::vector<detail::TIconImage> images = detail::ReadIconFile(std::span<const uint8_t>(data, size));
        const detail::TIconImage& image = detail::PreferredIconImage(images);
        const std::vector<detail::TIconImage> again = detail::ReadIconFile(detail::WriteIconFile(image));
        if (!SamePixels(again.front().colour, image.colour) || !SamePixels(again.front().mask, image.mask))
            std::abort();
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
