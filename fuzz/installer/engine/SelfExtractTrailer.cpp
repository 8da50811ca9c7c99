// Any bytes as a self-extracting setup program: its trailer is refused, or
// names copies that lie inside the program before the trailer.
#include "installer/engine/cmp_TInstall.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a machine every drive letter stands for the host's root.
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
        ("setup-trailer-" + std::to_string(getpid()) + ".exe");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    std::string program = "C:" + file.string();
    for (char& c : program)
        if (c == '/')
            c = '\\';
    try {
        const TSelfExtractTrailer trailer = ReadSelfExtractTrailer(program);
        const int64_t body = static_cast<int64_t>(size) - kSelfExtractTrailerSize;
        if (trailer.SetupFirst < 0 || trailer.SetupLast < trailer.SetupFirst || trailer.SetupLast >= body)
            std::abort();
        if ((trailer.FilesFirst != 0 || trailer.FilesLast != 0) &&
            (trailer.FilesFirst < 0 || trailer.FilesLast < trailer.FilesFirst || trailer.FilesLast >= body))
            std::abort();
    } catch (const IEInstall&) {
    }
    std::filesystem::remove(file);
    return 0;
}
