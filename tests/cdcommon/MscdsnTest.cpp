// The import from the system CD player's database: the serial of a disc's
// track files, its text, and the copy of a CDPLAYER.INI entry into the disc's
// section, also from hostile files.
#include "cdcommon/Mscdsn.h"

#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/CdaFiles.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/mm/CdDrawer.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Drive D: is an empty CD-ROM drive until a test inserts a disc, and Z: maps the host root.
constexpr char kMachine[] = "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n";
// The section of Velmorin.ini that the import writes into and that Section reads back.
constexpr char kSection[] = "CD123456";

// A track file's header as the machine writes it, with another serial.
std::array<uint8_t, kCdaFileSize> TrackHeader(uint32_t Serial)
{
    // Bytes 24 to 27 take the serial least significant byte first. For example, 0x7A2B1C3D is
    // stored as 3D 1C 2B 7A.
    std::array<uint8_t, kCdaFileSize> Header = CdaFileOf(TDiscToc({150, 450}, 1350), 1);
    for (int I = 0; I < 4; ++I)
        Header[24 + I] = uint8_t(Serial >> (8 * I));
    return Header;
}

class MscdsnTest : public ::testing::Test {
protected:
    // Puts a data disc into D: whose root holds the files given.
    void InsertRoot(const std::map<std::string, std::string>& Files)
    {
        // The root is cleared first, so each call replaces the previous disc's files instead of
        // adding to them.
        const fs::path Root = machine.Folder() / "root";
        fs::remove_all(Root);
        fs::create_directories(Root);
        for (const auto& [Name, Bytes] : Files)
            std::ofstream(Root / Name, std::ios::binary) << Bytes;
        InsertDisc('D', Root.string());
    }

    void InsertSerial(uint32_t Serial)
    {
        const auto Header = TrackHeader(Serial);
        InsertRoot({{"Track01.cda", std::string(Header.begin(), Header.end())}});
    }

    void WriteCDPlayerIni(const std::string& Text)
    {
        // CDPLAYER.INI is written into C:\WINDOWS, where the import looks for it.
        std::ofstream(machine.DriveC() / "WINDOWS" / "CDPLAYER.INI", std::ios::binary) << Text;
    }

    // The disc's section of "Velmorin.ini" as written, key=value lines.
    std::vector<std::string> Section()
    {
        // The bare file name lands in C:\WINDOWS, the same file that the table test deletes
        // between rows.
        TIniFile Ini("Velmorin.ini");
        TStringList Lines;
        Ini.ReadSectionValues(kSection, &Lines);
        std::vector<std::string> Result;
        for (int32_t I = 0; I < Lines.Count(); ++I)
            Result.push_back(Lines.Strings(I));
        return Result;
    }

    void Import(int32_t TrackCount)
    {
        TIniFile Ini("Velmorin.ini");
        ImportCDPlayerEntry(Ini, "D:", kSection, TrackCount);
    }

    TTemporaryMachine machine{kMachine};
};

} // namespace

TEST(DiscSerialText, EachByteInHexadecimalWithoutLeadingZeros)
{
    struct TRow {
        uint32_t Serial;
        const char* Text;
    };
    // Each byte, from the most significant, is printed in lower-case hex without its leading zero,
    // and a zero byte prints nothing. So 0x0012AB0C gives "" "12" "ab" "c", which is "12abc".
    // 0x01000000 gives "1000", and 0 gives an empty text.
    for (const TRow& Row : {TRow{0x7A2B1C3D, "7a2b1c3d"}, TRow{0x0012AB0C, "12abc"}, TRow{0xFFFFFFFF, "ffffffff"},
                            TRow{0x01000000, "1000"}, TRow{0x0000000F, "f"}, TRow{0x00000000, ""},
                            // Two serials share one text: stored files name discs so.
                            TRow{0x0A0B0C0D, "abcd"}, TRow{0x0000ABCD, "abcd"}})
        EXPECT_EQ(DiscSerialText(Row.Serial), Row.Text) << std::hex << Row.Serial;
}

TEST(CdaHeaderSerial, OnlyAWholeHeaderOfVersionOneHasASerial)
{
    const auto Good = TrackHeader(0x7A2B1C3D);
    EXPECT_EQ(CdaHeaderSerial(Good), 0x7A2B1C3Du);
    struct TRow {
        const char* Row;
        size_t Offset;
        uint8_t Byte;
    };
    // Each row spoils one checked byte: the "RIFF" tag at 0, "CDDA" at 8, "fmt " at 12, or the
    // two-byte version 1 at 20.
    for (const TRow& Row : {TRow{"RIFF", 0, 'r'}, TRow{"CDDA", 11, 'a'}, TRow{"fmt ", 15, 0}, TRow{"version", 20, 2},
                            TRow{"version high byte", 21, 1}}) {
        auto Bad = Good;
        Bad[Row.Offset] = Row.Byte;
        EXPECT_EQ(CdaHeaderSerial(Bad), std::nullopt) << Row.Row;
    }
    // A whole header is 44 bytes, so 43 bytes give no serial.
    EXPECT_EQ(CdaHeaderSerial(std::span(Good).first(43)), std::nullopt) << "one byte short";
    auto Track = Good;
    Track[22] = 17;
    Track[4] = 0xFF;
    // Byte 22 (the track) and byte 4 (a size field) are changed, yet the serial is still read.
    EXPECT_EQ(CdaHeaderSerial(Track), 0x7A2B1C3Du) << "the track and sizes are not looked at";
}

TEST_F(MscdsnTest, TheSerialComesFromTheFirstTrackFileOfTheDrive)
{
    InsertDisc('D', MakeDiscImage(machine.Folder() / "discs", {300, 450, 900}).string());
    DWORD VolumeSerial = 0;
    ASSERT_TRUE(GetVolumeInformationA("D:\\", nullptr, 0, &VolumeSerial, nullptr, nullptr, nullptr, 0));
    // The machine's own track files carry the disc's volume serial, so both texts must agree.
    EXPECT_EQ(ReadDiscSerial("D:"), DiscSerialText(VolumeSerial)) << "the machine's own track files";

    const auto Header = [](uint32_t Serial) {
        const auto Bytes = TrackHeader(Serial);
        return std::string(Bytes.begin(), Bytes.end());
    };
    struct TRow {
        const char* Row;
        std::map<std::string, std::string> Files;
        const char* Serial;
    };
    // "track01.CDA" is expected, the first name when case is ignored, even though std::map writes
    // "Track02.cda" first. A bad first file gives "" even when the next file is good, so only the
    // first track file is read. Any name ending in .cda counts.
    const TRow Rows[] = {
        {"a data disc", {{"readme.txt", "text"}}, ""},
        {"the first by name", {{"Track02.cda", Header(0x22)}, {"track01.CDA", Header(0x11)}}, "11"},
        {"a short file", {{"Track01.cda", Header(0x11).substr(0, 40)}}, ""},
        {"a wrong header first", {{"Track01.cda", std::string(44, 'x')}, {"Track02.cda", Header(0x22)}}, ""},
        {"any name", {{"song.cda", Header(0x12AB0C)}}, "12abc"},
    };
    for (const TRow& Row : Rows) {
        InsertRoot(Row.Files);
        EXPECT_EQ(ReadDiscSerial("D:"), Row.Serial) << Row.Row;
    }
    EjectDisc('D');
    EXPECT_EQ(ReadDiscSerial("D:"), "") << "no disc";
    EXPECT_EQ(ReadDiscSerial("Q:"), "") << "no drive";
    InsertSerial(0x11);
    ASSERT_TRUE(SetCurrentDir("D:\\"));
    // Even with D: as the current directory, an empty drive name reads nothing.
    EXPECT_EQ(ReadDiscSerial(""), "") << "no drive named, not the current one";
}

TEST(MscdsnOnNT, TheSerialIsReadOnlyOnTheWindows95Family)
{
    TTemporaryMachine Machine("[Machine]\r\nPlatform=Windows NT\r\n[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\n");
    InsertDisc('D', MakeDiscImage(Machine.Folder() / "discs", {300, 450}).string());
    // A real track file is on the disc, yet the NT platform gives no serial.
    EXPECT_EQ(ReadDiscSerial("D:"), "");
}

TEST_F(MscdsnTest, TheEntryIsCopiedAsATable)
{
    struct TRow {
        const char* Row;
        uint32_t Serial;
        const char* CDPlayerIni;
        int32_t TrackCount;
        bool Known;
        std::vector<std::string> Written;
    };
    // CDPLAYER.INI keys are lower case, with tracks numbered from 0. They are written as Title,
    // Artist, PlayOrder, Track1 to TrackN and CDASN. The number of tracks is numtracks clamped to
    // the disc's track count, so a missing, zero or negative value writes none. Missing titles,
    // artists and tracks get defaults. A section with an empty title is not reported as known,
    // though its artist is still copied.
    const TRow Rows[] = {
        {"a known disc",
         0x7A2B1C3D,
         "[7a2b1c3d]\r\nEntryType=1\r\nartist=The Fjords\r\ntitle=Low Tide\r\nnumtracks=3\r\n0=Ebb\r\n1=Flow\r\n"
         "2=Slack Water\r\norder=2 0 1\r\n",
         3,
         true,
         {"Title=Low Tide", "Artist=The Fjords", "PlayOrder=2 0 1", "Track1=Ebb", "Track2=Flow", "Track3=Slack Water",
          "CDASN=7a2b1c3d"}},
        {"a short serial text, missing names and order",
         0x0012AB0C,
         "[12abc]\r\ntitle=Quiet\r\nnumtracks=2\r\n1=Second\r\n",
         5,
         true,
         {"Title=Quiet", "Artist=unknown artist", "PlayOrder=", "Track1=Track 1", "Track2=Second", "CDASN=12abc"}},
        {"numtracks 0",
         0x11,
         "[11]\r\ntitle=T\r\nartist=A\r\nnumtracks=0\r\n0=never\r\n",
         3,
         true,
         {"Title=T", "Artist=A", "PlayOrder=", "CDASN=11"}},
        {"numtracks missing",
         0x11,
         "[11]\r\ntitle=T\r\n0=never\r\n",
         3,
         true,
         {"Title=T", "Artist=unknown artist", "PlayOrder=", "CDASN=11"}},
        {"numtracks beyond the disc",
         0x11,
         "[11]\r\ntitle=T\r\nnumtracks=2000000000\r\n",
         2,
         true,
         {"Title=T", "Artist=unknown artist", "PlayOrder=", "Track1=Track 1", "Track2=Track 2", "CDASN=11"}},
        {"numtracks negative or no number",
         0x11,
         "[11]\r\ntitle=T\r\nnumtracks=-4\r\n",
         2,
         true,
         {"Title=T", "Artist=unknown artist", "PlayOrder=", "CDASN=11"}},
        {"an unknown disc still imports its defaults",
         0x22,
         "[11]\r\ntitle=T\r\n",
         1,
         false,
         {"Title=unknown", "Artist=unknown artist", "PlayOrder=", "CDASN=22"}},
        {"a title that is empty",
         0x22,
         "[22]\r\ntitle=\r\nartist=A\r\n",
         1,
         false,
         {"Title=", "Artist=A", "PlayOrder=", "CDASN=22"}},
        {"no CDPLAYER.INI", 0x22, "", 1, false, {"Title=unknown", "Artist=unknown artist", "PlayOrder=", "CDASN=22"}},
    };
    for (const TRow& Row : Rows) {
        // Removing Velmorin.ini gives each row a fresh section, so lines left by an earlier row
        // cannot appear.
        fs::remove(machine.DriveC() / "WINDOWS" / "Velmorin.ini");
        InsertSerial(Row.Serial);
        WriteCDPlayerIni(Row.CDPlayerIni);
        EXPECT_EQ(CDPlayerKnowsDisc("D:"), Row.Known) << Row.Row;
        Import(Row.TrackCount);
        EXPECT_EQ(Section(), Row.Written) << Row.Row;
    }
}

TEST_F(MscdsnTest, NothingIsImportedWithoutASerial)
{
    InsertRoot({{"readme.txt", "a data disc"}});
    // The "[]" section matches the empty serial text. It must still not be read when the disc has
    // no serial.
    WriteCDPlayerIni("[]\r\ntitle=Empty\r\n");
    EXPECT_FALSE(CDPlayerKnowsDisc("D:"));
    Import(3);
    EXPECT_EQ(Section(), std::vector<std::string>{});
}

TEST_F(MscdsnTest, AHostileCDPlayerIniIsReadWithinBounds)
{
    InsertSerial(0x7A2B1C3D);
    const std::string Huge(10 * 1024 * 1024, 'x');
    // The 10 MiB lines test the bounds of each read. The last one has no key and must not become a
    // value.
    WriteCDPlayerIni("[7a2b1c3d]\r\ntitle=" + Huge + "\r\nartist=Fine\r\n" + "numtracks=99999\r\n0=" + Huge +
                     "\r\n1=Two\r\n" + Huge + "\r\n");
    EXPECT_TRUE(CDPlayerKnowsDisc("D:"));
    Import(99);
    const std::vector<std::string> Written = Section();
    // Title, Artist, PlayOrder, 99 tracks and CDASN.
    ASSERT_EQ(Written.size(), 103u);
    EXPECT_EQ(Written[0].substr(0, 6), "Title=");
    EXPECT_LT(Written[0].size(), 2048u) << "a value is read through the profile buffer";
    EXPECT_EQ(Written[1], "Artist=Fine");
    EXPECT_EQ(Written[2], "PlayOrder=");
    EXPECT_LT(Written[3].size(), 2048u);
    EXPECT_EQ(Written[4], "Track2=Two");
    EXPECT_EQ(Written[101], "Track99=Track 99");
    EXPECT_EQ(Written[102], "CDASN=7a2b1c3d");
}
