// Any wildcard against any name (split at the first newline) matches or not
// without fault; a wildcard always matches itself when it has no wildcard
// characters.
#include "platform/rtl/FileWildcard.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    const std::string wildcard = input.substr(0, split);
    const std::string name = split == std::string::npos ? std::string() : input.substr(split + 1);
    MatchesFileWildcard(name, wildcard);
    if (wildcard.find_first_of("*?.") == std::string::npos && !MatchesFileWildcard(wildcard, wildcard))
        std::abort();
    return 0;
}
