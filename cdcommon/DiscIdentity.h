// A disc as a value: read once from the CD device control when the disc
// arrives, then handed to the database, the lookup and the picture window,
// which never ask the control themselves who the disc is.
#pragma once

#include "cdcommon/DiscTableOfContents.h"

#include <cstdint>
#include <optional>
#include <string>

class TQuenmarkMediaPlayer;

struct TDiscIdentity {
    // The disc key; 0 for no usable disc.
    int32_t Key = 0;
    uint32_t Tracks = 0;
    // The table of contents and its CDDB id; without an id, CDDBProblem says
    // why CDDB cannot look the disc up.
    TCDDBDisc TableOfContents;
    std::optional<uint32_t> CDDBId;
    std::string CDDBProblem;

    bool Usable() const { return Key != 0; }
    // The disc's section of "Velmorin.ini": "CD" and the key ("CD0" for none).
    std::string Section() const;
    // The table of contents with an id; raises ECDDBTableOfContents with
    // CDDBProblem for a disc CDDB cannot look up.
    const TCDDBDisc& CDDBTableOfContents() const;
    bool operator==(const TDiscIdentity&) const = default;
};

// The disc in the player's device; no usable disc while the device is not
// ready. The device's time format is put back.
TDiscIdentity ReadDiscIdentity(TQuenmarkMediaPlayer& Player);
// Whether the player's device still holds the disc: the same track count
// and key.
bool DiscStillIn(TQuenmarkMediaPlayer& Player, const TDiscIdentity& Disc);
