// Any bytes either read as a bitmap file, which then writes and reads back to
// the same pixels, or fail with EInvalidGraphic; never a crash.
#include "platform/rtl/Exceptions.h"
#include "platform/win/BmpFile.h"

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
    const std::span<const uint8_t> bytes(data, size);
    try {
        const detail::TSurface surface = detail::ReadBmp(bytes);
        if (!SamePixels(surface, detail::ReadBmp(detail::WriteBmp(surface))))
            std::abort();
    } catch (const EInvalidGraphic&) {
    }
    try {
        detail::ReadPackedDib(bytes);
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
