// Any command line splits without fault into no more text than it holds, and
// its arguments quoted again split back to themselves; each reading of its
// program is a piece of the line no longer than a program path, and the
// arguments behind it split too.
#include "platform/win/kernel/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckReadings(const std::string& line)
{
    for (const TProgramReading& reading : ProgramReadings(line)) {
        if (reading.ArgumentsAt > line.size() || reading.Program.size() > kLongestProgramName ||
            line.find(reading.Program) == std::string::npos)
            std::abort();
        CommandLineArguments(line, reading.ArgumentsAt);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    CheckReadings(line);
    const std::vector<std::string> arguments = SplitCommandLine(line);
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
