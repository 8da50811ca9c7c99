// The table of contents, the disc id and the query body: on discs in the
// virtual drive, on tables given by frame offsets, and against libcddb's
// own computation of the id.
#include "lookup/cddbTOC.h"

#include "ProgramVersionScope.h"
#include "cdcommon/Globalv.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "tests/player/PlayerFixture.h"

#include <cddb/cddb.h>

#include <random>

namespace {

// Each call of PlayerWith replaces Player; every test here calls it once.
class CDDBTocTest : public PlayerTest {
protected:
    // Opens drive D: holding a disc of tracks of these lengths in frames.
    TQuenmarkMediaPlayer& PlayerWith(const std::vector<uint32_t>& Frames)
    {
        // The disc goes into drive D before the player is made, so Open finds it.
        Insert('D', Frames);
        Player = NewDrivePlayer(Host);
        Player->Open();
        return *Player;
    }

    TForm Host{nullptr};
    TQuenmarkMediaPlayer* Player = nullptr;
};

// The worked example: tracks starting at 00:02:00 and 03:10:25, the last one
// 04:00:10 long as the device reports it (like MCI, it gives the last track
// one frame short, which the lead-out's "+ 1" makes up for).
TEST_F(CDDBTocTest, WorkedExampleGivesIdTableAndQueryBody)
{
    const ProgramVersionScope Version("1.7 beta");
    TQuenmarkMediaPlayer& P = PlayerWith({14125, 18011});
    // The format is set before the computations so the last check can show that they put the
    // device's own format back.
    P.SetTimeFormat(tfTMSF);

    // Worked out: the starts are 2 and 190 seconds, with digit sums 2 and 1 + 9 + 0 = 10, giving
    // 12 (0c); the length is 430 − 2 = 428 seconds (01ac); and there are 2 tracks (02).
    EXPECT_EQ(ComputeCDDBDiscId(P), "0c01ac02");
    const std::vector<TTOCEntry> Table = FillTOC(P);
    ASSERT_EQ(Table.size(), 3u);
    EXPECT_EQ(Table[0].FrameOffset, 150);
    EXPECT_EQ(Table[0].Minutes, 0);
    EXPECT_EQ(Table[0].Seconds, 2);
    EXPECT_EQ(Table[1].FrameOffset, 14275);
    EXPECT_EQ(Table[1].Minutes, 3);
    EXPECT_EQ(Table[1].Seconds, 10);
    // The lead-out: 14275 + 18010 + 1 = 32286.
    EXPECT_EQ(Table[2].FrameOffset, 32286);
    EXPECT_EQ(CDDBTrackOffsets(P), "150+14275");
    // 32286 / 75 = 430.48, cut to whole seconds.
    EXPECT_EQ(CDDBDiscSeconds(P), "430");
    // The blank in the version becomes "_" in the hello.
    EXPECT_EQ(BuildCDDBQuery(P, "joe+example.com"),
              "cmd=cddb+query+0c01ac02+2+150+14275+430&hello=joe+example.com+Velmorin32+1.7_beta&proto=4");
    EXPECT_EQ(P.TimeFormat(), tfTMSF) << "the device's own time format is put back";
}

TEST_F(CDDBTocTest, OneTrackDiscHasNoPlusBetweenOffsets)
{
    TQuenmarkMediaPlayer& P = PlayerWith({750});
    P.SetTimeFormat(tfMilliseconds);
    EXPECT_EQ(CDDBTrackOffsets(P), "150");
    // Lead-out 150 + 749 + 1 = 900: 12 seconds from the disc's start, 10
    // from the track's.
    EXPECT_EQ(CDDBDiscSeconds(P), "12");
    // Digit sum 2, length 12 − 2 = 10 seconds (000a), 1 track.
    EXPECT_EQ(ComputeCDDBDiscId(P), "02000a01");
    EXPECT_EQ(P.TimeFormat(), tfMilliseconds);
}

TEST_F(CDDBTocTest, DriveWithoutDiscIsRefusedBeforeAnyRequest)
{
    TQuenmarkMediaPlayer& P = PlayerWith({300});
    EjectDisc('D');
    EXPECT_THROW(BuildCDDBQuery(P, "a+b"), Exception);
}

TEST_F(CDDBTocTest, TrackStartTheDeviceCannotGiveIsRefused)
{
    TQuenmarkMediaPlayer& P = PlayerWith({300, 300});
    P.SetTimeFormat(tfMSF);
    // Two tracks of 300 frames: the second starts at 150 + 300 = 450.
    EXPECT_EQ(CDDBTrackStart(P.DeviceID(), 2), 450);
    const struct {
        const char* Name;
        uint32_t Device;
        uint32_t Track;
    } Cases[] = {{"a track past the last", P.DeviceID(), 3}, {"a device that is not open", P.DeviceID() + 100, 1}};
    for (const auto& c : Cases) {
        try {
            CDDBTrackStart(c.Device, c.Track);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const ECDDBTableOfContents& E) {
            const std::string Start = "The drive cannot give the start of track " + std::to_string(c.Track) + ": ";
            EXPECT_EQ(E.Message().substr(0, Start.size()), Start) << c.Name;
            // The message must go on past its fixed start.
            EXPECT_GT(E.Message().size(), Start.size()) << c.Name << ": MCI's reason follows";
        }
    }
}

TEST(CDDBDiscIdTest, DigitSum)
{
    // Negative numbers count as 0; 2147483647 gives 2+1+4+7+4+8+3+6+4+7 = 46.
    const std::pair<int32_t, int32_t> Cases[] = {{0, 0}, {-5, 0}, {2, 2}, {190, 10}, {59, 14}, {2147483647, 46}};
    for (const auto& [Value, Sum] : Cases)
        EXPECT_EQ(DigitSum(Value), Sum) << Value;
}

TCDDBDisc DiscOf(std::vector<int32_t> Starts, int32_t LeadOut)
{
    return {std::move(Starts), LeadOut};
}

// A table whose starts' digit sums add up to Sum: starts of 9 whole seconds
// (digit sum 9) and one for the rest.
TCDDBDisc DiscWithDigitSum(int32_t Sum)
{
    TCDDBDisc Disc;
    // For Sum 255: 28 starts of 9 seconds and one of 3, so 29 tracks (1d); the lead-out at 600
    // seconds minus the first start's 9 gives 591 seconds (024f).
    for (int32_t Left = Sum; Left > 0; Left -= 9)
        Disc.TrackStarts.push_back(std::min(Left, 9) * 75);
    Disc.LeadOut = 75 * 600;
    return Disc;
}

TEST(CDDBDiscIdTest, IdRules)
{
    struct Case {
        const char* name;
        TCDDBDisc disc;
        std::string id;
    } Cases[] = {
        {"worked example", DiscOf({150, 14275}, 32286), "0c01ac02"},
        {"a start at 00:59:74 counts 59 whole seconds", DiscOf({4499}, 4499 + 75 * 10), "0e000a01"},
        {"the first track's frames are ignored in the length", DiscOf({150 + 74, 14275}, 32286), "0c01ac02"},
        {"a sum of 255 is 0 in the top byte, leading zeros kept", DiscWithDigitSum(255), "00024f1d"},
        {"a sum of 510 is 0 as well", DiscWithDigitSum(510), "00024f39"},
        {"a sum of 254 gives fe", DiscWithDigitSum(254), "fe024f1d"},
        {"99 tracks", DiscOf(std::vector<int32_t>(99, 150), 901), "c6000a63"},
    };
    // Traced: 99 starts at 150 give 99 × 2 = 198 (c6), 12 − 2 = 10 seconds (000a) and 99 tracks
    // (63); a start at 4499 frames is 59 seconds and 74 frames, so it adds 5 + 9 = 14 (0e) and the
    // length is 69 − 59 = 10.
    for (const Case& c : Cases) {
        const std::string Id = CDDBDiscIdText(CDDBDiscIdOf(c.disc));
        EXPECT_EQ(Id, c.id) << c.name;
    }
    // CDDBDiscIdText writes eight lower-case hex digits with leading zeros kept.
    EXPECT_EQ(CDDBDiscIdText(0xFEDCBA98), "fedcba98");
}

TEST(CDDBDiscIdTest, TablesCDDBCannotDescribeAreRefused)
{
    const std::pair<const char*, TCDDBDisc> Cases[] = {
        {"no tracks", DiscOf({}, 901)},
        {"100 tracks", DiscOf(std::vector<int32_t>(100, 150), 901)},
        {"lead-out before the first track", DiscOf({14275}, 150)},
        {"lead-out at the first track", DiscOf({150}, 150)},
        {"negative start", DiscOf({-75}, 901)},
        {"longer than 16 bits of seconds", DiscOf({150}, 150 + 75 * 65536)},
    };
    // Each table is refused with ECDDBTableOfContents before an id is formed: 1 to 99 tracks, a
    // lead-out after the first start, no negative start, and a length that fits 16 bits of
    // seconds.
    for (const auto& [Name, Disc] : Cases)
        EXPECT_THROW(CDDBDiscIdOf(Disc), ECDDBTableOfContents) << Name;
}

TEST(CDDBDiscIdTest, HelloPartsAreFormEncoded)
{
    // Letters, digits, ".", "-" and "_" pass unchanged; a blank is %20 here, not "+", and every
    // other byte, NUL and bytes above 127 included, becomes % and two upper-case hex digits.
    EXPECT_EQ(EncodeHelloPart("joe.smith-1_x"), "joe.smith-1_x");
    EXPECT_EQ(EncodeHelloPart("a b&c=d+e%\xE9"), "a%20b%26c%3Dd%2Be%25%E9");
    EXPECT_EQ(EncodeHelloPart(std::string("\0\r\n", 3)), "%00%0D%0A");
}

// libcddb's id of the same table: an implementation of its own.
uint32_t LibCddbId(const TCDDBDisc& Disc)
{
    // An id computed by libcddb itself, as a check independent of the program's own code.
    cddb_disc_t* Cd = cddb_disc_new();
    for (int32_t Start : Disc.TrackStarts) {
        cddb_track_t* Track = cddb_track_new();
        cddb_track_set_frame_offset(Track, Start);
        cddb_disc_add_track(Cd, Track);
    }
    // libcddb takes the length in whole seconds, so the lead-out is cut to the second, 75 frames
    // each.
    cddb_disc_set_length(Cd, unsigned(Disc.LeadOut / 75));
    cddb_disc_calc_discid(Cd);
    // The id is read before cddb_disc_destroy frees the disc.
    const uint32_t Id = uint32_t(cddb_disc_get_discid(Cd));
    cddb_disc_destroy(Cd);
    return Id;
}

TEST(CDDBDiscIdTest, AgreesWithLibCddbOnWorkedExampleAndRandomTables)
{
    EXPECT_EQ(LibCddbId(DiscOf({150, 14275}, 32286)), CDDBDiscIdOf(DiscOf({150, 14275}, 32286)));
    // A fixed seed makes the 500 tables the same on every run.
    std::mt19937 Random(20261212);
    for (int Case = 0; Case < 500; ++Case) {
        const int32_t Tracks = std::uniform_int_distribution<int32_t>(1, 99)(Random);
        TCDDBDisc Disc{{}, 0};
        int32_t Start = std::uniform_int_distribution<int32_t>(150, 600)(Random);
        for (int32_t k = 0; k < Tracks; ++k) {
            Disc.TrackStarts.push_back(Start);
            // Each gap is 1 to 600 seconds, so starts rise strictly, and the lead-out, one gap
            // past the last start, always comes after it.
            Start += std::uniform_int_distribution<int32_t>(75, 75 * 600)(Random);
        }
        Disc.LeadOut = Start;
        EXPECT_EQ(CDDBDiscIdOf(Disc), LibCddbId(Disc)) << "case " << Case;
    }
}

} // namespace
