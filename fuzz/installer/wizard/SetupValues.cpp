// Any text read from the registry as an uninstall command or a proxy list:
// the program and arguments found are parts of the trimmed command, the
// quoted command starts with the quoted program, and the HTTP proxy is part
// of the list.
#include "installer/wizard/SetupRoutines.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TUninstallCommand command = SplitUninstallCommand(text);
    if (text.find(command.Program) == std::string::npos || text.find(command.Arguments) == std::string::npos)
        std::abort();
    if (QuotedUninstallCommand(text).rfind("\"" + command.Program + "\"", 0) != 0)
        std::abort();
    if (text.find(HttpProxyOfServerList(text)) == std::string::npos)
        std::abort();
    return 0;
}
