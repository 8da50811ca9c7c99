// One track of an audio-CD image as a WAV file: 44.1 kHz 16-bit stereo PCM,
// the track's frames from the BIN file (silence where the image has a
// PREGAP).
#pragma once

#include "platform/win/kernel/DiscImage.h"

#include <filesystem>
#include <ostream>

// The 44-byte RIFF header of a PCM WAV file holding dataBytes of audio.
std::string WaveHeader(uint32_t dataBytes);

// Writes the track (1 = the first) to out; throws Exception when the track
// is not on the disc or the BIN file can't be read.
void WriteTrackWave(const TDiscImage& image, int track, std::ostream& out);
