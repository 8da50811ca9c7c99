/*
 * Builds track file names from disc text. Each part has its reserved characters replaced, the
 * chosen parts are joined, and fallbacks cover empty results before the name is trimmed, shortened
 * and given ".wav". TUniqueNames keeps an upper-cased set of every name handed out and adds a
 * counter to repeats.
 */
#include "player/recording/TrackFileNames.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace {

bool Reserved(unsigned char C)
{
    // Reserved means control characters below 0x20, DEL, and the nine characters in the list.
    return C < 0x20 || C == 0x7F || std::string_view("\"/\\:*?<>|").find(static_cast<char>(C)) != std::string_view::npos;
}

std::string TwoDigits(int32_t Track)
{
    return Format("%.2d", {Track});
}

std::string JoinedParts(TNameParts Parts, const std::string& Artist, const std::string& Album, const std::string& Song,
                        int32_t Track)
{
    std::string Name;
    // Example: all four parts with artist "A", album empty, song "S" and track 7 give "A- S 07".
    // Without the track, Trim drops the song's trailing blank.
    if ((Parts & NamePart(npArtist)) && !Artist.empty())
        Name += Artist + "- ";
    if ((Parts & NamePart(npAlbum)) && !Album.empty())
        Name += Album + "- ";
    if ((Parts & NamePart(npSong)) && !Song.empty())
        Name += Song + " ";
    if (Parts & NamePart(npTrack))
        Name += TwoDigits(Track);
    return Trim(Name);
}

std::string WithoutTrailingDashes(std::string Name)
{
    while (!Name.empty() && (Name.back() == ' ' || Name.back() == '-'))
        Name.pop_back();
    return Name;
}

std::string WithoutLeadingDots(std::string Name)
{
    Name.erase(0, Name.find_first_not_of(". "));
    return Name;
}

} // namespace

std::string SafeNamePart(const std::string& Text)
{
    std::string Safe = Text;
    for (char& C : Safe) {
        if (Reserved(static_cast<unsigned char>(C)))
            C = '_';
    }
    return Safe;
}

std::string ComposeTrackFileName(TNameParts Parts, const std::string& Artist, const std::string& Album,
                                 const std::string& Song, int32_t Track)
{
    const std::string SafeArtist = SafeNamePart(Artist);
    const std::string SafeSong = SafeNamePart(Song);
    std::string Name = JoinedParts(Parts, SafeArtist, SafeNamePart(Album), SafeSong, Track);
    // When no chosen part has text, artist and song are used whatever Parts says. With both empty
    // this yields " - ", which the next check catches.
    if (Name.empty())
        Name = SafeArtist + " - " + SafeSong;
    if (Name == " - ")
        Name = "track " + TwoDigits(Track);
    // Leading dots and blanks go first, then the name is cut to kMaxTrackNameLength characters,
    // and blanks or dashes left at the end are dropped. A name made only of dots or dashes ends up
    // empty here.
    Name = WithoutTrailingDashes(WithoutLeadingDots(Name).substr(0, kMaxTrackNameLength));
    if (Name.empty())
        Name = "track " + TwoDigits(Track);
    return Name + ".wav";
}

std::string TUniqueNames::Claim(const std::string& Name)
{
    std::string Candidate = Name;
    const std::string Extension = ExtractFileExt(Name);
    const std::string Stem = Name.substr(0, Name.size() - Extension.size());
    // Example: after "a.wav" is claimed, "A.WAV" becomes "A (2).WAV", then "A (3).WAV" while that
    // is taken too.
    for (int32_t Number = 2; Taken(Candidate); ++Number)
        Candidate = Stem + " (" + std::to_string(Number) + ")" + Extension;
    // Stored upper-cased so later claims compare without regard to case; the returned name keeps
    // its own case.
    taken_.insert(UpperCase(Candidate));
    return Candidate;
}

bool TUniqueNames::Taken(const std::string& Name) const
{
    return taken_.count(UpperCase(Name)) != 0;
}
