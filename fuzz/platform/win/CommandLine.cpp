// Any command line splits without fault into no more text than it holds.
#include "platform/win/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t total = 0;
    for (const std::string& argument : SplitCommandLine(std::string(reinterpret_cast<const char*>(data), size)))
        total += argument.size() + 1;
    if (total > size + 1)
        std::abort();
    return 0;
}
