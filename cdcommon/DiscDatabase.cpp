/*
 * Reads and writes one disc's section of an ini file through TCustomIniFile. The section is named
 * "CD" plus a key that sums the disc's track lengths in milliseconds, and it holds the titles,
 * per-track names, the tape plan, a serial and a picture path. Every read passes a default, so a
 * missing section or key still gives a complete TDiscTitles or TTapePlan. The writers differ in
 * how they treat existing keys: saved titles and plans overwrite them, a new disc's entry keeps
 * names already present, and an imported entry follows another database's key order. The
 * Side1Tracks key also serves as the mark that a disc is known.
 */
#include "cdcommon/DiscDatabase.h"

#include "cdcommon/Misc.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/NumberText.h"

namespace {

constexpr char kSectionPrefix[] = "CD";
constexpr char kArtistIdent[] = "Artist";
constexpr char kTitleIdent[] = "Title";
constexpr char kTapeSizeIdent[] = "TapeSize";
constexpr char kOptimizeIdent[] = "Optimize";
constexpr char kSide1LengthIdent[] = "Side1Length";
constexpr char kSide2LengthIdent[] = "Side2Length";
constexpr char kPlayOrderIdent[] = "PlayOrder";
constexpr char kCDASNIdent[] = "CDASN";
constexpr char kSideLengthDefault[] = "30.0";

constexpr char kArtistDefault[] = "Unknown Artist";
constexpr char kTitleDefault[] = "Unknown Title";

float ReadSideMinutes(TCustomIniFile& Ini, const std::string& Section, const char* Ident)
{
    // The stored text is parsed leniently, so stray characters around the number are dropped; a
    // text with no digits gives 0, and a missing key gives 30.
    return static_cast<float>(StrToFloatLenient(Ini.ReadString(Section, Ident, kSideLengthDefault)));
}

// Writes the value only where the section has no such key yet.
void WriteMissing(TCustomIniFile& Ini, const std::string& Section, const std::string& Ident, const std::string& Value)
{
    // Lets WriteDefaultDiscEntry run over a section that already holds names without overwriting
    // them.
    if (!Ini.ValueExists(Section, Ident))
        Ini.WriteString(Section, Ident, Value);
}

// The plan's keys in the order a new disc's entry has them; an empty
// Optimize key comes after the tape size when asked for.
void WritePlanKeys(TCustomIniFile& Ini, const std::string& Section, const TTapePlan& Plan, bool WithOptimize)
{
    Ini.WriteString(Section, kSide1TracksIdent, Plan.Side1Tracks);
    Ini.WriteString(Section, kSide2TracksIdent, Plan.Side2Tracks);
    Ini.WriteString(Section, kTapeSizeIdent, Plan.TapeSize);
    // The Optimize key is written empty; it appears only in first-time entries, between TapeSize
    // and Side1Length.
    if (WithOptimize)
        Ini.WriteString(Section, kOptimizeIdent, "");
    // StrReal writes the runtime's exponent form, not a short decimal; ReadSideMinutes parses it
    // back.
    Ini.WriteString(Section, kSide1LengthIdent, StrReal(Plan.Side1Minutes));
    Ini.WriteString(Section, kSide2LengthIdent, StrReal(Plan.Side2Minutes));
}

void WriteTrackNames(TCustomIniFile& Ini, const std::string& Section, const std::vector<std::string>& Names)
{
    // Names are numbered from 1 in vector order, so Names[0] goes to Track1. Keys for tracks
    // beyond the vector are left as they were.
    int32_t track = 0;
    for (const std::string& name : Names)
        Ini.WriteString(Section, TrackIdent(++track), name);
}

} // namespace

int32_t DiscKeyOfLengths(const std::vector<uint32_t>& TrackLengths)
{
    // The sum is unsigned and wraps modulo 2^32, and the cast may give a negative key. Example:
    // three tracks of 300000 ms give 900000, and the section "CD900000".
    uint32_t sum = 0;
    for (const uint32_t length : TrackLengths)
        sum += length;
    return static_cast<int32_t>(sum);
}

int32_t ComputeDiscKey(TQuenmarkMediaPlayer& Player)
{
    // While the device is not ready no track is queried, and the result is the unusable key 0.
    if (Player.Mode() == mpNotReady)
        return 0;
    // The scope switches the device to milliseconds for the length queries and restores the
    // previous format when the function returns, including when it throws.
    const TTimeFormatScope Milliseconds(Player, tfMilliseconds);
    std::vector<uint32_t> Lengths;
    for (uint32_t Track = 1, Tracks = Player.Tracks(); Track <= Tracks; ++Track)
        Lengths.push_back(Player.TrackLength(Track));
    return DiscKeyOfLengths(Lengths);
}

std::string DiscSectionName(int32_t DiscKey)
{
    return kSectionPrefix + IntToStr(DiscKey);
}

std::string TrackIdent(int32_t Track)
{
    return "Track" + IntToStr(Track);
}

std::string DefaultTrackName(int32_t Track)
{
    return "Track " + IntToStr(Track);
}

bool DiscIsKnown(TCustomIniFile& Ini, const std::string& Section)
{
    // Only the key's presence counts, so an empty Side1Tracks still marks the disc as known.
    return Ini.ValueExists(Section, kSide1TracksIdent);
}

TDiscTitles ReadDiscTitles(TCustomIniFile& Ini, const std::string& Section, int32_t TrackCount)
{
    TDiscTitles titles;
    // Missing keys give the "Unknown ..." defaults. These differ from the lower-case titles that
    // WriteDefaultDiscEntry stores for a new disc.
    titles.Artist = Ini.ReadString(Section, kArtistIdent, kArtistDefault);
    titles.Title = Ini.ReadString(Section, kTitleIdent, kTitleDefault);
    for (int32_t track = 1; track <= TrackCount; ++track)
        titles.TrackNames.push_back(Ini.ReadString(Section, TrackIdent(track), DefaultTrackName(track)));
    return titles;
}

void WriteDiscTitles(TCustomIniFile& Ini, const std::string& Section, const TDiscTitles& Titles)
{
    Ini.WriteString(Section, kArtistIdent, Titles.Artist);
    Ini.WriteString(Section, kTitleIdent, Titles.Title);
    WriteTrackNames(Ini, Section, Titles.TrackNames);
}

void WriteImportedDiscEntry(TCustomIniFile& Ini, const std::string& Section, const TDiscTitles& Titles,
                            const std::string& PlayOrder, const std::string& Serial)
{
    // Title is written before Artist here, the reverse of WriteDiscTitles, to keep the imported
    // database's key order.
    Ini.WriteString(Section, kTitleIdent, Titles.Title);
    Ini.WriteString(Section, kArtistIdent, Titles.Artist);
    Ini.WriteString(Section, kPlayOrderIdent, PlayOrder);
    WriteTrackNames(Ini, Section, Titles.TrackNames);
    Ini.WriteString(Section, kCDASNIdent, Serial);
}

TTapePlan ReadTapePlan(TCustomIniFile& Ini, const std::string& Section)
{
    TTapePlan plan;
    // A missing side list reads as kNoSavedPlan, which callers test to tell that no plan was
    // saved.
    plan.Side1Tracks = Ini.ReadString(Section, kSide1TracksIdent, kNoSavedPlan);
    plan.Side2Tracks = Ini.ReadString(Section, kSide2TracksIdent, kNoSavedPlan);
    plan.TapeSize = Ini.ReadString(Section, kTapeSizeIdent, kDefaultTapeSize);
    plan.Side1Minutes = ReadSideMinutes(Ini, Section, kSide1LengthIdent);
    plan.Side2Minutes = ReadSideMinutes(Ini, Section, kSide2LengthIdent);
    return plan;
}

void WriteTapePlan(TCustomIniFile& Ini, const std::string& Section, const TTapePlan& Plan)
{
    // Every plan key is overwritten, and no Optimize key is written.
    WritePlanKeys(Ini, Section, Plan, false);
}

void WriteFirstTapePlan(TCustomIniFile& Ini, const std::string& Section, const TTapePlan& Plan)
{
    WritePlanKeys(Ini, Section, Plan, true);
}

void WriteDefaultDiscEntry(TCustomIniFile& Ini, const std::string& Section, const TTapePlan& Plan, int32_t TrackCount,
                           const std::string& Serial)
{
    // The plan is always written, even over an existing plan. Only the titles and track names
    // below are kept when present.
    WriteFirstTapePlan(Ini, Section, Plan);
    WriteMissing(Ini, Section, kTitleIdent, kNewTitle);
    WriteMissing(Ini, Section, kArtistIdent, kNewArtist);
    // Each track from 1 to TrackCount gets "Track n" unless it already has a name; TrackCount 0
    // writes no names.
    for (int32_t track = 1; track <= TrackCount; ++track)
        WriteMissing(Ini, Section, TrackIdent(track), DefaultTrackName(track));
    // The serial is always overwritten, unlike the names.
    Ini.WriteString(Section, kCDASNIdent, Serial);
}

std::string ReadDiscPicture(TCustomIniFile& Ini, const std::string& Section)
{
    // Returns "" when the key is missing, which callers treat as no picture.
    return Ini.ReadString(Section, kCDPicIdent, "");
}
