/*
 * Reads a disc's CDDB table of contents through MCI and turns it into a CDDB disc id. ReadCDDBDisc
 * switches the device to MSF for the duration of the call, asks for each track start and the last
 * track's position and length, converts the MSF values to frames, and checks that the table can be
 * described. CDDBDiscIdOf packs the digit sum of the track-start seconds modulo 255, the span in
 * seconds from the first track to the lead-out, and the track count into one 32-bit value;
 * CDDBDiscIdText prints it.
 */
#include "cdcommon/DiscTableOfContents.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "platform/win/mm/Mci.h"

#include <cstdio>

namespace {

constexpr int32_t kFramesPerMinute = 60 * kCDFramesPerSecond;

int32_t FramesOfMSF(DWORD MSF)
{
    // Example: 2 minutes, 3 seconds and 10 frames gives 2*4500 + 3*75 + 10 = 9235 frames.
    return MCI_MSF_MINUTE(MSF) * kFramesPerMinute + MCI_MSF_SECOND(MSF) * kCDFramesPerSecond + MCI_MSF_FRAME(MSF);
}

// Puts the device into MSF for its life and back into the format it had.
class TMSFTimeFormat {
public:
    // The previous format is read before the switch. The destructor restores it even when a track
    // query throws.
    explicit TMSFTimeFormat(TQuenmarkMediaPlayer& Player) : player_(Player), saved_(Player.TimeFormat())
    {
        player_.SetTimeFormat(tfMSF);
    }
    ~TMSFTimeFormat() { player_.SetTimeFormat(saved_); }
    TMSFTimeFormat(const TMSFTimeFormat&) = delete;
    TMSFTimeFormat& operator=(const TMSFTimeFormat&) = delete;

private:
    TQuenmarkMediaPlayer& player_;
    TMPTimeFormats saved_;
};

void CheckTrackCount(size_t Tracks)
{
    // Zero tracks also covers Tracks() returning 0 after a failed command.
    if (Tracks == 0)
        throw ECDDBTableOfContents("The disc has no tracks to look up.");
    if (Tracks > size_t(kMaxCDDBTracks))
        throw ECDDBTableOfContents("The disc has more than 99 tracks; CDDB cannot look it up.");
}

void CheckDisc(const TCDDBDisc& Disc)
{
    CheckTrackCount(Disc.TrackStarts.size());
    const int32_t First = Disc.TrackStarts.front();
    // Also rules out a negative start.
    if (First < 0 || Disc.LeadOut <= First)
        throw ECDDBTableOfContents("The disc's table of contents ends before its first track.");
    // The span in whole seconds must fit in the id's 16-bit middle field.
    if (Disc.LeadOut / kCDFramesPerSecond - First / kCDFramesPerSecond > 0xFFFF)
        throw ECDDBTableOfContents("The disc's table of contents is longer than CDDB can describe.");
}

} // namespace

int32_t CDDBTrackStart(uint32_t DeviceID, uint32_t Track)
{
    MCI_STATUS_PARMS Params;
    Params.dwItem = MCI_STATUS_POSITION;
    Params.dwTrack = Track;
    // The position comes back in the device's current time format, and FramesOfMSF decodes it as
    // MSF, so the device must already be in MSF, as ReadCDDBDisc ensures.
    const MCIERROR Error = mciSendCommandA(DeviceID, MCI_STATUS, MCI_WAIT | MCI_TRACK | MCI_STATUS_ITEM,
                                           DWORD_PTR(&Params));
    if (Error != 0) {
        char Reason[256] = "";
        // A failed lookup leaves Reason empty, and the message then ends after the colon.
        mciGetErrorStringA(Error, Reason, sizeof Reason);
        throw ECDDBTableOfContents("The drive cannot give the start of track " + std::to_string(Track) + ": " + Reason);
    }
    return FramesOfMSF(DWORD(Params.dwReturn));
}

TCDDBDisc ReadCDDBDisc(TQuenmarkMediaPlayer& Player)
{
    const TMSFTimeFormat MSF(Player);
    TCDDBDisc Disc;
    const uint32_t Tracks = Player.Tracks();
    // Checked before the loop, so at most 99 track starts are queried.
    CheckTrackCount(Tracks);
    for (uint32_t k = 1; k <= Tracks; ++k)
        Disc.TrackStarts.push_back(CDDBTrackStart(Player.DeviceID(), k));
    // The lead-out is one frame past the end of the last track: its start plus its length, both in
    // MSF.
    Disc.LeadOut = FramesOfMSF(Player.TrackPosition(Tracks)) + FramesOfMSF(Player.TrackLength(Tracks)) + 1;
    CheckDisc(Disc);
    return Disc;
}

int32_t DigitSum(int32_t v)
{
    int32_t Sum = 0;
    // Example: 302 gives 3 + 0 + 2 = 5; 0 and negative values skip the loop and give 0.
    for (; v > 0; v /= 10)
        Sum += v % 10;
    return Sum;
}

uint32_t CDDBDiscIdOf(const TCDDBDisc& Disc)
{
    // The same checks as ReadCDDBDisc, so a hand-built table is bounded the same way before any
    // bits are packed.
    CheckDisc(Disc);
    uint32_t Sum = 0;
    for (int32_t Start : Disc.TrackStarts)
        Sum += uint32_t(DigitSum(Start / kCDFramesPerSecond));
    const uint32_t Seconds = uint32_t(Disc.LeadOut / kCDFramesPerSecond - Disc.TrackStarts.front() / kCDFramesPerSecond);
    // Example: starts at 150 and 22650 frames (2 s and 302 s) and a lead-out at 45150 (602 s). The
    // digit sum is 2 + 5 = 7, the span is 600 s (0x258) and there are 2 tracks, giving 0x07025802.
    return (Sum % 255) << 24 | Seconds << 8 | uint32_t(Disc.TrackStarts.size());
}

std::string CDDBDiscIdText(uint32_t Id)
{
    // Room for eight hex digits and the terminating NUL.
    char Text[9];
    std::snprintf(Text, sizeof Text, "%08x", Id);
    return Text;
}
