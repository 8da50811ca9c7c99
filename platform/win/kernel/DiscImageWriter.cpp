/*
 * Builds an audio-CD image from generated sound. WriteDiscImage writes every track's samples back
 * to back into a BIN file beside the sheet. It then writes a CUE sheet that starts each track
 * where the one before ended, with an INDEX 01 and no PREGAP or INDEX 00.
 */
#include "platform/win/kernel/DiscImageWriter.h"

#include "platform/win/kernel/DiscToc.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string CueTime(uint32_t frames)
{
    const TMsf msf = MsfOf(frames);
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", msf.minutes, msf.seconds, msf.frames);
    return text;
}

std::string CueSheetText(const std::string& binName, const std::vector<uint32_t>& trackFrames)
{
    // Lines end in CRLF, one of the line endings ParseCueSheet accepts.
    std::string text = "FILE \"" + binName + "\" BINARY\r\n";
    uint32_t start = 0;
    for (size_t i = 0; i < trackFrames.size(); ++i) {
        char track[48];
        std::snprintf(track, sizeof track, "  TRACK %02zu AUDIO\r\n", i + 1);
        text += track;
        // Example: trackFrames {100, 200} puts track 1 at 00:00:00 and track 2 at 00:01:25, since
        // 100 frames are 1 second and 25 frames.
        text += "    INDEX 01 " + CueTime(start) + "\r\n";
        start += trackFrames[i];
    }
    return text;
}

void WriteTrack(std::ofstream& bin, int track, uint32_t frames, const TTrackSound& sound)
{
    // 588 samples of 4 bytes make one 2352-byte frame; the whole track is built in memory and
    // written at once.
    std::vector<char> bytes(size_t(frames) * kSamplesPerFrame * 4);
    for (uint32_t sample = 0; sample < frames * kSamplesPerFrame; ++sample) {
        const TStereoSample value = sound(track, sample);
        char* at = &bytes[size_t(sample) * 4];
        // Each channel is stored as 16-bit little-endian, left before right.
        at[0] = static_cast<char>(value.left & 0xFF);
        at[1] = static_cast<char>((value.left >> 8) & 0xFF);
        at[2] = static_cast<char>(value.right & 0xFF);
        at[3] = static_cast<char>((value.right >> 8) & 0xFF);
    }
    bin.write(bytes.data(), std::streamsize(bytes.size()));
}

void WriteText(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out.flush())
        throw fs::filesystem_error("can't write", file, std::make_error_code(std::errc::io_error));
}

} // namespace

void WriteDiscImage(const fs::path& cueSheet, const std::vector<uint32_t>& trackFrames, const TTrackSound& sound)
{
    fs::path binFile = cueSheet;
    binFile.replace_extension(".bin");
    std::ofstream bin(binFile, std::ios::binary);
    for (size_t i = 0; i < trackFrames.size(); ++i)
        WriteTrack(bin, static_cast<int>(i + 1), trackFrames[i], sound);
    // The BIN file is written and its stream checked before the sheet, so a sheet is written only
    // after its sound.
    if (!bin.flush())
        throw fs::filesystem_error("can't write", binFile, std::make_error_code(std::errc::io_error));
    WriteText(cueSheet, CueSheetText(binFile.filename().string(), trackFrames));
}
