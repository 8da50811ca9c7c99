// Positions and lengths of a CD in MCI's time formats: milliseconds, MSF and
// TMSF (see Mci.h for the packing). Positions in milliseconds and MSF are
// absolute on the disc; in TMSF they count from the start of their track.
// Lengths come in milliseconds or, in both MSF and TMSF, as MSF.
#pragma once

#include "platform/win/kernel/DiscToc.h"
#include "platform/win/kernel/WinTypes.h"

#include <optional>

bool IsCdTimeFormat(DWORD format);

// Nothing when a TMSF value names a track the disc does not have.
std::optional<uint32_t> FramesOfPosition(DWORD value, DWORD format, const TDiscToc& toc);
DWORD PositionValue(uint32_t frames, DWORD format, const TDiscToc& toc);
DWORD LengthValue(uint32_t frames, DWORD format);
