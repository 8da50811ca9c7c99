// The CDDB view of the disc in the drive: its table of contents (the start of
// every track in frames of 1/75 s, the lead-out after the last), the 8-digit
// disc id and the body of the query request. The disc is read through the
// main window's CD device control; each routine puts back the time format
// the device had. A table a CDDB id cannot describe (no tracks, more than 99,
// a lead-out not after the first track) or a track start the device cannot
// give raises ECDDBTableOfContents.
// Window thread only.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TQuenmarkMediaPlayer;

class ECDDBTableOfContents : public Exception {
public:
    using Exception::Exception;
};

// Entry i describes track i + 1; the entry after the last track holds the
// lead-out (only its frame offset).
struct TTOCEntry {
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    int32_t FrameOffset = 0;
};

constexpr int32_t kMaxCDDBTracks = 99;
extern std::array<TTOCEntry, 256> TOCTable;

// A table of contents by frame offsets: track starts and the lead-out.
struct TCDDBDisc {
    std::vector<int32_t> TrackStarts;
    int32_t LeadOut = 0;
};

// Fills the track entries of TOCTable from the device's track starts.
void FillTOC(TQuenmarkMediaPlayer& Player);
// The sum of v's decimal digits; 0 for v <= 0.
int32_t DigitSum(int32_t v);
std::string ComputeCDDBDiscId(TQuenmarkMediaPlayer& Player);
// The frame offsets of all tracks, joined by "+".
std::string CDDBTrackOffsets(TQuenmarkMediaPlayer& Player);
// The lead-out's frame offset div 75.
std::string CDDBDiscSeconds(TQuenmarkMediaPlayer& Player);
// "cmd=cddb+query+<id>+<n>+<offsets>+<seconds>&hello=<HelloUser>+Velmorin32+<version>&proto=4".
// HelloUser is the user name, "+" and the host, each already encoded.
std::string BuildCDDBQuery(TQuenmarkMediaPlayer& Player, const std::string& HelloUser);

// The start of a track in frames, asked from the open MCI device directly;
// raises ECDDBTableOfContents with MCI's reason when the device cannot say.
int32_t CDDBTrackStart(uint32_t DeviceID, uint32_t Track);

// The same computations on a table given by its frame offsets (raise as
// above on a table CDDB cannot describe).
TCDDBDisc ReadCDDBDisc(TQuenmarkMediaPlayer& Player);
uint32_t CDDBDiscIdOf(const TCDDBDisc& Disc);
std::string CDDBDiscIdText(uint32_t Id);

// A hello part (user, host, program version) form-encoded: letters, digits
// and "-", "_", "." stay; every other byte becomes "%" and two upper-case
// hexadecimal digits.
std::string EncodeHelloPart(const std::string& Text);
