// Writes AVI clips of uncompressed 24-bit frames (one video stream, "DIB "
// frames bottom-up as the format keeps them, an idx1 index), for the
// project's animations and the AVI reader's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TAviClipSpec {
    int32_t Width = 0;
    int32_t Height = 0;
    // Frames per second as Rate / Scale.
    uint32_t Scale = 1;
    uint32_t Rate = 15;
    // Each frame: Height rows of Width blue, green, red triples, top row first.
    std::vector<std::vector<uint8_t>> Frames;
};

std::string AviFileBytes(const TAviClipSpec& Clip);
