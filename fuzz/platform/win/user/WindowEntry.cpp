// Any text in the machine's window register either reads as a window entry
// that writes back to the same text, or is refused.
#include "platform/win/user/WindowRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto entry = detail::ParseWindowEntry(0x20000, text)) {
        auto again = detail::ParseWindowEntry(0x20000, detail::FormatWindowEntry(*entry));
        if (!again || again->title != entry->title || again->pid != entry->pid)
            std::abort();
    }
    return 0;
}
