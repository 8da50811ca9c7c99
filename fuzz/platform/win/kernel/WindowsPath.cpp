// Any text either is no full Windows path or parses into one that prints and
// parses back the same; the short names of its names are all different.
#include "platform/win/kernel/WindowsPath.h"
#include "platform/win/kernel/ShortNames.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<TWindowsPath> path = TWindowsPath::Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!path)
        return 0;
    if (TWindowsPath::Parse(path->Text()) != path)
        std::abort();
    const std::set<std::string> distinct(path->names.begin(), path->names.end());
    const std::vector<std::string> names(distinct.begin(), distinct.end());
    const std::vector<std::string> aliases = ShortNamesOf(names);
    if (std::set<std::string>(aliases.begin(), aliases.end()).size() != aliases.size())
        std::abort();
    return 0;
}
