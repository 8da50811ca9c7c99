// Any command line splits without fault into no more text than it holds, and
// its arguments quoted again split back to themselves.
#include "platform/win/kernel/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> arguments = SplitCommandLine(std::string(reinterpret_cast<const char*>(data), size));
    size_t total = 0;
    std::string again = "program";
    for (size_t i = 0; i < arguments.size(); ++i) {
        total += arguments[i].size() + 1;
        if (i > 0)
            again += " " + QuoteArgument(arguments[i]);
    }
    if (total > size + 1)
        std::abort();
    std::vector<std::string> split = SplitCommandLine(again);
    if (!arguments.empty() &&
        std::vector<std::string>(split.begin() + 1, split.end()) !=
            std::vector<std::string>(arguments.begin() + 1, arguments.end()))
        std::abort();
    return 0;
}
