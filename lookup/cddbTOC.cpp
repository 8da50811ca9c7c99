/*
 * Builds the CDDB views of a disc value: a table with minutes, seconds and frame offset for each
 * track plus a lead-out entry, the track offsets joined by "+", the disc length in whole seconds,
 * and the body of a cddb query request. Each overload that takes the player calls ReadCDDBDisc
 * again and hands the result to the disc-value routine, so every call reads the device afresh.
 * EncodeHelloPart percent-encodes the hello parts that go into the query.
 */
#include "lookup/cddbTOC.h"

#include "cdcommon/Globalv.h"

namespace {

constexpr int32_t kFramesPerMinute = 60 * kCDFramesPerSecond;
constexpr size_t kMaxVersionLength = 255;

TTOCEntry EntryOf(int32_t FrameOffset)
{
    // Minutes are not reduced modulo 60 and seconds are within the minute; for 4650 frames at 75
    // per second this gives 4650 / 4500 = 1 minute and 62 % 60 = 2 seconds.
    return {FrameOffset / kFramesPerMinute, FrameOffset / kCDFramesPerSecond % 60, FrameOffset};
}

std::string TrackOffsets(const TCDDBDisc& Disc)
{
    std::string Offsets;
    for (int32_t Start : Disc.TrackStarts)
        Offsets += (Offsets.empty() ? "" : "+") + std::to_string(Start);
    return Offsets;
}

std::string DiscSeconds(const TCDDBDisc& Disc)
{
    // Integer division drops the remaining frames; a lead-out of 225037 frames gives "3000".
    return std::to_string(Disc.LeadOut / kCDFramesPerSecond);
}

std::string VersionText()
{
    // The version is cut to 255 bytes, and its blanks become "_", which EncodeHelloPart keeps as
    // it is instead of writing "%20".
    std::string Version = ProgramVersion.substr(0, kMaxVersionLength);
    for (char& c : Version)
        if (c == ' ')
            c = '_';
    return EncodeHelloPart(Version);
}

} // namespace

std::vector<TTOCEntry> TOCTableOf(const TCDDBDisc& Disc)
{
    std::vector<TTOCEntry> Table;
    for (int32_t Start : Disc.TrackStarts)
        Table.push_back(EntryOf(Start));
    Table.push_back({0, 0, Disc.LeadOut});
    return Table;
}

std::vector<TTOCEntry> FillTOC(TQuenmarkMediaPlayer& Player)
{
    return TOCTableOf(ReadCDDBDisc(Player));
}

std::string ComputeCDDBDiscId(TQuenmarkMediaPlayer& Player)
{
    return CDDBDiscIdText(CDDBDiscIdOf(ReadCDDBDisc(Player)));
}

std::string CDDBTrackOffsets(TQuenmarkMediaPlayer& Player)
{
    return TrackOffsets(ReadCDDBDisc(Player));
}

std::string CDDBDiscSeconds(TQuenmarkMediaPlayer& Player)
{
    return DiscSeconds(ReadCDDBDisc(Player));
}

std::string BuildCDDBQuery(const TCDDBDisc& Disc, const std::string& HelloUser)
{
    // The fields follow the order the query expects: disc id, track count, offsets, and then the
    // length in seconds.
    const std::string Body = "cmd=cddb+query+" + CDDBDiscIdText(CDDBDiscIdOf(Disc)) + "+" +
        std::to_string(Disc.TrackStarts.size()) + "+" + TrackOffsets(Disc) + "+" + DiscSeconds(Disc);
    return Body + "&hello=" + HelloUser + "+Velmorin32+" + VersionText() + "&proto=4";
}

std::string BuildCDDBQuery(TQuenmarkMediaPlayer& Player, const std::string& HelloUser)
{
    return BuildCDDBQuery(ReadCDDBDisc(Player), HelloUser);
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
