/*
 * Tests the per-disc store in the settings file. A disc's key is the sum of its track lengths and
 * names a CD section. A default entry for a new disc keeps names already present, and missing or
 * malformed values read as defaults. A write that can't reach the file raises.
 */
#include "cdcommon/DiscDatabase.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/core/IniFiles.h"
#include "tests/cdcommon/SettingsFileFixture.h"

#include <gtest/gtest.h>

namespace {

using DiscDatabaseTest = SettingsFileTest;

// Track lists for the two sides, the tape size, and 30 minutes for each side.
const TTapePlan kPlan{"1, 2, 3", "4, 5", "60 minutes", 30, 30};

TEST(DiscKey, IsTheSumOfTheTrackLengthsInMilliseconds)
{
    EXPECT_EQ(DiscKeyOfLengths({180000, 240500, 3001}), 423501);
    EXPECT_EQ(DiscKeyOfLengths({}), 0);
    // 180000 + 240500 + 3001 = 423501, so the section is CD423501.
    EXPECT_EQ(DiscSectionName(DiscKeyOfLengths({180000, 240500, 3001})), "CD423501");
    // Two discs of one total length share a section.
    EXPECT_EQ(DiscKeyOfLengths({1000, 2000}), DiscKeyOfLengths({2500, 500}));
    EXPECT_EQ(DiscSectionName(0), "CD0");
}

TEST_F(DiscDatabaseTest, ANewDiscsDefaultEntry)
{
    const std::string Section = DiscSectionName(DiscKeyOfLengths({61000, 62000, 63000}));
    TIniFile Ini(kVelmorinIni);
    EXPECT_FALSE(DiscIsKnown(Ini, Section));
    WriteDefaultDiscEntry(Ini, Section, kPlan, 3, "0A1B2C3D");
    // 61000 + 62000 + 63000 = 186000 names the section; side lengths use a fixed exponent format,
    // Optimize is empty and CDASN is the value passed.
    EXPECT_EQ(FileText(),
              "[CD186000]\r\n"
              "Side1Tracks=1, 2, 3\r\n"
              "Side2Tracks=4, 5\r\n"
              "TapeSize=60 minutes\r\n"
              "Optimize=\r\n"
              "Side1Length= 3.00000000000000E+0001\r\n"
              "Side2Length= 3.00000000000000E+0001\r\n"
              "Title=unknown\r\n"
              "Artist=unknown artist\r\n"
              "Track1=Track 1\r\n"
              "Track2=Track 2\r\n"
              "Track3=Track 3\r\n"
              "CDASN=0A1B2C3D\r\n");
    EXPECT_TRUE(DiscIsKnown(Ini, Section));
    EXPECT_EQ(ReadDiscTitles(Ini, Section, 3),
              (TDiscTitles{"unknown artist", "unknown", {"Track 1", "Track 2", "Track 3"}}));
    EXPECT_EQ(ReadTapePlan(Ini, Section), kPlan);
}

TEST_F(DiscDatabaseTest, AnEmptySideOneStillMeansAKnownDisc)
{
    WriteFileText("[CD5000]\r\nSide1Tracks=\r\nSide2Tracks=1, 2\r\nArtist=Someone\r\n");
    TIniFile Ini(kVelmorinIni);
    EXPECT_TRUE(DiscIsKnown(Ini, "CD5000"));
    // A missing section reads ERROR here, so the empty result shows the lowercase name found the
    // CD5000 section.
    EXPECT_EQ(ReadTapePlan(Ini, "cd5000").Side1Tracks, "");
}

TEST_F(DiscDatabaseTest, TheDefaultEntryKeepsNamesThatAreThere)
{
    WriteFileText("[CD7000]\r\nArtist=The Band\r\nTrack2=Second Song\r\nTapeSize=90 minutes\r\n");
    TIniFile Ini(kVelmorinIni);
    // Names and a tape size without track lists leave the disc unknown; the default entry then
    // fills only the missing names and overwrites the tape plan.
    ASSERT_FALSE(DiscIsKnown(Ini, "CD7000"));
    WriteDefaultDiscEntry(Ini, "CD7000", kPlan, 3, "");
    EXPECT_EQ(ReadDiscTitles(Ini, "CD7000", 3),
              (TDiscTitles{"The Band", "unknown", {"Track 1", "Second Song", "Track 3"}}));
    EXPECT_EQ(ReadTapePlan(Ini, "CD7000").TapeSize, "60 minutes");
    EXPECT_EQ(Ini.ReadString("CD7000", "CDASN", "missing"), "");
}

TEST_F(DiscDatabaseTest, AMissingSectionReadsAsDefaults)
{
    TIniFile Ini(kVelmorinIni);
    // A missing section's defaults are capitalised, unlike the default entry's, and reading never
    // creates the file.
    EXPECT_EQ(ReadDiscTitles(Ini, "CD42", 2), (TDiscTitles{"Unknown Artist", "Unknown Title", {"Track 1", "Track 2"}}));
    EXPECT_EQ(ReadTapePlan(Ini, "CD42"), (TTapePlan{"ERROR", "ERROR", "60 minutes", 30, 30}));
    EXPECT_EQ(ReadDiscPicture(Ini, "CD42"), "");
    EXPECT_FALSE(std::filesystem::exists(HostFile()));
}

TEST_F(DiscDatabaseTest, ASavedDiscLoadsAsItWasSaved)
{
    TIniFile Ini(kVelmorinIni);
    const TDiscTitles Titles{"Artist \xC9", "Title", {"One", "Two = 2", "\"Quoted\""}};
    const TTapePlan Plan{"3, 1", "2", "90 minutes", 45, 22.5F};
    WriteDiscTitles(Ini, "CD9", Titles);
    WriteTapePlan(Ini, "CD9", Plan);
    // A byte above 127, an equals sign and quotes all round-trip, except that the surrounding
    // quotes are stripped on reading.
    EXPECT_EQ(ReadDiscTitles(Ini, "CD9", 3), (TDiscTitles{"Artist \xC9", "Title", {"One", "Two = 2", "Quoted"}}));
    EXPECT_EQ(ReadTapePlan(Ini, "CD9"), Plan);
    EXPECT_NE(FileText().find("Side2Length= 2.25000000000000E+0001\r\n"), std::string::npos);
}

TEST_F(DiscDatabaseTest, SideLengthsAreReadLeniently)
{
    WriteFileText("[CD1]\r\nSide1Length=45 minutes\r\nSide2Length=\r\n");
    TIniFile Ini(kVelmorinIni);
    // 45 minutes reads as 45 and an empty value as 0.
    EXPECT_EQ(ReadTapePlan(Ini, "CD1").Side1Minutes, 45);
    EXPECT_EQ(ReadTapePlan(Ini, "CD1").Side2Minutes, 0);
}

TEST_F(DiscDatabaseTest, WritingToAFolderInTheWayRaises)
{
    // A directory standing where the settings file belongs makes the write raise
    // EIniFileException.
    std::filesystem::create_directories(HostFile());
    TIniFile Ini(kVelmorinIni);
    EXPECT_THROW(WriteDefaultDiscEntry(Ini, "CD1", kPlan, 1, ""), EIniFileException);
}

} // namespace
