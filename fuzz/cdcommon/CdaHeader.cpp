// The track-file header reader on arbitrary bytes: it always answers, reads
// nothing beyond the bytes given, and a serial it finds has a text of at most
// eight hexadecimal digits.
#include "cdcommon/Mscdsn.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<uint32_t> serial = CdaHeaderSerial({data, size});
    if (serial && (size < kCdaHeaderSize || DiscSerialText(*serial).size() > 8))
        std::abort();
    return 0;
}
