// A disc's table of contents as CDDB sees it: the start of every track in
// frames of 1/75 s and the lead-out after the last, read from the CD device
// control, and the 8-digit CDDB disc id computed from it. A table a CDDB id
// cannot describe (no tracks, more than 99, a lead-out not after the first
// track) or a track start the device cannot give raises
// ECDDBTableOfContents.
// Window thread only.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

class TQuenmarkMediaPlayer;

class ECDDBTableOfContents : public Exception {
public:
    using Exception::Exception;
};

constexpr int32_t kMaxCDDBTracks = 99;
constexpr int32_t kCDFramesPerSecond = 75;

// A table of contents by frame offsets: track starts and the lead-out.
struct TCDDBDisc {
    std::vector<int32_t> TrackStarts;
    int32_t LeadOut = 0;
    bool operator==(const TCDDBDisc&) const = default;
};

// The start of a track in frames, asked from the open MCI device directly;
// raises ECDDBTableOfContents with MCI's reason when the device cannot say.
int32_t CDDBTrackStart(uint32_t DeviceID, uint32_t Track);
// The table of the disc in the player's device; the device's time format is
// put back.
TCDDBDisc ReadCDDBDisc(TQuenmarkMediaPlayer& Player);

// The sum of v's decimal digits; 0 for v <= 0.
int32_t DigitSum(int32_t v);
uint32_t CDDBDiscIdOf(const TCDDBDisc& Disc);
// Exactly 8 lower-case hexadecimal digits.
std::string CDDBDiscIdText(uint32_t Id);
