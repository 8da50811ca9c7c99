// The table of contents of an audio CD: where each track starts and where the
// lead-out begins, in frames (1/75 second) from the start of the disc, the
// 2-second lead-in included (a first track usually starts at frame 150).
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr uint32_t kFramesPerSecond = 75;
constexpr uint32_t kLeadInFrames = 150;
constexpr int kMaxTracks = 99;

class TDiscToc {
public:
    TDiscToc() = default;
    // Track starts in increasing order, each below the lead-out; at most 99.
    TDiscToc(std::vector<uint32_t> trackStarts, uint32_t leadOut);

    int TrackCount() const { return static_cast<int>(starts_.size()); }
    // Track numbers count from 1.
    uint32_t TrackStart(int track) const { return starts_.at(track - 1); }
    uint32_t LeadOut() const { return leadOut_; }
    // As the CD-audio device reports it: the distance to the next track's start;
    // for the last track to the lead-out less one frame.
    uint32_t TrackLength(int track) const;
    // The distance to the next start or the lead-out (the sectors of the track).
    uint32_t TrackSectors(int track) const;
    // The last position a play can reach: one frame before the lead-out.
    uint32_t End() const { return leadOut_ - 1; }
    // The track holding the frame: the first one for positions before it.
    int TrackAt(uint32_t frame) const;
    // The volume serial number Windows derived from an audio CD's table of
    // contents: the sum of every track start's packed minute, second and frame
    // (minute << 16 | second << 8 | frame), plus the playing time in frames for
    // a disc of fewer than three tracks.
    DWORD Serial() const;

    bool operator==(const TDiscToc&) const = default;

private:
    std::vector<uint32_t> starts_;
    uint32_t leadOut_ = 0;
};

// Minutes, seconds and frames of a frame count.
struct TMsf {
    uint32_t minutes, seconds, frames;
};
TMsf MsfOf(uint32_t frames);
