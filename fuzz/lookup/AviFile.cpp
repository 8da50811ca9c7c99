// Any bytes as an AVI file: read or refused with EAviError, never a crash,
// and a clip read has frames of exactly its format's size.
#include "lookup/AviReader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const TAviVideo Video = ReadAvi(std::string(reinterpret_cast<const char*>(data), size));
        for (const std::vector<uint8_t>& Picture : Video.Pictures)
            if (Picture.size() != size_t(Video.Width) * size_t(Video.Height) * 3)
                __builtin_trap();
        for (const uint32_t Picture : Video.Frames)
            if (Picture >= Video.Pictures.size())
                __builtin_trap();
        if (Video.FramePeriod() == 0)
            __builtin_trap();
    } catch (const EAviError&) {
    }
    return 0;
}
