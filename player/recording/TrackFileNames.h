// File names of the tracks a batch extracts, made from the disc's data:
// artist, album and song come from outside (the disc database, a CDDB
// server), so each is made safe before it becomes part of a name.
#pragma once

#include <cstdint>
#include <set>
#include <string>

enum TNamePart { npArtist, npAlbum, npSong, npTrack };
using TNameParts = uint8_t; // bit n = TNamePart n
constexpr TNameParts NamePart(TNamePart Part)
{
    return TNameParts(1u << Part);
}

// The text with every character that can't stand in a file name (quotes,
// slashes, ":", "*", "?", "<", ">", "|" and control characters) replaced by
// "_".
std::string SafeNamePart(const std::string& Text);

// The WAV name of a track ("Artist- Song 07.wav" and its fallbacks), safe to
// use as one file name: no leading dots, at most kMaxTrackNameLength
// characters before ".wav".
constexpr size_t kMaxTrackNameLength = 200;
std::string ComposeTrackFileName(TNameParts Parts, const std::string& Artist, const std::string& Album,
                                 const std::string& Song, int32_t Track);

// Hands out each name once, without regard to case: a name given before
// comes back as "name (2).ext", "name (3).ext" and so on.
class TUniqueNames {
public:
    std::string Claim(const std::string& Name);

private:
    bool Taken(const std::string& Name) const;
    std::set<std::string> taken_;
};
