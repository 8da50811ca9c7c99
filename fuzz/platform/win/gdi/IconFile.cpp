// Any bytes either read as an icon file, whose preferred image then writes and
// reads back to the same pixels, or fail with EInvalidGraphic; never a crash.
#include "platform/win/gdi/IconFile.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const std::vector<detail::TIconImage> images = detail::ReadIconFile(std::span<const uint8_t>(data, size));
        const detail::TIconImage& image = detail::PreferredIconImage(images);
        const std::vector<detail::TIconImage> again = detail::ReadIconFile(detail::WriteIconFile(image));
        if (!detail::SameColours(again.front().colour, image.colour) ||
            !detail::SameColours(again.front().mask, image.mask))
            std::abort();
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
