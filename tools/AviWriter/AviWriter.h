// Writes AVI clips of uncompressed 24-bit frames (a video stream, "DIB "
// frames bottom-up as the format keeps them, an idx1 index), optionally with
// a PCM audio stream, for the project's animations and the AVI reader's and
// player's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// PCM written as a second stream in one chunk after the frames.
struct TAviAudioSpec {
    uint32_t SamplesPerSec = 8000;
    uint16_t Channels = 1;
    uint16_t BitsPerSample = 8;
    // Whole samples; no audio stream when empty.
    std::string Pcm;
};

struct TAviClipSpec {
    int32_t Width = 0;
    int32_t Height = 0;
    // Frames per second as Rate / Scale.
    uint32_t Scale = 1;
    uint32_t Rate = 15;
    // Each frame: Height rows of Width blue, green, red triples, top row first.
    std::vector<std::vector<uint8_t>> Frames;
    TAviAudioSpec Audio;
};

std::string AviFileBytes(const TAviClipSpec& Clip);
