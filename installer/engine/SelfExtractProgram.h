// The self-extracting setup program: the loading program's bytes, a whole
// copy of "setup.1", a whole copy of "files.1" when there is one, and the
// 56-byte trailer that tells where the copies lie (ReadSelfExtractTrailer in
// cmp_TInstall.h reads it back).
#pragma once

#include "installer/engine/cmp_TInstall.h"

#include <array>
#include <cstdint>
#include <string>

// The trailer's bytes: length 14 and "SELFEXTRACTING", a zero, the first and
// last byte of each copy as little-endian int32 (0 and 0 for no "files.1"),
// then 24 zeros.
std::array<uint8_t, kSelfExtractTrailerSize> SelfExtractTrailerBytes(const TSelfExtractTrailer& Trailer);

// Writes Target from Loader, Setup and Files (empty for none) through a file
// beside it, so Target is either the whole program or left as it was. A
// copy that comes short, or a program past 2 GB, raises IEInstall "Cannot
// create the self-extracting exe because %s could not be loaded onto %s".
TSelfExtractTrailer AssembleSelfExtractingProgram(const std::string& Loader, const std::string& Setup,
                                                  const std::string& Files, const std::string& Target);
