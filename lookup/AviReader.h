// AVI clips read for the animation control: the first video stream of
// uncompressed 24- or 32-bit frames ("DIB " or BI_RGB), found through the
// idx1 index or, without one, in the movi list's order, and the first audio
// stream when it is PCM of 1 or 2 channels of 8 or 16 bits (any other, or
// one whose chunks can't be found, is left out: the clip is silent). The file
// comes from outside, so every size and offset is checked; a file that cannot
// be shown raises EAviError with the reason, and nothing else escapes the
// reader. Index entries naming one chunk again share its decoded picture, and
// the pictures together never take more than the file's own size.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

class EAviError : public Exception {
public:
    using Exception::Exception;
};

constexpr size_t kMaxAviFileBytes = 64u << 20;
constexpr int32_t kMaxAviSide = 4096;
constexpr size_t kMaxAviFrames = 10000;
// The decoded pictures of a clip together, whose frames are stored at least
// as large as they decode.
constexpr size_t kMaxAviDecodedBytes = kMaxAviFileBytes;

struct TAviAudio {
    uint16_t Channels = 0;
    uint16_t BitsPerSample = 0;
    uint32_t SamplesPerSec = 0;
    // Whole samples of all channels, in the stream's order.
    std::string Pcm;

    bool Present() const { return !Pcm.empty(); }
    uint32_t BlockAlign() const { return uint32_t(Channels) * BitsPerSample / 8; }
    size_t SampleCount() const { return BlockAlign() ? Pcm.size() / BlockAlign() : 0; }
};

struct TAviVideo {
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Scale = 0;
    uint32_t Rate = 0;
    uint32_t Start = 0;
    // Each distinct picture: Height rows of Width blue, green, red triples,
    // top row first.
    std::vector<std::vector<uint8_t>> Pictures;
    // The picture of each frame, in play order.
    std::vector<uint32_t> Frames;
    TAviAudio Audio;

    const std::vector<uint8_t>& FramePixels(size_t Frame) const { return Pictures[Frames[Frame]]; }

    // The time of one frame in milliseconds, rounded, at least 1.
    uint32_t FramePeriod() const;
};

TAviVideo ReadAvi(const std::string& Bytes);
// A Windows path of the machine.
TAviVideo ReadAviFile(const std::string& FileName);
