/*
 * Writes a silent audio-CD image for a test by creating the folder and having WriteDiscImage write
 * the CUE sheet and its data, with each sample a default-constructed TStereoSample whatever its
 * track and frame.
 */
#include "tests/support/DiscImageMaker.h"

#include "platform/win/kernel/DiscImageWriter.h"

std::filesystem::path MakeDiscImage(const std::filesystem::path& folder, const std::vector<uint32_t>& trackFrames,
                                    const std::string& name)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path cueSheet = folder / (name + ".cue");
    WriteDiscImage(cueSheet, trackFrames, [](int, uint32_t) { return TStereoSample{}; });
    return cueSheet;
}
