// The lenient number readers on arbitrary stored text: they always end, never
// crash, and a placement read back stays a 32-bit number.
#include "cdcommon/Misc.h"
#include "cdcommon/VelmorinSettings.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    StrToIntLenient(text);
    StrToFloatLenient(text);
    PlacementPixels(text, 800);
    PlacementPixels(text, 0);
    return 0;
}
