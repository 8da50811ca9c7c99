// Host names of any bytes convert to Windows-1252 without fault, and every
// Windows-1252 text survives the way to UTF-8 and back.
#include "platform/rtl/Charset.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (Utf8ToWin1252(bytes).size() > bytes.size())
        std::abort();
    if (Utf8ToWin1252(Win1252ToUtf8(bytes)) != bytes)
        std::abort();
    return 0;
}
