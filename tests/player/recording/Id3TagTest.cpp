/*
 * Checks the ID3 tag code on files in a temporary machine's C drive and on bare trailer records.
 * Writes are checked field by field with mutagen, a reader outside the project, and read back with
 * ReadId3File. Other cases cover files too short, read-only or missing, each field's width, the
 * two comment forms, and the genre list with its text lookup. Host paths are turned into Windows
 * names before each call.
 */
#include "player/recording/Id3Tag.h"

#include "platform/rtl/HostPath.h"
#include "tests/player/recording/IndependentReaders.h"
#include "tests/support/RequiredTool.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class Id3File : public ::testing::Test {
protected:
    fs::path MakeFile(const std::string& name, size_t bytes)
    {
        const fs::path file = machine.DriveC() / name;
        // The file is one filler byte repeated, so it holds no tag trailer before the first write.
        std::ofstream(file, std::ios::binary) << std::string(bytes, '\x11');
        return file;
    }
    static std::string WindowsName(const fs::path& file) { return WindowsPathOf(file.string()); }

    TTemporaryMachine machine;
};

TEST_F(Id3File, WrittenTagsReadBackFieldByFieldWithAnIndependentReader)
{
    REQUIRE_TOOL(MutagenInstalled(), "python3-mutagen");
    const fs::path file = MakeFile("song.mp3", 4000);
    TId3Tag tag;
    tag.title = "A Title Of Exactly Thirty Chars"; // 31: cut to 30
    tag.artist = "Band";
    tag.album = "Album";
    // The year is cut to four characters, so mutagen reads "1997".
    tag.year = "1997 and on";
    // These 29 characters read back as 28, the comment's width when a track number is kept.
    tag.comment = "A comment that is thirty long";
    tag.track = 7;
    tag.genre = Id3GenreMatching("classical");
    ASSERT_EQ(WriteId3File(WindowsName(file), tag), TId3FileResult::Done);
    // 4000 + 128 = 4128: one trailer appended to the file.
    EXPECT_EQ(fs::file_size(file), 4128u) << "a file without a trailer gets one appended";
    EXPECT_EQ(TagFieldsByMutagen(file),
              "A Title Of Exactly Thirty Char\nBand\nAlbum\n1997\nA comment that is thirty lon\n"
              "7\nClassical\n");

    tag.artist = "Other Band";
    // kNoGenre reads back as "Other".
    tag.genre = kNoGenre;
    ASSERT_EQ(WriteId3File(WindowsName(file), tag), TId3FileResult::Done);
    EXPECT_EQ(fs::file_size(file), 4128u) << "a second write replaces the trailer in place";
    std::optional<TId3Tag> read;
    ASSERT_EQ(ReadId3File(WindowsName(file), read), TId3FileResult::Done);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->artist, "Other Band");
    EXPECT_EQ(read->track, 7);
    EXPECT_EQ(Id3GenreName(read->genre), "Other");
}

TEST_F(Id3File, ShortMissingAndReadOnlyFilesAreLeftAlone)
{
    const fs::path shortFile = MakeFile("short.mp3", 128);
    const fs::path readOnly = MakeFile("locked.mp3", 1000);
    // Owner and group may only read, so the write is refused.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    const TId3Tag tag;
    // A file of exactly 128 bytes counts as too short, and neither refused file changes size.
    EXPECT_EQ(WriteId3File(WindowsName(shortFile), tag), TId3FileResult::TooShort);
    EXPECT_EQ(fs::file_size(shortFile), 128u);
    EXPECT_EQ(WriteId3File(WindowsName(readOnly), tag), TId3FileResult::ReadOnly);
    EXPECT_EQ(fs::file_size(readOnly), 1000u);
    EXPECT_EQ(WriteId3File("C:\\missing.mp3", tag), TId3FileResult::Missing);
    EXPECT_EQ(Id3FileMessage(TId3FileResult::ReadOnly, "C:\\locked.mp3"),
              "C:\\locked.mp3 is read-only; its tag was left alone.");
}

TEST(Id3Trailer, FieldsKeepToTheirWidthsAndAVersionOneCommentReadsWhole)
{
    TId3Tag tag;
    tag.title = std::string(30, 'T');
    tag.artist = "Artist";
    tag.year = std::string(30, '9');
    tag.comment = std::string(30, 'C');
    const std::string record = BuildId3Trailer(tag);
    // The record has the trailer's fixed size whatever the field lengths.
    ASSERT_EQ(record.size(), kId3TrailerSize);
    const std::optional<TId3Tag> read = ParseId3Trailer(record);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, std::string(30, 'T'));
    EXPECT_EQ(read->artist, "Artist") << "a full title does not run into the artist";
    EXPECT_EQ(read->year, "9999");
    EXPECT_EQ(read->comment, std::string(28, 'C'));
    // A zero byte at 125 marks the form that keeps a track number, which costs the comment two
    // characters.
    EXPECT_EQ(record[125], '\0');

    std::string versionOne = record;
    // Overwriting the 30 bytes from 97 removes that zero, so the parser reads a 30-character
    // comment and no track.
    versionOne.replace(97, 30, std::string(30, 'V'));
    EXPECT_EQ(ParseId3Trailer(versionOne)->comment, std::string(30, 'V'));
    EXPECT_EQ(ParseId3Trailer(versionOne)->track, 0);
    // Neither a record of 128 zero bytes nor a bare "TAG" gives a tag.
    EXPECT_FALSE(ParseId3Trailer(std::string(128, '\0')));
    EXPECT_FALSE(ParseId3Trailer("TAG"));
}

TEST(Id3Genres, TheListAndItsLookups)
{
    // Valid genre numbers are 0 to 114; 115 and kNoGenre both name "Other".
    ASSERT_EQ(Id3Genres().size(), 115u);
    EXPECT_EQ(Id3GenreName(84), "Bebob");
    EXPECT_EQ(Id3GenreName(114), "Folklore");
    EXPECT_EQ(Id3GenreName(115), "Other");
    EXPECT_EQ(Id3GenreName(kNoGenre), "Other");
    const struct {
        const char* text;
        const char* genre;
    } cases[] = {{"classical", "Classical"}, {"CLASSICAL ", "Classical"},
                 {"misc", "Other"},          {"", "Other"},
                 {"rock", "Rock"},           {"Funk", "Funk"},
                 {"jazz+", "Jazz+Funk"},     {"newage", "Other"},
                 {"Roll", "Rock & Roll"}};
    // Matching ignores case and trailing spaces, "jazz+" and "Roll" match longer names, and text
    // that matches none, even empty text, gives "Other".
    for (const auto& c : cases)
        EXPECT_EQ(Id3GenreName(Id3GenreMatching(c.text)), c.genre) << c.text;
}

} // namespace
