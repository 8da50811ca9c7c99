// Any text is either refused with ERegistryFileError or read as a registry
// whose own text reads back to the same registry.
#include "platform/win/kernel/RegistryDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const RegistryDocument document(std::string(reinterpret_cast<const char*>(data), size));
        const std::string text = document.Text();
        if (RegistryDocument(text).Text() != text)
            std::abort();
    } catch (const ERegistryFileError&) {
    }
    return 0;
}
