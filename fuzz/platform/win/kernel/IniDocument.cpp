// Any text parses as an INI document that gives its text back unchanged, reads
// and lists what it holds, and takes an edit that it then reads back.
#include "platform/win/kernel/IniDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniDocument document(text);
    if (document.Text() != text)
        std::abort();
    for (const std::string& section : document.SectionNames())
        for (const std::string& key : document.KeyNames(section))
            if (!document.Value(section, key))
                std::abort();
    const std::string name = text.substr(0, text.find('\0') == std::string::npos ? 8 : 0);
    if (document.SetValue(name, name, text) && document.Value(name, name) == std::nullopt)
        std::abort();
    document.EraseSection(name);
    if (document.HasSection(name))
        std::abort();
    return 0;
}
