// Reads the version block of arbitrary image bytes (PE or ELF) and queries it
// as the system's callers do.
#include "platform/win/kernel/ByteSource.h"
#include "platform/win/kernel/VersionInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto block = VersionBlockOfImage(TMemoryByteSource(std::span(data, size)));
    if (!block)
        return 0;
    for (const char* path : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904E4\\FileVersion"}) {
        const void* value = nullptr;
        UINT length = 0;
        VerQueryValueA(block->data(), path, &value, &length);
    }
    return 0;
}
