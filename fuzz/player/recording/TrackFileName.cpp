// Artist, album and song from the disc database or a CDDB server, split from
// the input at NUL bytes, always make one safe file name: no folder part, no
// reserved or control character, no leading dot, a bounded length.
#include "player/recording/TrackFileNames.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    for (std::string& part : parts) {
        const size_t end = std::min(input.find('\0'), input.size());
        part = std::string(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    const auto flags = static_cast<TNameParts>(size ? data[0] & 0x0F : 0x0F);
    const std::string name = ComposeTrackFileName(flags, parts[0], parts[1], parts[2], int32_t(size % 100));
    if (name.size() > kMaxTrackNameLength + 4 || name.size() < 5 || name.front() == '.' || name.front() == ' ')
        std::abort();
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\"/\\:*?<>|").find(c) != std::string_view::npos)
            std::abort();
    }
    return 0;
}
