/*
 * Keeps a table of contents checked at construction, and derives from it the track lengths, the
 * track holding a frame and the Windows volume serial.
 */
#include "platform/win/kernel/DiscToc.h"

#include <stdexcept>

TDiscToc::TDiscToc(std::vector<uint32_t> trackStarts, uint32_t leadOut)
    : starts_(std::move(trackStarts)), leadOut_(leadOut)
{
    // Past this check starts_ is nonempty and each track's next boundary lies above its start, so
    // the subtractions below can't wrap.
    if (starts_.empty() || starts_.size() > size_t(kMaxTracks))
        throw std::invalid_argument("a disc has 1 to 99 tracks");
    for (size_t i = 0; i < starts_.size(); ++i) {
        const uint32_t next = i + 1 < starts_.size() ? starts_[i + 1] : leadOut_;
        if (starts_[i] >= next)
            throw std::invalid_argument("track starts must increase and lie before the lead-out");
    }
}

uint32_t TDiscToc::TrackSectors(int track) const
{
    const uint32_t next = track < TrackCount() ? TrackStart(track + 1) : leadOut_;
    return next - TrackStart(track);
}

uint32_t TDiscToc::TrackLength(int track) const
{
    return TrackSectors(track) - (track == TrackCount() ? 1 : 0);
}

int TDiscToc::TrackAt(uint32_t frame) const
{
    int track = 1;
    while (track < TrackCount() && TrackStart(track + 1) <= frame)
        ++track;
    return track;
}

DWORD TDiscToc::Serial() const
{
    DWORD serial = 0;
    for (const uint32_t start : starts_) {
        const TMsf msf = MsfOf(start);
        serial += (msf.minutes << 16) | (msf.seconds << 8) | msf.frames;
    }
    if (TrackCount() < 3)
        serial += leadOut_ - starts_.front();
    return serial;
}

TMsf MsfOf(uint32_t frames)
{
    // Example: 4653 frames give 1 minute, 2 seconds, 3 frames.
    return {frames / (60 * kFramesPerSecond), frames / kFramesPerSecond % 60, frames % kFramesPerSecond};
}
