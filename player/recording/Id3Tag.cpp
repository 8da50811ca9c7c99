/*
 * Reads and writes the 128-byte ID3 trailer at the end of an MP3 file, and maps genre bytes to
 * names in both directions. The field table fixes each text field's offset and width. Parse and
 * build turn bytes into a TId3Tag and back. The file functions open the file through a descriptor
 * wrapper, check its size, read the last 128 bytes and then either report the tag or write a new
 * one over the old tag or after the end. Each outcome is a TId3FileResult, which Id3FileMessage
 * turns into text for the user.
 */
#include "player/recording/Id3Tag.h"

#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One text field within the record: its first byte and its length in bytes.
struct TField {
    size_t offset;
    size_t width;
};

// The fields lie back to back after "TAG": 3+30=33, 33+30=63, 63+30=93, 93+4=97.
constexpr TField kTitle{3, 30};
constexpr TField kArtist{33, 30};
constexpr TField kAlbum{63, 30};
constexpr TField kYear{93, 4};
// The comment is read over 30 bytes, 97 to 126, so that a tag whose byte 125 is not zero still
// yields its full comment.
constexpr TField kCommentRead{97, 30};
// It is written over 28 bytes, 97+28=125, so that byte 125 stays zero and byte 126 is free for the
// track.
constexpr TField kCommentWritten{97, 28};
constexpr size_t kVersionMark = 125;
constexpr size_t kTrack = 126;
constexpr size_t kGenre = 127;
// The index of "Other" in Id3Genres.
constexpr uint8_t kOtherGenre = 12;

// Text stops at the first zero byte, or fills the whole width when there is none: "Abc" followed
// by zeros gives "Abc".
std::string TextAt(std::string_view Bytes, TField Field)
{
    const std::string_view Text = Bytes.substr(Field.offset, Field.width);
    return std::string(Text.substr(0, Text.find('\0')));
}

void PutText(std::string& Record, TField Field, const std::string& Text)
{
    // Overwrites only as many bytes as the text has, cut to the width, so the record keeps its
    // length. A 40-character title writes 30 bytes; a 5-character one writes 5 and leaves the zero
    // padding after it.
    Record.replace(Field.offset, std::min(Text.size(), Field.width), Text.substr(0, Field.width));
}

std::string UpperTrimmed(const std::string& Text)
{
    return AnsiUpperCase(Trim(Text));
}

// An open file descriptor, closed on the way out.
class TFile {
public:
    // O_CLOEXEC keeps the descriptor out of child processes; on failure fd_ is negative and errno
    // is left for OpenFailure.
    TFile(const std::string& FileName, int Flags) : fd_(::open(HostPathOf(FileName).c_str(), Flags | O_CLOEXEC)) {}
    ~TFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    bool Open() const { return fd_ >= 0; }
    off_t Size() const
    {
        // Gives -1 when fstat fails, which the callers report as Failed.
        struct stat Status {};
        return ::fstat(fd_, &Status) == 0 ? Status.st_size : -1;
    }
    // Whether the file may be written, by its permissions (which a
    // privileged user could otherwise ignore).
    bool Writable() const
    {
        struct stat Status {};
        // True when any one of the three write bits is set.
        return ::fstat(fd_, &Status) == 0 && (Status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
    }
    bool ReadAt(std::string& Bytes, off_t Offset) const
    {
        // pread leaves the file position alone; a short read counts as failure.
        return ::pread(fd_, Bytes.data(), Bytes.size(), Offset) == static_cast<ssize_t>(Bytes.size());
    }
    bool WriteAt(const std::string& Bytes, off_t Offset) const
    {
        // The data is flushed with fsync, and both the write and the flush must succeed.
        return ::pwrite(fd_, Bytes.data(), Bytes.size(), Offset) == static_cast<ssize_t>(Bytes.size()) &&
            ::fsync(fd_) == 0;
    }

private:
    int fd_;
};

// Must run straight after the failed open so that errno still belongs to it.
TId3FileResult OpenFailure()
{
    if (errno == ENOENT || errno == ENOTDIR)
        return TId3FileResult::Missing;
    return errno == EACCES || errno == EROFS || errno == EPERM ? TId3FileResult::ReadOnly : TId3FileResult::Failed;
}

} // namespace

const std::vector<std::string>& Id3Genres()
{
    // The position in this list is the genre byte, so adding or reordering names changes the
    // meaning of stored tags.
    static const std::vector<std::string> Genres{"Blues",
                                                 "Classic Rock",
                                                 "Country",
                                                 "Dance",
                                                 "Disco",
                                                 "Funk",
                                                 "Grunge",
                                                 "Hip-Hop",
                                                 "Jazz",
                                                 "Metal",
                                                 "New Age",
                                                 "Oldies",
                                                 "Other",
                                                 "Pop",
                                                 "R&B",
                                                 "Rap",
                                                 "Reggae",
                                                 "Rock",
                                                 "Techno",
                                                 "Industrial",
                                                 "Alternative",
                                                 "Ska",
                                                 "Death Metal",
                                                 "Pranks",
                                                 "Soundtrack",
                                                 "Euro-Techno",
                                                 "Ambient",
                                                 "Trip-Hop",
                                                 "Vocal",
                                                 "Jazz+Funk",
                                                 "Fusion",
                                                 "Trance",
                                                 "Classical",
                                                 "Instrumental",
                                                 "Acid",
                                                 "House",
                                                 "Game",
                                                 "Sound Clip",
                                                 "Gospel",
                                                 "Noise",
                                                 "AlternRock",
                                                 "Bass",
                                                 "Soul",
                                                 "Punk",
                                                 "Space",
                                                 "Meditative",
                                                 "Instrumental Pop",
                                                 "Instrumental Rock",
                                                 "Ethnic",
                                                 "Gothic",
                                                 "Darkwave",
                                                 "Techno-Industrial",
                                                 "Electronic",
                                                 "Pop-Folk",
                                                 "Eurodance",
                                                 "Dream",
                                                 "Southern Rock",
                                                 "Comedy",
                                                 "Cult",
                                                 "Gangsta",
                                                 "Top 40",
                                                 "Christian Rap",
                                                 "Pop/Funk",
                                                 "Jungle",
                                                 "Native American",
                                                 "Cabaret",
                                                 "New Wave",
                                                 "Psychadelic",
                                                 "Rave",
                                                 "Showtunes",
                                                 "Trailer",
                                                 "Lo-Fi",
                                                 "Tribal",
                                                 "Acid Punk",
                                                 "Acid Jazz",
                                                 "Polka",
                                                 "Retro",
                                                 "Musical",
                                                 "Rock & Roll",
                                                 "Hard Rock",
                                                 "Folk",
                                                 "Folk/Rock",
                                                 "National Folk",
                                                 "Swing",
                                                 "Bebob",
                                                 "Latin",
                                                 "Revival",
                                                 "Celtic",
                                                 "Bluegrass",
                                                 "Avantgarde",
                                                 "Gothic Rock",
                                                 "Progressive Rock",
                                                 "Psychedelic Rock",
                                                 "Symphonic Rock",
                                                 "Slow Rock",
                                                 "Big Band",
                                                 "Chorus",
                                                 "Easy Listening",
                                                 "Acoustic",
                                                 "Humour",
                                                 "Speech",
                                                 "Chanson",
                                                 "Opera",
                                                 "Chamber Music",
                                                 "Sonata",
                                                 "Symphony",
                                                 "Booty Bass",
                                                 "Primus",
                                                 "Porn Groove",
                                                 "Satire",
                                                 "Slow Jam",
                                                 "Club",
                                                 "Tango",
                                                 "Samba",
                                                 "Folklore"};
    return Genres;
}

std::string Id3GenreName(uint8_t Genre)
{
    const std::vector<std::string>& Genres = Id3Genres();
    // Any byte past the list, kNoGenre included, gives "Other".
    return Genre < Genres.size() ? Genres[Genre] : Genres[kOtherGenre];
}

uint8_t Id3GenreMatching(const std::string& Text)
{
    const std::vector<std::string>& Genres = Id3Genres();
    const std::string Wanted = UpperTrimmed(Text);
    // The first pass looks for an exact match, ignoring case, after trimming: " jazz " finds
    // "Jazz".
    for (size_t I = 0; I < Genres.size(); ++I) {
        if (AnsiUpperCase(Genres[I]) == Wanted)
            return static_cast<uint8_t>(I);
    }
    // The second pass runs from the end and takes the last name that contains the text.
    // "Psychedelic" equals no name, and "Psychadelic" does not contain it, so it gives
    // "Psychedelic Rock". Empty text skips this pass, since every name contains it, and gives
    // "Other".
    for (size_t I = Genres.size(); I-- > 0;) {
        if (!Wanted.empty() && AnsiUpperCase(Genres[I]).find(Wanted) != std::string::npos)
            return static_cast<uint8_t>(I);
    }
    return kOtherGenre;
}

std::optional<TId3Tag> ParseId3Trailer(std::string_view Bytes)
{
    // Exactly 128 bytes beginning with "TAG"; anything else gives no tag.
    if (Bytes.size() != kId3TrailerSize || Bytes.substr(0, 3) != "TAG")
        return std::nullopt;
    TId3Tag Tag;
    Tag.title = TextAt(Bytes, kTitle);
    Tag.artist = TextAt(Bytes, kArtist);
    Tag.album = TextAt(Bytes, kAlbum);
    Tag.year = TextAt(Bytes, kYear);
    Tag.comment = TextAt(Bytes, kCommentRead);
    // Only a zero byte 125 marks the track form; otherwise track stays 0 and those bytes count as
    // part of the comment. In the track form, the comment read above ends at that zero byte.
    if (Bytes[kVersionMark] == '\0')
        Tag.track = static_cast<uint8_t>(Bytes[kTrack]);
    Tag.genre = static_cast<uint8_t>(Bytes[kGenre]);
    return Tag;
}

std::string BuildId3Trailer(const TId3Tag& Tag)
{
    // Starting all zeros gives the padding of each field and keeps byte 125 at zero.
    std::string Record(kId3TrailerSize, '\0');
    Record.replace(0, 3, "TAG");
    PutText(Record, kTitle, Tag.title);
    PutText(Record, kArtist, Tag.artist);
    PutText(Record, kAlbum, Tag.album);
    PutText(Record, kYear, Tag.year);
    PutText(Record, kCommentWritten, Tag.comment);
    Record[kTrack] = static_cast<char>(Tag.track);
    Record[kGenre] = static_cast<char>(Tag.genre);
    return Record;
}

TId3FileResult ReadId3File(const std::string& FileName, std::optional<TId3Tag>& Tag)
{
    // Reset first, so every result other than Done with a tag leaves Tag empty.
    Tag.reset();
    const TFile File(FileName, O_RDONLY);
    if (!File.Open())
        return OpenFailure();
    const off_t Size = File.Size();
    // A file of exactly 128 bytes counts as too short even when it holds only a tag; a failed
    // fstat (-1) gives Failed.
    if (Size <= static_cast<off_t>(kId3TrailerSize))
        return Size < 0 ? TId3FileResult::Failed : TId3FileResult::TooShort;
    std::string Trailer(kId3TrailerSize, '\0');
    if (!File.ReadAt(Trailer, Size - static_cast<off_t>(kId3TrailerSize)))
        return TId3FileResult::Failed;
    // Trailing bytes that are no tag still give Done, with Tag left empty.
    Tag = ParseId3Trailer(Trailer);
    return TId3FileResult::Done;
}

TId3FileResult WriteId3File(const std::string& FileName, const TId3Tag& Tag)
{
    const TFile File(FileName, O_RDWR);
    if (!File.Open())
        return OpenFailure();
    // Catches a file that could be opened for writing despite having no write bit.
    if (!File.Writable())
        return TId3FileResult::ReadOnly;
    const off_t Size = File.Size();
    if (Size <= static_cast<off_t>(kId3TrailerSize))
        return Size < 0 ? TId3FileResult::Failed : TId3FileResult::TooShort;
    std::string Trailer(kId3TrailerSize, '\0');
    if (!File.ReadAt(Trailer, Size - static_cast<off_t>(kId3TrailerSize)))
        return TId3FileResult::Failed;
    // The new tag goes over an existing one, or else after the end. At 5000 bytes: an existing tag
    // is rewritten at 4872; without one, the tag is written at 5000 and the file grows to 5128.
    const off_t At = ParseId3Trailer(Trailer) ? Size - static_cast<off_t>(kId3TrailerSize) : Size;
    return File.WriteAt(BuildId3Trailer(Tag), At) ? TId3FileResult::Done : TId3FileResult::Failed;
}

std::string Id3FileMessage(TId3FileResult Result, const std::string& FileName)
{
    switch (Result) {
    // Done has nothing to report and gives an empty message.
    case TId3FileResult::Done: return {};
    case TId3FileResult::Missing: return FileName + " does not exist; its tag was left alone.";
    case TId3FileResult::TooShort: return FileName + " is too short to be an MP3 file; its tag was left alone.";
    case TId3FileResult::ReadOnly: return FileName + " is read-only; its tag was left alone.";
    // Failed, and any value outside the listed ones, falls through to the general message.
    case TId3FileResult::Failed: break;
    }
    return "The tag of " + FileName + " could not be read or written.";
}
