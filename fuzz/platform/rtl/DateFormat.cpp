// Any format text with any date-time value (the first 8 bytes) formats
// without fault and with output in proportion to the format.
#include "platform/rtl/DateFormat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDateTime value = 0;
    const size_t valueSize = size < sizeof value ? size : sizeof value;
    if (size == 0)
        return 0;
    std::memcpy(&value, data, valueSize);
    const std::string format(reinterpret_cast<const char*>(data) + valueSize, size - valueSize);
    // The longest expansion is a long date with a long time for each "c".
    constexpr size_t kLongestExpansion = 64;
    if (FormatDateTime(format, value).size() > (format.size() + 1) * kLongestExpansion)
        std::abort();
    return 0;
}
