// Any bytes as a volume set ("fz.1", "fz.2", "fz.3"): every member the
// headers name is extracted, its data inflated across the volumes; a broken
// set is refused with the archive's error, never a crash.
#include "installer/engine/cmp_THrvcCompress.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

constexpr int32_t kMostMembers = 16;

// Without a machine every drive letter stands for the host's root.
std::string WindowsName(const std::filesystem::path& Path)
{
    std::string name = "C:" + Path.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() /
        ("volume-set-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "out");
    // The first two bytes cut the rest into three volumes.
    const size_t rest = size > 2 ? size - 2 : 0;
    const size_t first = rest ? std::min(rest, size_t{data[0]} * 16) : 0;
    const size_t second = rest ? std::min(rest - first, size_t{data[1]} * 16) : 0;
    const uint8_t* bytes = data + (size > 2 ? 2 : size);
    const size_t cuts[] = {0, first, first + second, rest};
    for (int volume = 1; volume <= 3; ++volume)
        std::ofstream(folder / ("fz." + std::to_string(volume)), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes + cuts[volume - 1]), cuts[volume] - cuts[volume - 1]);

    THrvcCompress archive(nullptr);
    archive.SetCompressedFile(WindowsName(folder / "fz.1"));
    archive.SetExtractDirectory(WindowsName(folder / "out"));
    try {
        TStringList members;
        for (int32_t i = 0; i < std::min(archive.FileCount(), kMostMembers); ++i)
            members.Add(archive.GetFileStats(i).FileName);
        archive.SetFilesToProcess(&members);
        archive.Extract();
    } catch (const Exception&) {
    }
    std::filesystem::remove_all(folder);
    return 0;
}
