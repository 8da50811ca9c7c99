// The CDDB view of a disc: its table of contents (the start of every track
// in frames of 1/75 s, the lead-out after the last), the 8-digit disc id and
// the body of the query request. The lookup builds them from the disc value
// the main window hands it; the routines taking the CD device control read
// the disc through it and put back the time format the device had. A table
// a CDDB id cannot describe (no tracks, more than 99, a lead-out not after
// the first track) or a track start the device cannot give raises
// ECDDBTableOfContents.
// Window thread only.
#pragma once

#include "cdcommon/DiscTableOfContents.h"

#include <cstdint>
#include <string>
#include <vector>

class TQuenmarkMediaPlayer;

// Entry i describes track i + 1; the entry after the last track holds the
// lead-out (only its frame offset).
struct TTOCEntry {
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    int32_t FrameOffset = 0;
};

// The entries of a table of contents, the lead-out's last.
std::vector<TTOCEntry> TOCTableOf(const TCDDBDisc& Disc);
// The entries of the disc in the player's device.
std::vector<TTOCEntry> FillTOC(TQuenmarkMediaPlayer& Player);
std::string ComputeCDDBDiscId(TQuenmarkMediaPlayer& Player);
// The frame offsets of all tracks, joined by "+".
std::string CDDBTrackOffsets(TQuenmarkMediaPlayer& Player);
// The lead-out's frame offset div 75.
std::string CDDBDiscSeconds(TQuenmarkMediaPlayer& Player);
// "cmd=cddb+query+<id>+<n>+<offsets>+<seconds>&hello=<HelloUser>+Velmorin32+<version>&proto=4".
// HelloUser is the user name, "+" and the host, each already encoded.
std::string BuildCDDBQuery(const TCDDBDisc& Disc, const std::string& HelloUser);
std::string BuildCDDBQuery(TQuenmarkMediaPlayer& Player, const std::string& HelloUser);

// A hello part (user, host, program version) form-encoded: letters, digits
// and "-", "_", "." stay; every other byte becomes "%" and two upper-case
// hexadecimal digits.
std::string EncodeHelloPart(const std::string& Text);
