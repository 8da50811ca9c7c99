// The demo disc: an audio-CD image of a few short tracks of tones made here,
// so that a fresh machine has a disc to play.
#pragma once

#include <filesystem>

// Writes discs/demo.cue and demo.bin into the machine folder when they are
// missing and inserts the disc into the first CD-ROM drive when that drive is
// empty. Returns the CUE sheet's path.
std::filesystem::path InsertDemoDisc();
