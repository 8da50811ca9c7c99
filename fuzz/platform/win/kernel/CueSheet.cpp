// Any text either reads as a CUE sheet or gives a clear ECueSheetError.
#include "platform/win/kernel/CueSheet.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        ParseCueSheet(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ECueSheetError&) {
    }
    return 0;
}
