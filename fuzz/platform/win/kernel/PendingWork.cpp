// Any pending-work text reads into moves and kept bad lines without fault.
#include "platform/win/kernel/Reboot.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TPendingWork work = ParsePendingWork(text);
    if (work.moves.size() + work.badLines.size() > size)
        std::abort();
    return 0;
}
