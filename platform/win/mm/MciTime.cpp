/*
 * Converts CD positions and lengths between frame counts and MCI's packed time values. TMSF values
 * are anchored to track starts taken from the disc's table of contents. Any format other than
 * milliseconds and MSF is handled as TMSF.
 */
#include "platform/win/mm/MciTime.h"

#include "platform/win/mm/Mci.h"

#include <algorithm>

namespace {

// Frame count of an MSF triple: whole minutes and seconds scaled by kFramesPerSecond, plus the
// frames.
uint32_t FramesOfMsf(BYTE minutes, BYTE seconds, BYTE frames)
{
    return (uint32_t(minutes) * 60 + seconds) * kFramesPerSecond + frames;
}

DWORD MsfValue(uint32_t frames)
{
    const TMsf msf = MsfOf(frames);
    return MCI_MAKE_MSF(BYTE(msf.minutes), BYTE(msf.seconds), BYTE(msf.frames));
}

// Truncates, so a frame that falls part-way into a millisecond reports the millisecond it started
// in.
DWORD Milliseconds(uint32_t frames)
{
    return static_cast<DWORD>(uint64_t(frames) * 1000 / kFramesPerSecond);
}

} // namespace

bool IsCdTimeFormat(DWORD format)
{
    return format == MCI_FORMAT_MILLISECONDS || format == MCI_FORMAT_MSF || format == MCI_FORMAT_TMSF;
}

std::optional<uint32_t> FramesOfPosition(DWORD value, DWORD format, const TDiscToc& toc)
{
    switch (format) {
    case MCI_FORMAT_MILLISECONDS:
        // Rounded up, so that a position given back as it was read is the same frame.
        return static_cast<uint32_t>((uint64_t(value) * kFramesPerSecond + 999) / 1000);
    case MCI_FORMAT_MSF: return FramesOfMsf(MCI_MSF_MINUTE(value), MCI_MSF_SECOND(value), MCI_MSF_FRAME(value));
    default: {
        const int track = MCI_TMSF_TRACK(value);
        // Track numbers run from 1 to TrackCount. A track of zero, or one past the last, has no
        // start.
        if (track < 1 || track > toc.TrackCount())
            return std::nullopt;
        return toc.TrackStart(track) +
            FramesOfMsf(MCI_TMSF_MINUTE(value), MCI_TMSF_SECOND(value), MCI_TMSF_FRAME(value));
    }
    }
}

DWORD PositionValue(uint32_t frames, DWORD format, const TDiscToc& toc)
{
    switch (format) {
    case MCI_FORMAT_MILLISECONDS: return Milliseconds(frames);
    case MCI_FORMAT_MSF: return MsfValue(frames);
    default: {
        const int track = toc.TrackAt(frames);
        // Clamped so that a frame lying before the found track's start gives an offset of zero
        // instead of wrapping round.
        const TMsf msf = MsfOf(frames - std::min(frames, toc.TrackStart(track)));
        return MCI_MAKE_TMSF(BYTE(track), BYTE(msf.minutes), BYTE(msf.seconds), BYTE(msf.frames));
    }
    }
}

DWORD LengthValue(uint32_t frames, DWORD format)
{
    return format == MCI_FORMAT_MILLISECONDS ? Milliseconds(frames) : MsfValue(frames);
}
