// Any bytes as an archive member's compressed data, fed to the inflater in
// pieces as the archive reads them: it gives blocks of at most its block
// size or raises its error, and stops when the stream ends.
#include "installer/engine/HrvcZlib.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// More output than this is a bomb for the fuzzer's purpose: stop reading.
constexpr int64_t kMostOutput = int64_t{16} << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t offset = 0;
    // The first byte chooses how much each read hands over, as a volume's
    // end or a short read would.
    const int32_t piece = size > 0 ? 1 + data[0] * 97 : 1;
    TInflater inflater([&](uint8_t* Buffer, int32_t Size) {
        const size_t count = std::min({size - offset, static_cast<size_t>(Size), static_cast<size_t>(piece)});
        if (count > 0) // an empty input has no bytes to copy from
            std::memcpy(Buffer, data + offset, count);
        offset += count;
        return static_cast<int32_t>(count);
    });
    uint8_t block[kInflateBlockSize];
    try {
        for (int64_t total = 0; total < kMostOutput;) {
            const int32_t count = inflater.NextBlock(block, kInflateBlockSize);
            if (count < 0 || count > kInflateBlockSize)
                std::abort();
            if (count == 0)
                break;
            total += count;
        }
    } catch (const Exception&) {
    }
    return 0;
}
