/*
 * Writes one track of a loaded disc image as a PCM WAV stream. WaveHeader fixes the size from the
 * track's sector count in the table of contents. WriteTrackWave then intersects the track with
 * each audio span of the image. TFrameCopier turns each overlap into either bytes copied from the
 * BIN file or zero-filled silence, in the order of the spans.
 */
#include "tools/velrip/TrackWave.h"

#include "platform/win/kernel/CueSheet.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

constexpr uint32_t kSampleRate = 44100;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBitsPerSample = 16;
// 75 frames are one second of CD audio; copying and silence move data in chunks of this size.
constexpr uint32_t kFramesPerChunk = 75;

void PutLittle(std::string& out, uint32_t value, int bytes)
{
    // Least significant byte first: 44100 (0xAC44) becomes 44 AC 00 00.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

class TFrameCopier {
public:
    TFrameCopier(const TDiscImage& image, std::ostream& out) : bin_(image.binFile, std::ios::binary), out_(out)
    {
        if (!bin_)
            throw Exception("can't read " + image.binFile.string());
    }

    void Silence(uint32_t frames)
    {
        const std::vector<char> zeros(size_t(kFramesPerChunk) * kBytesPerFrame, 0);
        // The last chunk is cut to what remains. For 200 frames the writes are 75, 75 and 50
        // frames.
        for (uint32_t done = 0; done < frames; done += kFramesPerChunk)
            out_.write(zeros.data(), std::streamsize(std::min(kFramesPerChunk, frames - done)) * kBytesPerFrame);
    }

    void Copy(uint32_t fileFrame, uint32_t frames)
    {
        std::vector<char> chunk(size_t(kFramesPerChunk) * kBytesPerFrame);
        // Each call seeks anew, so spans need not lie next to each other in the BIN file.
        bin_.seekg(std::streamoff(fileFrame) * kBytesPerFrame);
        for (uint32_t done = 0; done < frames; done += kFramesPerChunk) {
            const auto bytes = std::streamsize(std::min(kFramesPerChunk, frames - done)) * kBytesPerFrame;
            if (!bin_.read(chunk.data(), bytes))
                throw Exception("the BIN file ends early");
            out_.write(chunk.data(), bytes);
        }
    }

private:
    std::ifstream bin_;
    std::ostream& out_;
};

} // namespace

std::string WaveHeader(uint32_t dataBytes)
{
    std::string header = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    PutLittle(header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    PutLittle(header, 16, 4);
    PutLittle(header, 1, 2);
    PutLittle(header, kChannels, 2);
    PutLittle(header, kSampleRate, 4);
    // The byte rate is 44100 × 2 × 16 / 8 = 176400, and the block align is 4 bytes per stereo
    // sample.
    PutLittle(header, kSampleRate * kChannels * kBitsPerSample / 8, 4);
    PutLittle(header, kChannels * kBitsPerSample / 8, 2);
    PutLittle(header, kBitsPerSample, 2);
    header += "data";
    PutLittle(header, dataBytes, 4);
    return header;
}

void WriteTrackWave(const TDiscImage& image, int track, std::ostream& out)
{
    if (track < 1 || track > image.toc.TrackCount())
        throw Exception("the disc has no track " + std::to_string(track));
    const uint32_t first = image.toc.TrackStart(track);
    const uint32_t end = first + image.toc.TrackSectors(track);
    out << WaveHeader((end - first) * kBytesPerFrame);
    TFrameCopier copier(image, out);
    for (const TAudioSpan& span : image.audio) {
        // The track covers [first, end), and only its overlap with each span is written. For a
        // track at 15000–30000 and a span starting at 10000 with 25000 frames and file offset 0,
        // frames 5000 onward of the file are copied, 15000 frames in all.
        const uint32_t from = std::max(first, span.discStart);
        const uint32_t to = std::min(end, span.discStart + span.frames);
        if (from >= to)
            continue;
        if (span.fileStart)
            copier.Copy(*span.fileStart + (from - span.discStart), to - from);
        else
            copier.Silence(to - from);
    }
    // The stream's state is checked once, after every write.
    if (!out)
        throw Exception("the WAV file can't be written");
}
