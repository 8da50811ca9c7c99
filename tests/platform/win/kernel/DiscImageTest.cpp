/*
 * Checks the audio-disc pieces: the CUE sheet parser, the table of contents TDiscToc built from
 * track starts and a lead-out in frames, loading a CUE sheet with its BIN file, and the .cda files
 * written for each track. Times are mm:ss:ff with 75 frames a second, so 00:02:00 is 150 frames.
 * Sheets are either parsed from text or written with MakeDiscImage into a temporary machine's
 * folder. Each refused input must throw a typed error whose message contains a given text, and for
 * images the error kind too.
 */
#include "tests/support/DiscImageMaker.h"

#include "platform/win/kernel/CdaFiles.h"
#include "platform/win/kernel/CueSheet.h"
#include "platform/win/kernel/DiscImage.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& file, const std::string& text)
{
    // Binary mode writes the sheet's bytes as given.
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

TEST(CueSheet, ReadsTracksIndexesAndGaps)
{
    // The sheet opens with a UTF-8 byte order mark, mixes CRLF and LF, writes one TRACK in lower
    // case and carries REM, PERFORMER and TITLE lines. It must still parse.
    const TCueSheet sheet = ParseCueSheet("\xEF\xBB\xBFREM made by hand\r\n"
                                          "PERFORMER \"Someone\"\r\n"
                                          "FILE \"My Disc.bin\" BINARY\n"
                                          "  TRACK 01 AUDIO\n"
                                          "    TITLE \"One\"\n"
                                          "    INDEX 01 00:00:00\n"
                                          "  track 02 audio\n"
                                          "    PREGAP 00:02:00\n"
                                          "    INDEX 00 00:10:00\n"
                                          "    INDEX 01 00:12:30\n"
                                          "    INDEX 02 00:20:00\n");
    EXPECT_EQ(sheet.fileName, "My Disc.bin");
    ASSERT_EQ(sheet.tracks.size(), 2u);
    EXPECT_EQ(sheet.tracks[0].index01, 0u);
    // Track 1 has no INDEX 00 line, so its index00 holds no value.
    EXPECT_FALSE(sheet.tracks[0].index00);
    EXPECT_EQ(sheet.tracks[1].number, 2);
    EXPECT_EQ(sheet.tracks[1].pregap, 150u);
    EXPECT_EQ(sheet.tracks[1].index00, 750u);
    // Traced: PREGAP 00:02:00 is 2 × 75 = 150, INDEX 00 00:10:00 is 750, and INDEX 01 00:12:30 is
    // 12 × 75 + 30 = 930.
    EXPECT_EQ(sheet.tracks[1].index01, 930u);
}

TEST(CueSheet, RefusesWhatNoAudioDiscCanBe)
{
    const std::string file = "FILE \"d.bin\" BINARY\n";
    // Number fields take only digits within range, so "-00", "-0" and "+1" are refused even where
    // their value would fit. Errors tied to a line name it as "line N", while errors about the
    // whole sheet say "CUE sheet".
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "CUE sheet: no track"},
        {file, "CUE sheet: no track"},
        {"TRACK 01 AUDIO\n", "line 1: TRACK before FILE"},
        {file + "TRACK 01 AUDIO\n", "CUE sheet: track 1 has no INDEX 01"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\n", "line 4: track 3 does not follow track 1"},
        {file + "TRACK 02 AUDIO\nINDEX 01 00:00:00\nTRACK 01 AUDIO\n", "line 4: track 1 does not follow track 2"},
        {file + "TRACK 01 AUDIO\nTRACK 02 AUDIO\n", "CUE sheet: track 1 has no INDEX 01"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:05:00\nTRACK 02 AUDIO\nINDEX 01 00:04:00\n",
         "line 5: INDEX 01 does not lie after the one before"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:60:00\n", "line 3: \"60\" is not a number from 0 to 59"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:00:75\n", "line 3: \"75\" is not a number from 0 to 74"},
        {file + "TRACK 01 AUDIO\nINDEX 01 0:0\n", "line 3: \"0:0\" is not a time mm:ss:ff"},
        {file + "TRACK 01 AUDIO\nINDEX 01 -1:00:00\n", "line 3: \"-1\" is not a number from 0 to 999"},
        {file + "TRACK 01 AUDIO\nINDEX 01 -00:02:00\n", "line 3: \"-00\" is not a number from 0 to 999"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:-0:00\n", "line 3: \"-0\" is not a number from 0 to 59"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:00:+1\n", "line 3: \"+1\" is not a number from 0 to 74"},
        {file + "TRACK -0 AUDIO\n", "line 2: \"-0\" is not a number from 1 to 99"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nINDEX 01 00:01:00\n", "line 4: INDEX 01 given twice"},
        {file + "TRACK 01 AUDIO\nINDEX 02 00:00:00\n", "line 3: INDEX 02 before INDEX 01"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nINDEX 00 00:01:00\n",
         "line 4: INDEX 00 must be the track's first index"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nPREGAP 00:02:00\n",
         "line 4: PREGAP must come before the track's indexes"},
        {file + "TRACK 01 MODE1/2352\n", "line 2: only AUDIO tracks are supported"},
        {file + "TRACK 100 AUDIO\n", "line 2: \"100\" is not a number from 1 to 99"},
        {file + file, "line 2: only one FILE is supported"},
        {"FILE \"d.wav\" WAVE\n", "line 1: the FILE must be BINARY"},
        {file + "INDEX 01 00:00:00\n", "line 2: INDEX or PREGAP outside a TRACK"},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nPOSTGAP 00:02:00\n", "line 4: \"POSTGAP\" is not supported"},
        {std::string(kMaxCueSheetSize + 1, ' '), "longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        try {
            ParseCueSheet(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ECueSheetError& error) {
            // Only a substring of the message is checked, so added context such as a file name
            // does not break a case.
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
        }
    }
}

TEST(DiscToc, LengthsPositionsAndSerialAsTheDeviceReportsThem)
{
    // Starts at 00:02:00, 03:10:25, lead-out 07:10:36.
    const TDiscToc toc({150, 14275, 32286}, 32287 + 10);
    EXPECT_EQ(toc.TrackCount(), 3);
    // Track 1 runs from 150 to the next start: 14275 − 150 = 14125.
    EXPECT_EQ(toc.TrackLength(1), 14125u);
    EXPECT_EQ(toc.TrackLength(3), 10u) << "the last track ends a frame before the lead-out";
    // Sectors count from the start to the lead-out, 32297 − 32286 = 11. The length stops one frame
    // earlier, at 10.
    EXPECT_EQ(toc.TrackSectors(3), 11u);
    EXPECT_EQ(toc.End(), toc.LeadOut() - 1);
    EXPECT_EQ(toc.TrackAt(0), 1);
    EXPECT_EQ(toc.TrackAt(14274), 1);
    // A frame belongs to the last track starting at or before it: 14274 is still track 1 and 14275
    // is track 2, and frames past the end fall to the last track.
    EXPECT_EQ(toc.TrackAt(14275), 2);
    EXPECT_EQ(toc.TrackAt(40000), 3);
    // 00:02:00 + 03:10:25 + 07:10:36 packed and summed; three tracks add no length.
    EXPECT_EQ(toc.Serial(), 0x000200u + 0x030A19u + 0x070A24u);
    const TDiscToc two({150, 900}, 1200);
    // With two tracks, the span from the first start to the lead-out, 1200 − 150 = 1050, is added
    // to the sum.
    EXPECT_EQ(two.Serial(), 0x000200u + 0x000C00u + (1200u - 150u)) << "short discs add their length";
}

TEST(DiscToc, RefusesTablesNoDiscHas)
{
    // The refused tables have no track, two starts that are equal, a start at the lead-out, or 100
    // tracks.
    EXPECT_THROW(TDiscToc({}, 100), std::invalid_argument);
    EXPECT_THROW(TDiscToc({150, 150}, 400), std::invalid_argument);
    EXPECT_THROW(TDiscToc({150, 400}, 400), std::invalid_argument);
    EXPECT_THROW(TDiscToc(std::vector<uint32_t>(100, 0), 400), std::invalid_argument);
}

TEST(DiscImage, LaysOutTracksFromTheSheetAndItsBinFile)
{
    TTemporaryMachine machine;
    // The three tracks of 300, 450 and 75 frames give starts 150, 450 and 900 and a lead-out at
    // 975: the first track starts at 150 and each next one follows the one before.
    const fs::path cue = MakeDiscImage(machine.Folder() / "discs", {300, 450, 75});
    const TDiscImage image = LoadDiscImage(cue);
    EXPECT_EQ(image.binFile, machine.Folder() / "discs" / "disc.bin");
    EXPECT_EQ(image.toc, TDiscToc({150, 450, 900}, 975));

    // Gaps: track 2 has 2 s of silence that is not in the file, and an INDEX 00.
    WriteFile(cue,
              "FILE \"C:\\rips\\disc.bin\" BINARY\n"
              "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"
              "TRACK 02 AUDIO\nPREGAP 00:02:00\nINDEX 00 00:03:00\nINDEX 01 00:04:00\n"
              "TRACK 03 AUDIO\nINDEX 01 00:10:00\n");
    // The 150-frame PREGAP is not in the file, so it moves everything after it. INDEX 01 at
    // 00:04:00 (300) becomes 150 + 150 + 300 = 600, and the lead-out becomes 150 + 150 + 825, 825
    // being the file's frames.
    EXPECT_EQ(LoadDiscImage(cue).toc, TDiscToc({150, 150 + 150 + 300, 150 + 150 + 750}, 150 + 150 + 825));
}

TEST(DiscImage, FaultyImagesGiveAClearError)
{
    TTemporaryMachine machine;
    const fs::path folder = machine.Folder() / "discs";
    const fs::path cue = MakeDiscImage(folder, {300, 300});
    // The BIN file holds 300 + 300 = 600 frames, so INDEX 01 00:08:00, frame 600, lies past its
    // end.
    const struct {
        std::string sheet;
        bool removeBin;
        EDiscImageError::TKind kind;
        std::string message;
    } cases[] = {
        {"", true, EDiscImageError::TKind::Missing, "disc.bin: the disc's BIN file is missing"},
        {"FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:08:00\n", false, EDiscImageError::TKind::Invalid,
         "track 1 starts beyond the end of the BIN file"},
        {"FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 xx\n", false, EDiscImageError::TKind::Invalid,
         "disc.cue: CUE sheet, line 3: \"xx\" is not a time mm:ss:ff"},
        {"FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nPREGAP 99:59:00\nINDEX 01 00:00:00\n", false,
         EDiscImageError::TKind::Invalid, "longer than a disc can hold"},
    };
    for (const auto& c : cases) {
        // The image is made again for each case, so a sheet written or a BIN file removed by an
        // earlier case does not carry over.
        MakeDiscImage(folder, {300, 300});
        if (!c.sheet.empty())
            WriteFile(cue, c.sheet);
        if (c.removeBin)
            fs::remove(folder / "disc.bin");
        try {
            LoadDiscImage(cue);
            ADD_FAILURE() << "accepted: " << c.sheet;
        } catch (const EDiscImageError& error) {
            EXPECT_EQ(error.Kind(), c.kind) << error.Message();
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
        }
    }
    try {
        LoadDiscImage(folder / "none.cue");
        ADD_FAILURE();
    } catch (const EDiscImageError& error) {
        EXPECT_EQ(error.Kind(), EDiscImageError::TKind::Missing);
    }
}

// A sheet that is no regular file (a FIFO nobody writes) is refused at once;
// the load runs in a child with an alarm, so a load that blocks fails.
TEST(DiscImage, ASheetThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    TTemporaryMachine machine;
    const fs::path folder = machine.Folder() / "discs";
    MakeDiscImage(folder, {300});
    const fs::path fifo = folder / "fifo.cue";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        try {
            LoadDiscImage(fifo);
        } catch (const EDiscImageError& error) {
            ::_exit(error.Kind() == EDiscImageError::TKind::Invalid ? 0 : 2);
        }
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only a normal exit with status 0 passes, which means the sheet was refused as Invalid.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(CdaFiles, HeaderHoldsTheSerialAndTheTracksPlace)
{
    const TDiscToc toc({150, 14275}, 32287);
    const auto file = CdaFileOf(toc, 2);
    // The sector start is counted from 150, 14275 − 150 = 14125, and the sector length is lead-out
    // minus start, 32287 − 14275 = 18012. The length in frames, 04:00:12, is that same 18012
    // frames.
    const uint8_t expected[kCdaFileSize] = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'C', 'D', 'D', 'A', 'f', 'm', 't', ' ', 24,
                                            0, 0, 0, 1, 0, 2, 0,
                                            // serial: 0x000200 + 0x030A19 + (32287 - 150)
                                            0xA2, 0x89, 0x03, 0x00,
                                            // start 14125 and length 18012 in sectors
                                            0x2D, 0x37, 0, 0, 0x5C, 0x46, 0, 0,
                                            // start 03:10:25 and length 04:00:12 as frame, second, minute
                                            25, 10, 3, 0, 12, 0, 4, 0};
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), std::vector<uint8_t>(expected, expected + kCdaFileSize));
    EXPECT_EQ(toc.Serial(), 0x000200u + 0x030A19u + (32287u - 150u));
    EXPECT_EQ(CdaFileName(7), "Track07.cda");
}

TEST(CdaFiles, FolderHoldsOneFilePerTrackAndNothingElse)
{
    TTemporaryMachine machine;
    const fs::path folder = machine.Folder() / "media" / "D";
    fs::create_directories(folder);
    WriteFile(folder / "old.txt", "x");
    // old.txt is already in the folder, so the check below shows that writing the files also
    // clears out what was there before.
    WriteCdaFiles(folder, TDiscToc({150, 300, 450}, 600));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
        EXPECT_EQ(fs::file_size(entry.path()), kCdaFileSize);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Track01.cda", "Track02.cda", "Track03.cda"}));
}
