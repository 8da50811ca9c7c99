// One disc's section of "Velmorin.ini": its name from the disc key, and the
// disc's titles and tape plan as they are loaded, saved and first written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TCustomIniFile;
class TQuenmarkMediaPlayer;

// The disc key: the sum of the track lengths in milliseconds (32 bits).
// 0 means no usable disc, whose section "CD0" is never read or written.
int32_t DiscKeyOfLengths(const std::vector<uint32_t>& TrackLengths);
// The key of the disc in the player's device: its track lengths read in
// milliseconds (the time format is put back); 0 while the device is not ready.
int32_t ComputeDiscKey(TQuenmarkMediaPlayer& Player);
// "CD" and the key in decimal.
std::string DiscSectionName(int32_t DiscKey);

constexpr char kSide1TracksIdent[] = "Side1Tracks";
constexpr char kSide2TracksIdent[] = "Side2Tracks";
constexpr char kCDPicIdent[] = "CDPic";
constexpr char kGenreIdent[] = "Genre";
constexpr char kGenreDefault[] = "Other";
// The titles a new disc gets.
constexpr char kNewArtist[] = "unknown artist";
constexpr char kNewTitle[] = "unknown";
// Side lists read with this default have no saved plan.
constexpr char kNoSavedPlan[] = "ERROR";
constexpr char kDefaultTapeSize[] = "60 minutes";

// "Track" and the number: the key of a track's name.
std::string TrackIdent(int32_t Track);
// "Track " and the number: a track's name until it has one.
std::string DefaultTrackName(int32_t Track);

// A disc is in the database when its section has the key Side1Tracks, even
// empty (every track on side two, or none fits).
bool DiscIsKnown(TCustomIniFile& Ini, const std::string& Section);

// Artist, title and one name per track.
struct TDiscTitles {
    std::string Artist;
    std::string Title;
    std::vector<std::string> TrackNames;
    bool operator==(const TDiscTitles&) const = default;
};

// Read with the defaults "Unknown Artist", "Unknown Title" and "Track " +
// number, for tracks 1 to TrackCount.
TDiscTitles ReadDiscTitles(TCustomIniFile& Ini, const std::string& Section, int32_t TrackCount);
// Artist, Title and Track1 ... TrackN.
void WriteDiscTitles(TCustomIniFile& Ini, const std::string& Section, const TDiscTitles& Titles);
// The entry copied from the system CD player's database, keys in its order:
// Title, Artist, PlayOrder, Track1 ... TrackN and last CDASN, the serial.
void WriteImportedDiscEntry(TCustomIniFile& Ini, const std::string& Section, const TDiscTitles& Titles,
                            const std::string& PlayOrder, const std::string& Serial);

// The tape plan: the side lists as text ("1, 2, 3"), the tape size's caption
// and the two sides' capacities in minutes.
struct TTapePlan {
    std::string Side1Tracks;
    std::string Side2Tracks;
    std::string TapeSize;
    float Side1Minutes = 30;
    float Side2Minutes = 30;
    bool operator==(const TTapePlan&) const = default;
};

// Read with the defaults "ERROR" (no saved plan), "60 minutes" and "30.0".
TTapePlan ReadTapePlan(TCustomIniFile& Ini, const std::string& Section);
// The plan of a saved disc. Capacities are the runtime's exponent text with
// fifteen digits: 30 is " 3.00000000000000E+0001".
void WriteTapePlan(TCustomIniFile& Ini, const std::string& Section, const TTapePlan& Plan);
// The plan of a disc written for the first time (new or imported): the plan
// and an empty Optimize key.
void WriteFirstTapePlan(TCustomIniFile& Ini, const std::string& Section, const TTapePlan& Plan);

// The entry of a new disc: the plan, then Title "unknown", Artist "unknown
// artist", "Track " + number for tracks 1 to TrackCount and CDASN the disc's
// serial. Names already in the section (a disc whose plan was lost, or one
// looked up meanwhile) are kept.
void WriteDefaultDiscEntry(TCustomIniFile& Ini, const std::string& Section, const TTapePlan& Plan, int32_t TrackCount,
                           const std::string& Serial);

// The full path of the disc's picture, "" for none.
std::string ReadDiscPicture(TCustomIniFile& Ini, const std::string& Section);
