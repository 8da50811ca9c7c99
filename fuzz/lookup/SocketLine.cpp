// Any bytes, taken in pieces of any size, make lines within the limit that
// hold neither CR nor LF, and every byte is either taken or left over.
#include "lookup/WSocketLine.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t piece = size == 0 ? 1 : data[0] % 16 + 1;
    TSocketLine line;
    while (!bytes.empty()) {
        std::string_view offered = bytes.substr(0, piece);
        size_t taken = line.Take(offered);
        if (taken > offered.size() || (taken < offered.size() && !line.Complete()))
            __builtin_trap();
        if (line.Text().size() > TSocketLine::kMaxLine || line.Text().find_first_of("\r\n") != std::string::npos)
            __builtin_trap();
        bytes.remove_prefix(taken);
        if (line.Complete())
            line.Clear();
    }
    return 0;
}
