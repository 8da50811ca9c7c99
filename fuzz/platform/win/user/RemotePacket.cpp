// Any datagram that reaches a process's message socket is either a request
// that encodes back to the same bytes, or is refused.
#include "platform/win/user/ProcessMessenger.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (auto packet = detail::DecodePacket({data, size})) {
        std::vector<uint8_t> bytes = detail::EncodePacket(*packet);
        if (bytes.size() != size || std::memcmp(bytes.data(), data, size) != 0)
            std::abort();
    }
    return 0;
}
