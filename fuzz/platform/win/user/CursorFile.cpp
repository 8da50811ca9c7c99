// Any bytes given as a .cur file either give an image lying inside them or
// are refused.
#include "platform/win/user/Cursors.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> file(data, size);
    if (auto image = detail::ParseCursorFile(file)) {
        if (image->bitmap.data() < data || image->bitmap.data() + image->bitmap.size() > data + size)
            std::abort();
    }
    return 0;
}
