// Any bytes either read as a bitmap file, which then writes and reads back to
// the same pixels, or fail with EInvalidGraphic; never a crash.
#include "platform/win/gdi/BmpFile.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    try {
        const detail::TSurface surface = detail::ReadBmp(bytes);
        if (!detail::SameColours(surface, detail::ReadBmp(detail::WriteBmp(surface))))
            std::abort();
    } catch (const EInvalidGraphic&) {
    }
    try {
        detail::ReadPackedDib(bytes);
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
