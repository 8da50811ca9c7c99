/*
 * Checks the pure text helpers behind the conversion jobs. These join an executable with its
 * parameters and build the extractor's and encoder's argument strings from per-setting prefixes.
 * They compose a track's WAV name, clean it, shorten it and keep it unique within a batch. They
 * also decide from an exit setting whether a process outcome counts as success. Every test is a
 * table of inputs and expected strings, looped with EXPECT_EQ and a streamed label so a failing
 * row can be told apart.
 */
#include "player/recording/JobCommandLines.h"
#include "player/recording/ExitJudge.h"
#include "player/recording/RunApp.h"
#include "player/recording/TrackFileNames.h"

#include <gtest/gtest.h>

namespace {

struct TRunLineCase {
    std::string executable;
    std::string parameters;
    std::string line;
};

TEST(RunCommandLine, QuotesOnlyAnExecutableWithABlankAndAlwaysSeparatesTheParameters)
{
    // Quotes are added only for a blank inside the path: "C:\Program Files\..." is quoted, but a
    // trailing blank on "C:\TOOLS\RIP.EXE " is not, so it stays and two spaces come before "x".
    // One joining space is always written, so empty parameters still leave a trailing space.
    const TRunLineCase cases[] = {
        {"C:\\TOOLS\\RIP.EXE", "-t 1", "C:\\TOOLS\\RIP.EXE -t 1"},
        {"C:\\Program Files\\Rip\\rip.exe", "-t 1", "\"C:\\Program Files\\Rip\\rip.exe\" -t 1"},
        {"C:\\TOOLS\\RIP.EXE", "", "C:\\TOOLS\\RIP.EXE "},
        {"C:\\Program Files\\rip.exe", "", "\"C:\\Program Files\\rip.exe\" "},
        {"C:\\TOOLS\\RIP.EXE ", "x", "C:\\TOOLS\\RIP.EXE  x"},
    };
    for (const TRunLineCase& c : cases)
        EXPECT_EQ(ComposeRunCommandLine(c.executable, c.parameters), c.line) << c.executable;
}

// The three settings fill TExtractorParameters in brace order: track prefix, file-name prefix,
// then the rest of the parameters, as the expected lines show.
struct TExtractorCase {
    TExtractorParameters parameters;
    std::string line;
};

TEST(ExtractorCommandLine, LeavesOutBlankSettingsAndQuotesTheWavPath)
{
    const std::string wav = "C:\\My Music\\Artist- Song.wav";
    // The track "7" is glued to its prefix, so "-t" gives "-t7" and "-t " gives "-t 7". The WAV
    // path is always quoted after its prefix. A setting that is empty or only blanks drops its
    // whole piece, so the all-blank rows give "". An empty last setting leaves the space after the
    // quoted path.
    const TExtractorCase cases[] = {
        {{"-t ", "-o ", "-q"}, "-t 7 -o \"C:\\My Music\\Artist- Song.wav\" -q"},
        {{"-t", "-o", ""}, "-t7 -o\"C:\\My Music\\Artist- Song.wav\" "},
        {{"", "", ""}, ""},
        {{"  ", " ", "  "}, ""},
        {{"", "-o ", "--fast --quiet"}, "-o \"C:\\My Music\\Artist- Song.wav\" --fast --quiet"},
    };
    for (const TExtractorCase& c : cases)
        EXPECT_EQ(ExtractorCommandLine(c.parameters, "7", wav), c.line) << c.parameters.TrkParam;
}

TEST(EncoderCommandLine, DashPassesTheFileAloneAndABlankParameterLeavesItOut)
{
    // "-" passes the file alone, an empty or blank prefix passes nothing, and any other prefix
    // comes directly before the file. The file is used as given, quoted or as an unquoted short
    // name, and is always followed by a space.
    EXPECT_EQ(EncoderFileArgument("-", "\"C:\\A B.wav\""), "\"C:\\A B.wav\" ");
    EXPECT_EQ(EncoderFileArgument("", "\"C:\\A B.wav\""), "");
    EXPECT_EQ(EncoderFileArgument(" ", "\"C:\\A B.wav\""), "");
    EXPECT_EQ(EncoderFileArgument("--in ", "\"C:\\A B.wav\""), "--in \"C:\\A B.wav\" ");
    EXPECT_EQ(EncoderFileArgument("-i", "C:\\AB~1.WAV"), "-iC:\\AB~1.WAV ");

    // With the first flag set the result is "-" whatever the text is. Otherwise it is the text,
    // with a space added only when the last flag is set.
    EXPECT_EQ(FileParameterSetting(true, "--in", true), "-");
    EXPECT_EQ(FileParameterSetting(false, "--in", true), "--in ");
    EXPECT_EQ(FileParameterSetting(false, "--in", false), "--in");
    // Adding the space to an empty setting gives " ", which EncoderFileArgument still treats as
    // blank, so spacing never turns an unset parameter into one that is passed.
    EXPECT_EQ(SpacedParameter("", true), " ") << "a blank parameter stays blank: nothing is passed for it";
    EXPECT_EQ(EncoderFileArgument(SpacedParameter("", true), "x"), "");
}

struct TNameCase {
    TNameParts parts;
    std::string artist;
    std::string album;
    std::string song;
    int32_t track;
    std::string name;
};

TEST(TrackFileName, PartsAndFallbacks)
{
    // NamePart gives one flag per part; parts are combined with |, and 0 selects none.
    const TNameParts artistSong = NamePart(npArtist) | NamePart(npSong);
    const TNameParts all = artistSong | NamePart(npAlbum) | NamePart(npTrack);
    // Chosen parts join with "- " in artist, album, song, track order, and the track is padded to
    // two digits after a space ("Song 07"). An empty part drops with its separator ("Band.wav").
    // Parts 0 falls back to "Band - Song". With nothing left the name is "track NN". A trailing "
    // -" is trimmed ("Disc -" gives "Disc").
    const TNameCase cases[] = {
        {artistSong, "Band", "Disc", "Song", 7, "Band- Song.wav"},
        {all, "Band", "Disc", "Song", 7, "Band- Disc- Song 07.wav"},
        {NamePart(npTrack), "Band", "Disc", "Song", 12, "12.wav"},
        {artistSong, "Band", "Disc", "", 7, "Band.wav"},
        {0, "Band", "Disc", "Song", 7, "Band - Song.wav"},
        {0, "", "", "", 7, "track 07.wav"},
        {0, "Band", "", "", 7, "Band.wav"},
        {artistSong, "", "", "", 3, "track 03.wav"},
        {NamePart(npAlbum), "", "Disc -", "", 1, "Disc.wav"},
    };
    for (const TNameCase& c : cases)
        EXPECT_EQ(ComposeTrackFileName(c.parts, c.artist, c.album, c.song, c.track), c.name) << c.name;
}

TEST(TrackFileName, TextFromOutsideCannotLeaveTheFolderOrBreakTheCommandLine)
{
    const TNameParts artistSong = NamePart(npArtist) | NamePart(npSong);
    const TNameCase cases[] = {
        {artistSong, "AC/DC", "", "Back\\In \"Black\"", 1, "AC_DC- Back_In _Black_.wav"},
        {artistSong, "..", "", "..\\..\\etc", 1, "- .._.._etc.wav"},
        {artistSong, "Tab\there", "", "Line\r\nBreak", 1, "Tab_here- Line__Break.wav"},
        {artistSong, "A:B", "", "Why? <Not> | *", 1, "A_B- Why_ _Not_ _ _.wav"},
        {NamePart(npSong), "", "", "...Hidden", 1, "Hidden.wav"},
        {NamePart(npSong), "", "", "...", 4, "track 04.wav"},
    };
    for (const TNameCase& c : cases)
        EXPECT_EQ(ComposeTrackFileName(c.parts, c.artist, c.album, c.song, c.track), c.name) << c.name;

    // 400 characters are cut to kMaxTrackNameLength before ".wav" is added.
    const std::string longName = ComposeTrackFileName(NamePart(npSong), "", "", std::string(400, 'x'), 1);
    EXPECT_EQ(longName, std::string(kMaxTrackNameLength, 'x') + ".wav");
}

TEST(TrackFileName, NamesStayUniqueWithinABatchWithoutRegardToCase)
{
    TUniqueNames names;
    // The first claim is returned as is. Repeats get " (N)" before the extension, counting from 2.
    // Matching ignores case, so the upper-case name takes "(3)" but keeps its own spelling. "Band-
    // Interlude (2).wav" was already claimed by the second call, so it collides and becomes "(2)
    // (2)".
    EXPECT_EQ(names.Claim("Band- Interlude.wav"), "Band- Interlude.wav");
    EXPECT_EQ(names.Claim("Band- Interlude.wav"), "Band- Interlude (2).wav");
    EXPECT_EQ(names.Claim("BAND- INTERLUDE.WAV"), "BAND- INTERLUDE (3).WAV");
    EXPECT_EQ(names.Claim("Band- Interlude (2).wav"), "Band- Interlude (2) (2).wav");
    EXPECT_EQ(names.Claim("Band- Outro.wav"), "Band- Outro.wav");
}

struct TJudgeCase {
    std::string setting;
    TProcessOutcome outcome;
    bool success;
};

TEST(ExitJudge, XTakesEveryExitAndNumbersAreReadLeniently)
{
    const TProcessOutcome exited0{TProcessStatus::Exited, 0};
    const TProcessOutcome exited3{TProcessStatus::Exited, 3};
    const TProcessOutcome signalled{TProcessStatus::Signalled, 143};
    const TProcessOutcome running{TProcessStatus::Running, 0};
    const TProcessOutcome unknown{TProcessStatus::Unknown, 0};
    // "X" or "x" at the start accepts any exit code, but never a signal, a running process or an
    // unknown status. Any other setting is read as a number: "code 3" reads as 3 and "" as 0. " X"
    // does not start with X, so exit 3 fails there. Only an Exited outcome ever succeeds, so "143"
    // rejects a signal numbered 143.
    const TJudgeCase cases[] = {
        {"X", exited0, true},    {"X", exited3, true},    {"x", exited3, true},      {"Xanything", exited3, true},
        {"X", signalled, false}, {"X", running, false},   {"X", unknown, false},     {"0", exited0, true},
        {"0", exited3, false},   {"3", exited3, true},    {"code 3", exited3, true}, {"", exited0, true},
        {" X", exited3, false},  {"0", signalled, false}, {"143", signalled, false},
    };
    for (const TJudgeCase& c : cases) {
        EXPECT_EQ(TExitJudge::FromSetting(c.setting).Succeeded(c.outcome), c.success)
            << "\"" << c.setting << "\" status " << static_cast<int>(c.outcome.status) << " code "
            << c.outcome.exitCode;
    }
}

} // namespace
