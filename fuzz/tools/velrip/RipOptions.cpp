// velrip's command line, one argument per line: it is either refused with a
// usage error or gives a track from 1 to 99 and an output file.
#include "tools/velrip/RipOptions.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> arguments;
    for (std::string line; std::getline(lines, line);)
        arguments.push_back(line);
    try {
        const TRipOptions options = ParseRipOptions(arguments);
        if (options.track < 1 || options.track > 99 || options.output.empty())
            std::abort();
        if (options.drive && (*options.drive < 'A' || *options.drive > 'Z'))
            std::abort();
    } catch (const ERipUsage&) {
    }
    return 0;
}
