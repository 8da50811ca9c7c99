#include "lookup/cddbTOC.h"

#include "cdcommon/Globalv.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "platform/win/mm/Mci.h"

#include <cstdio>

std::array<TTOCEntry, 256> TOCTable{};

namespace {

constexpr int32_t kFramesPerSecond = 75;
constexpr int32_t kFramesPerMinute = 60 * kFramesPerSecond;
constexpr size_t kMaxVersionLength = 255;

int32_t FramesOfMSF(DWORD MSF)
{
    return MCI_MSF_MINUTE(MSF) * kFramesPerMinute + MCI_MSF_SECOND(MSF) * kFramesPerSecond + MCI_MSF_FRAME(MSF);
}

TTOCEntry EntryOf(int32_t FrameOffset)
{
    return {FrameOffset / kFramesPerMinute, FrameOffset / kFramesPerSecond % 60, FrameOffset};
}

// Puts the device into MSF for its life and back into the format it had.
class TMSFTimeFormat {
public:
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
    if (Tracks == 0)
        throw ECDDBTableOfContents("The disc has no tracks to look up.");
    if (Tracks > size_t(kMaxCDDBTracks))
        throw ECDDBTableOfContents("The disc has more than 99 tracks; CDDB cannot look it up.");
}

void CheckDisc(const TCDDBDisc& Disc)
{
    CheckTrackCount(Disc.TrackStarts.size());
    const int32_t First = Disc.TrackStarts.front();
    if (First < 0 || Disc.LeadOut <= First)
        throw ECDDBTableOfContents("The disc's table of contents ends before its first track.");
    if (Disc.LeadOut / kFramesPerSecond - First / kFramesPerSecond > 0xFFFF)
        throw ECDDBTableOfContents("The disc's table of contents is longer than CDDB can describe.");
}

void StoreInTable(const TCDDBDisc& Disc)
{
    const size_t Tracks = Disc.TrackStarts.size();
    for (size_t i = 0; i < Tracks; ++i)
        TOCTable[i] = EntryOf(Disc.TrackStarts[i]);
    TOCTable[Tracks].FrameOffset = Disc.LeadOut;
}

std::string VersionText()
{
    std::string Version = ProgramVersion.substr(0, kMaxVersionLength);
    for (char& c : Version)
        if (c == ' ')
            c = '_';
    return EncodeHelloPart(Version);
}

} // namespace

int32_t CDDBTrackStart(uint32_t DeviceID, uint32_t Track)
{
    MCI_STATUS_PARMS Params;
    Params.dwItem = MCI_STATUS_POSITION;
    Params.dwTrack = Track;
    const MCIERROR Error = mciSendCommandA(DeviceID, MCI_STATUS, MCI_WAIT | MCI_TRACK | MCI_STATUS_ITEM,
                                           DWORD_PTR(&Params));
    if (Error != 0) {
        char Reason[256] = "";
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
    CheckTrackCount(Tracks);
    for (uint32_t k = 1; k <= Tracks; ++k)
        Disc.TrackStarts.push_back(CDDBTrackStart(Player.DeviceID(), k));
    Disc.LeadOut = FramesOfMSF(Player.TrackPosition(Tracks)) + FramesOfMSF(Player.TrackLength(Tracks)) + 1;
    CheckDisc(Disc);
    StoreInTable(Disc);
    return Disc;
}

void FillTOC(TQuenmarkMediaPlayer& Player)
{
    ReadCDDBDisc(Player);
}

int32_t DigitSum(int32_t v)
{
    int32_t Sum = 0;
    for (; v > 0; v /= 10)
        Sum += v % 10;
    return Sum;
}

uint32_t CDDBDiscIdOf(const TCDDBDisc& Disc)
{
    CheckDisc(Disc);
    uint32_t Sum = 0;
    for (int32_t Start : Disc.TrackStarts)
        Sum += uint32_t(DigitSum(Start / kFramesPerSecond));
    const uint32_t Seconds = uint32_t(Disc.LeadOut / kFramesPerSecond - Disc.TrackStarts.front() / kFramesPerSecond);
    return (Sum % 255) << 24 | Seconds << 8 | uint32_t(Disc.TrackStarts.size());
}

std::string CDDBDiscIdText(uint32_t Id)
{
    char Text[9];
    std::snprintf(Text, sizeof Text, "%08x", Id);
    return Text;
}

std::string ComputeCDDBDiscId(TQuenmarkMediaPlayer& Player)
{
    return CDDBDiscIdText(CDDBDiscIdOf(ReadCDDBDisc(Player)));
}

std::string CDDBTrackOffsets(TQuenmarkMediaPlayer& Player)
{
    std::string Offsets;
    for (int32_t Start : ReadCDDBDisc(Player).TrackStarts)
        Offsets += (Offsets.empty() ? "" : "+") + std::to_string(Start);
    return Offsets;
}

std::string CDDBDiscSeconds(TQuenmarkMediaPlayer& Player)
{
    return std::to_string(ReadCDDBDisc(Player).LeadOut / kFramesPerSecond);
}

std::string BuildCDDBQuery(TQuenmarkMediaPlayer& Player, const std::string& HelloUser)
{
    const TCDDBDisc Disc = ReadCDDBDisc(Player);
    std::string Body = "cmd=cddb+query+" + CDDBDiscIdText(CDDBDiscIdOf(Disc)) + "+" +
        std::to_string(Disc.TrackStarts.size());
    for (int32_t Start : Disc.TrackStarts)
        Body += "+" + std::to_string(Start);
    Body += "+" + std::to_string(Disc.LeadOut / kFramesPerSecond);
    return Body + "&hello=" + HelloUser + "+Velmorin32+" + VersionText() + "&proto=4";
}

std::string EncodeHelloPart(const std::string& Text)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string Encoded;
    for (unsigned char c : Text) {
        const bool Plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.';
        if (Plain)
            Encoded += char(c);
        else
            Encoded += {'%', Hex[c >> 4], Hex[c & 15]};
    }
    return Encoded;
}
