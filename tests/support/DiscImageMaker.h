// Test discs: a silent audio-CD image (CUE sheet and BIN file) with tracks of
// the given lengths in frames, written into a folder of the test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Returns the CUE sheet's path, "<folder>/<name>.cue".
std::filesystem::path MakeDiscImage(const std::filesystem::path& folder, const std::vector<uint32_t>& trackFrames,
                                    const std::string& name = "disc");
