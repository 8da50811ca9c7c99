// The track files an audio CD shows in its root, as the Windows 95 family
// presented them: Track01.cda, Track02.cda, ..., each a 44-byte RIFF "CDDA"
// header holding the disc's serial and the track's place on the disc.
#pragma once

#include "platform/win/kernel/DiscToc.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

constexpr size_t kCdaFileSize = 44;

// "Track01.cda" for track 1.
std::string CdaFileName(int track);

// The header of a track's file: "RIFF", 36, "CDDA", "fmt ", 24, version 1, the
// track number, the serial, then the start and the length in sectors (the start
// counted from the end of the lead-in) and both as frame, second, minute, 0
// (the start as an absolute disc position).
std::array<uint8_t, kCdaFileSize> CdaFileOf(const TDiscToc& toc, int track);

// Fills the folder (made when missing) with the disc's track files and nothing
// else.
void WriteCdaFiles(const std::filesystem::path& folder, const TDiscToc& toc);
