// Writes audio-CD images (a CUE sheet and its BIN file) of sound made by code:
// the demo disc of a new machine and the discs of tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

constexpr uint32_t kSamplesPerFrame = 588; // 44100 stereo samples a second

struct TStereoSample {
    int16_t left = 0;
    int16_t right = 0;
};

// The sound of a track (counted from 1) at a sample counted from its start.
using TTrackSound = std::function<TStereoSample(int track, uint32_t sample)>;

// Writes "<name>.cue" and "<name>.bin" beside it: one track per entry of
// trackFrames, the first starting at the beginning of the BIN file.
void WriteDiscImage(const std::filesystem::path& cueSheet, const std::vector<uint32_t>& trackFrames,
                    const TTrackSound& sound);
