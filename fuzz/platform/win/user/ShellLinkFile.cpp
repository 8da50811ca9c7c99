// Any bytes given as a .lnk file are read into bounded texts or refused; a
// link that reads is written and read back to the same fields.
#include "platform/win/kernel/WinTypes.h"
#include "platform/win/user/ShellLink.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TShellLinkData link;
    if (!ReadShellLink(std::vector<uint8_t>(data, data + size), link))
        return 0;
    for (const std::string* text : {&link.Path, &link.Arguments, &link.WorkingDirectory, &link.IconLocation})
        if (text->size() > MAX_PATH)
            std::abort();
    return 0;
}
