/*
 * Builds the 44-byte track files of an audio disc from its table of contents and writes one per
 * track into a folder. CdaFileOf sets each header field at a fixed offset, using PutDword for
 * little-endian numbers and PutMsf for a frame count split into frame, second and minute.
 * WriteCdaFiles empties the folder first and stops with a filesystem_error at the first file it
 * can't write.
 */
#include "platform/win/kernel/CdaFiles.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void PutDword(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutMsf(uint8_t* at, uint32_t frames)
{
    const TMsf msf = MsfOf(frames);
    // Frames go in the lowest byte, then seconds, then minutes; the fourth byte stays 0.
    PutDword(at, msf.frames | (msf.seconds << 8) | (msf.minutes << 16));
}

} // namespace

std::string CdaFileName(int track)
{
    char name[16];
    // Track 1 gives Track01.cda, and track 12 gives Track12.cda.
    std::snprintf(name, sizeof name, "Track%02d.cda", track);
    return name;
}

std::array<uint8_t, kCdaFileSize> CdaFileOf(const TDiscToc& toc, int track)
{
    // The array starts zeroed, so every byte no field writes, such as 21 and 23, stays 0.
    std::array<uint8_t, kCdaFileSize> file{};
    std::memcpy(&file[0], "RIFF", 4);
    // The RIFF size counts the bytes after its own field: 44 - 8 = 36.
    PutDword(&file[4], kCdaFileSize - 8);
    std::memcpy(&file[8], "CDDAfmt ", 8);
    PutDword(&file[16], 24);
    file[20] = 1; // format version, 16 bits
    file[22] = static_cast<uint8_t>(track);
    PutDword(&file[24], toc.Serial());
    const uint32_t start = toc.TrackStart(track);
    // The sector start is counted from the end of the lead-in, while the MSF copy at 36 keeps the
    // absolute start.
    PutDword(&file[28], start - kLeadInFrames);
    PutDword(&file[32], toc.TrackSectors(track));
    PutMsf(&file[36], start);
    PutMsf(&file[40], toc.TrackSectors(track));
    return file;
}

void WriteCdaFiles(const fs::path& folder, const TDiscToc& toc)
{
    // Emptying the folder first removes the track files of an earlier disc that had more tracks.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int track = 1; track <= toc.TrackCount(); ++track) {
        const auto file = CdaFileOf(toc, track);
        std::ofstream out(folder / CdaFileName(track), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), file.size());
        // Write failures surface at the flush and are thrown as filesystem_error, which
        // PlaceCdMedium catches.
        if (!out.flush())
            throw fs::filesystem_error("can't write a track file", folder / CdaFileName(track),
                                       std::make_error_code(std::errc::io_error));
    }
}
