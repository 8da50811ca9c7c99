// Splits arbitrary text as the installer's command line (program name first)
// and parses its switches as Loaded does: either every switch is one of
// b d f e r s c, or IException is raised.
#include "installer/engine/cmp_TInstall.h"
#include "platform/win/kernel/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> parameters = SplitCommandLine(std::string(reinterpret_cast<const char*>(data), size));
    if (!parameters.empty())
        parameters.erase(parameters.begin());
    TInstallSwitches switches;
    try {
        switches = ParseInstallCommandLine(parameters);
    } catch (const Exception&) {
        return 0;
    }
    for (const auto& [letter, value] : switches)
        if (std::string("BDFERSC").find(letter) == std::string::npos)
            std::abort();
    if (switches.size() > parameters.size())
        std::abort();
    return 0;
}
