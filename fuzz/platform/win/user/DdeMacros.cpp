// Any execute string is either read into macros with names or refused.
#include "platform/win/user/ProgmanShell.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<TDdeMacro> macros;
    if (!ParseDdeMacros(std::string(reinterpret_cast<const char*>(data), size), macros))
        return 0;
    for (const TDdeMacro& macro : macros)
        if (macro.Name.empty())
            std::abort();
    return 0;
}
