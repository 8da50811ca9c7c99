/*
 * Tests the program's settings in Velmorin.ini. Boolean and string settings fall back to their
 * defaults, and the success-exit-code keys are matched by case. Window placements are stored as
 * fractions of the screen in a fixed exponent format and read back in pixels for whatever screen
 * size is given. Placements that do not fit are moved and resized onto an 800 by 600 screen. The
 * fixture gives each test a fresh machine, and the raw file text is compared alongside what the
 * settings API reads.
 */
#include "cdcommon/VelmorinSettings.h"

#include "platform/classes/core/IniFiles.h"
#include "tests/cdcommon/PlacementPrinter.h"
#include "tests/cdcommon/SettingsFileFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using VelmorinSettingsTest = SettingsFileTest;

TEST_F(VelmorinSettingsTest, BooleansReadTheirDefaultsThenWhatWasWritten)
{
    const TBoolSetting* Settings[] = {
        &kAutoPlay,
        &kPicInWin,
        &kPicOnBackdrop,
        &kStopCDonExit,
        &kNoAutoInsert,
        &kArtistinFname,
        &kAlbuminFname,
        &kSonginFname,
        &kTrackinFname,
        &kNoRecordInstructions,
        &kAddEmail,
        &kTrkParamSpace,
        &kFileNameParamSpace,
        &kCD2WavUseTempFolder,
        &kNoSrcFileParamNeeded,
        &kSrcFileParamSpace,
        &kNoDestFileParamNeeded,
        &kDestFileParamSpace,
        &kShortFileNames,
        &kWav2MP3UseTempFolder,
        &kParallelEncode,
        &kDelWavs,
        &kIncludeUnofficial,
    };
    TIniFile Ini(kVelmorinIni);
    // On a fresh file every setting must read its default. Each one is then written as its
    // opposite and read back.
    for (const TBoolSetting* Setting : Settings)
        EXPECT_EQ(ReadSetting(Ini, *Setting), Setting->Default) << Setting->Ident;
    for (const TBoolSetting* Setting : Settings)
        WriteSetting(Ini, *Setting, !Setting->Default);
    for (const TBoolSetting* Setting : Settings)
        EXPECT_EQ(ReadSetting(Ini, *Setting), !Setting->Default) << Setting->Ident;
    // Booleans are written as 1 and 0, in the order written, under their sections. The check shows
    // that AutoPlay defaults to off and PicInWin to on.
    EXPECT_NE(FileText().find("[Global]\r\nAutoPlay=1\r\nPicInWin=0\r\n"), std::string::npos);
    EXPECT_NE(FileText().find("[Wav2MP3]\r\n"), std::string::npos);
    EXPECT_NE(FileText().find("8.3filenames=1\r\n"), std::string::npos);
}

TEST_F(VelmorinSettingsTest, StringsReadTheirDefaults)
{
    TIniFile Ini(kVelmorinIni);
    EXPECT_EQ(ReadSetting(Ini, kCD2WavSuccessExitCode), "X");
    EXPECT_EQ(ReadSetting(Ini, kWav2MP3SuccessExitCode), "X");
    EXPECT_EQ(ReadSetting(Ini, kProxy), "");
    WriteSetting(Ini, kEMail, "  me@example.org ");
    // Surrounding blanks in the written value are gone when it is read back.
    EXPECT_EQ(ReadSetting(Ini, kEMail), "me@example.org"); // values read back trimmed
}

TEST_F(VelmorinSettingsTest, TheExitCodeKeyWrittenInCapitalsIsTheOneRead)
{
    // Sections and keys are found whatever their case in the file.
    WriteFileText("[cd2wav]\r\nSUCCESSEXITCODE=0\r\n[WAV2MP3]\r\nSUCCESSEXITCODE=2\r\n");
    TIniFile Ini(kVelmorinIni);
    EXPECT_EQ(ReadSetting(Ini, kCD2WavSuccessExitCode), "0");
    EXPECT_EQ(ReadSetting(Ini, kWav2MP3SuccessExitCode), "2");
    EXPECT_EQ(Ini.ReadString(kCD2WavSection, kSuccessExitCodeWritten, ""), "0");
}

TEST_F(VelmorinSettingsTest, PlacementsAreWrittenAsFractionsAndReadBackInPixels)
{
    TIniFile Ini(kVelmorinIni);
    const TPlacement Main{200, 150, 400, 300};
    WritePlacement(Ini, kGlobalSection, kMainPlacement, Main, 800, 600);
    // 200 of 800 pixels is 0.25, written as " 2.5E-0001", and 400 of 800 is " 5.0E-0001". Positive
    // values carry a leading blank.
    EXPECT_NE(FileText().find("MainLeft= 2.5E-0001\r\nMainTop= 2.5E-0001\r\n"
                              "MainWidth= 5.0E-0001\r\nMainHeight= 5.0E-0001\r\n"),
              std::string::npos)
        << FileText();
    EXPECT_EQ(ReadPlacement(Ini, kGlobalSection, kMainPlacement, {}, 800, 600), Main);
    // On a larger screen the window keeps its share of it.
    EXPECT_EQ(ReadPlacement(Ini, kGlobalSection, kMainPlacement, {}, 1024, 768), (TPlacement{256, 192, 512, 384}));
}

TEST_F(VelmorinSettingsTest, MissingPlacementKeysKeepTheCurrentPixels)
{
    WriteFileText("[Settings]\r\nLeft=5.0E-0001\r\n");
    TIniFile Ini(kVelmorinIni);
    const TPlacement Current{123, 45, 321, 99};
    // Only Left is present: 0.5 × 800 gives 400, and Top, Width and Height keep the current 45,
    // 321 and 99.
    EXPECT_EQ(ReadPlacement(Ini, kSettingsSection, kWindowPlacement, Current, 800, 600), (TPlacement{400, 45, 321, 99}));
}

TEST_F(VelmorinSettingsTest, APlacementIsFittedOntoTheScreen)
{
    // The machine's screen is 800 by 600; the smallest window 112 by 27.
    const TPlacement Current{100, 100, 300, 200};
    const struct {
        const char* Name;
        TPlacement Placement;
        TPlacement Expected;
    } Cases[] = {
        {"on the screen as it is", {10, 20, 300, 200}, {10, 20, 300, 200}},
        {"the whole screen", {0, 0, 800, 600}, {0, 0, 800, 600}},
        {"wider than the screen", {50, 20, 5000, 200}, {0, 20, 800, 200}},
        {"taller than the screen", {10, 20, 300, std::numeric_limits<int32_t>::max()}, {10, 0, 300, 600}},
        {"past the right and bottom edges", {700, 500, 300, 200}, {500, 400, 300, 200}},
        {"past the left and top edges", {-50, -10, 300, 200}, {0, 0, 300, 200}},
        {"far off in both", {std::numeric_limits<int32_t>::min(), 90000, 300, 200}, {0, 400, 300, 200}},
        {"no size: the current one", {10, 20, 0, -3000}, {10, 20, 300, 200}},
        {"below the smallest window: the current size", {10, 20, 111, 26}, {10, 20, 300, 200}},
        {"the smallest window", {10, 20, 112, 27}, {10, 20, 112, 27}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FitPlacement(C.Placement, Current), C.Expected) << C.Name;
}

TEST(PlacementFraction, TwoDigitsWrittenAndRoundedHalvesToEvenWhenRead)
{
    struct Case {
        int32_t Pixels;
        int32_t Screen;
        const char* Text;
    };
    // Two significant digits are written with a four-digit exponent. 123 of 800 is 0.15375,
    // written " 1.5E-0001". A zero screen writes 0 instead of dividing by it.
    const Case Written[] = {
        {200, 800, " 2.5E-0001"}, {800, 800, " 1.0E+0000"}, {123, 800, " 1.5E-0001"},
        {0, 800, " 0.0E+0000"},   {-4, 800, "-5.0E-0003"},  {10, 0, " 0.0E+0000"},
    };
    for (const Case& C : Written)
        EXPECT_EQ(PlacementFractionText(C.Pixels, C.Screen), C.Text) << C.Pixels << " of " << C.Screen;

    // Fraction times screen is rounded half to even, and unreadable text gives 0. Text is parsed
    // leniently, so "0.25 of it" still gives 200. Results past int32 clamp to its bounds.
    const Case Read[] = {
        {0, 2, " 2.5E-0001"},  // 0.5 -> 0
        {2, 6, " 2.5E-0001"},  // 1.5 -> 2
        {2, 10, " 2.5E-0001"}, // 2.5 -> 2
        {120, 800, "1.5E-0001"},
        {0, 800, "no number"},
        {200, 800, "0.25 of it"},
        {std::numeric_limits<int32_t>::max(), 800, " 9.9E+4000"},
        {std::numeric_limits<int32_t>::min(), 800, "-9.9E+4000"},
    };
    for (const Case& C : Read)
        EXPECT_EQ(PlacementPixels(C.Text, C.Screen), C.Pixels) << '"' << C.Text << "\" of " << C.Screen;
}

TEST(InstanceKeyOf, IsTheDriveWithAColon)
{
    // The same "E:" form that the single-instance check uses as a key under "Instance".
    EXPECT_EQ(InstanceKeyOf('E'), "E:");
}

} // namespace
