/*
 * Tests the version-resource component in four areas: comparing dotted version strings, reading a
 * file's fixed version numbers and string table, what forms store for the component, and choosing
 * by overwrite mode whether a source file should replace a destination. The fixture gives each
 * test a temporary machine. It runs make_pe_versions.py on that machine's C:\pe folder and keeps
 * the key-value lines the script prints, so string values can be checked against what pefile
 * reads. Each test sets a file name on a TVersionResource and then reads VersionInfo(). The values
 * VersionInfo() returns follow the current file, language and character set, even through a
 * reference taken earlier.
 */
#include "installer/engine/cmp_TVersion.h"

#include "TestScripts.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/classes/core/PropertyAccess.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Streams.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class VersionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script is handed this folder, and the tests later open the files it leaves there as
        // C:\pe\driver.dll and C:\pe\font.dll.
        std::filesystem::create_directories(machine_.DriveC() / "pe");
        // pefile_ maps a key to the value the script reports. A key is either a file name plus
        // "FixedFileVersion", or a file name, a string-table prefix and a string name.
        pefile_ = KeyValueLines(RunTestScript("make_pe_versions.py", {(machine_.DriveC() / "pe").string()}));
    }

    // A file without a version resource, dated Date.
    static void WritePlainFile(const std::string& Name, TDateTime Date)
    {
        // Four bytes of data and no version resource, so every version read of this file gives
        // empty text and only its date can tell it apart.
        TFileStream(Name, fmCreate).WriteBuffer("data", 4);
        SetDate(Name, Date);
    }

    // Changes only the modification time, through a handle opened for reading; FileSetDate returns
    // 0 on success, and any other result fails the test.
    static void SetDate(const std::string& Name, TDateTime Date)
    {
        TFileStream File(Name, fmOpenRead | fmShareDenyNone);
        ASSERT_EQ(FileSetDate(File.Handle(), DateTimeToFileDate(Date)), 0);
    }

    TTemporaryMachine machine_;
    std::map<std::string, std::string> pefile_;
};

TEST(CompareVersions, ComparesPartsAsNumbersOrText)
{
    struct Case {
        const char* A;
        const char* B;
        TVersionOrder Expected;
    };
    // Worked example for the last case: the third parts compare as numbers, 950 < 1381, so the
    // second is newer. Compared as text, '9' would sort above '1' and give the opposite answer.
    const Case Cases[] = {
        {"1.2", "1.2.0", voSecondNewer}, // a part more is newer, even a zero
        {"1.10", "1.9", voFirstNewer},   // numbers by value
        {"1.2a", "1.2b", voSecondNewer}, // text by character code
        {"1.2b", "1.10", voFirstNewer},  // "2b" against "10" as text
        {"1.02", "1.2", voEqual},
        {"1.2.3.4", "1.2.3.4", voEqual},
        {"", "", voEqual},
        {"1", "", voFirstNewer},
        {"", "0", voSecondNewer},
        {"1.B", "1.a", voSecondNewer}, // case counts: "a" is above "B"
        {"2..9", "2..1", voEqual},     // an empty part ends the comparison
        {"4.0.950", "4.0.1381", voSecondNewer},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TVersionResource::CompareVersions(C.A, C.B), C.Expected) << C.A << " against " << C.B;
}

TEST_F(VersionTest, ReadsTheFixedInformationAndTheStringsPefileSees)
{
    TVersionResource Resource(nullptr);
    Resource.SetFileName("C:\\pe\\driver.dll");
    const TVersionInfo& Info = *Resource.VersionInfo();
    // The prefix under which the script lists driver.dll's string table for the default language
    // and character set, which are the ones the resource reads when none is chosen.
    const std::string Us = "driver.dll.040904E4.";
    EXPECT_EQ(Info.FileVersion(), pefile_["driver.dll.FixedFileVersion"]);
    EXPECT_EQ(Info.FileVersion(), "1.2.3.4"); // never the string table's 9.9.9.9
    EXPECT_EQ(Info.Comment(), pefile_[Us + "Comments"]);
    EXPECT_EQ(Info.CompanyName(), pefile_[Us + "CompanyName"]);
    EXPECT_EQ(Info.FileDescription(), pefile_[Us + "FileDescription"]);
    EXPECT_EQ(Info.InternalName(), pefile_[Us + "InternalName"]);
    EXPECT_EQ(Info.LegalCopyright(), pefile_[Us + "LegalCopyright"]);
    EXPECT_EQ(Info.LegalTradeMarks(), pefile_[Us + "LegalTradeMarks"]);
    EXPECT_EQ(Info.OriginalFileName(), pefile_[Us + "OriginalFileName"]);
    EXPECT_EQ(Info.PrivateBuild(), pefile_[Us + "PrivateBuild"]);
    EXPECT_EQ(Info.ProductName(), pefile_[Us + "ProductName"]);
    EXPECT_EQ(Info.ProductVersion(), pefile_[Us + "ProductVersion"]);
    EXPECT_EQ(Info.SpecialBuild(), pefile_[Us + "SpecialBuild"]);
    EXPECT_EQ(Info.CompanyName(), "Harbour Tools");
    // FileOS, FileType and FileSubType are text the resource forms itself, so they are checked
    // against literals rather than against the script's keys.
    EXPECT_EQ(Info.FileOS(), "Windows NT with 32 bit Windows");
    EXPECT_EQ(Info.FileType(), "Device Driver");
    EXPECT_EQ(Info.FileSubType(), "Sound");
}

TEST_F(VersionTest, ReadsTheTableOfTheChosenLanguageAndCodePage)
{
    TVersionResource Resource(nullptr);
    Resource.SetFileName("C:\\pe\\driver.dll");
    // Choosing German makes the resource read the string table for that language combined with the
    // current character set.
    Resource.SetLanguage(lnGerman);
    const TVersionInfo& Info = *Resource.VersionInfo();
    EXPECT_EQ(Info.CompanyName(), "Hafenwerkzeuge");
    EXPECT_EQ(Info.Comment(), "");
    EXPECT_EQ(Info.ProductVersion(), "5.6.7.8"); // the fixed numbers when the table has none
    EXPECT_EQ(Info.FileVersion(), "1.2.3.4");

    Resource.SetCharacterSet(csCyrillic); // no 04071251 table
    // With no such table every string reads empty, while FileVersion still comes from the fixed
    // information, which does not depend on the language.
    EXPECT_EQ(Info.CompanyName(), "");
    EXPECT_EQ(Info.FileVersion(), "1.2.3.4");
}

TEST_F(VersionTest, FontsAndFilesWithoutResources)
{
    TVersionResource Resource(nullptr);
    Resource.SetFileName("C:\\pe\\font.dll");
    EXPECT_EQ(Resource.VersionInfo()->FileVersion(), pefile_["font.dll.FixedFileVersion"]);
    EXPECT_EQ(Resource.VersionInfo()->FileOS(), "32 bit Windows");
    EXPECT_EQ(Resource.VersionInfo()->FileType(), "Font");
    EXPECT_EQ(Resource.VersionInfo()->FileSubType(), "TrueType");

    // A file with no version resource and a file that does not exist both read as empty text in
    // every field, the fixed version and file type included, instead of raising.
    for (const char* Name : {"C:\\pe\\plain.dll", "C:\\missing.dll"}) {
        Resource.SetFileName(Name);
        const TVersionInfo& Info = *Resource.VersionInfo();
        for (const std::string& Text :
             {Info.Comment(), Info.CompanyName(), Info.FileDescription(), Info.FileVersion(), Info.InternalName(),
              Info.LegalCopyright(), Info.LegalTradeMarks(), Info.OriginalFileName(), Info.PrivateBuild(),
              Info.ProductName(), Info.ProductVersion(), Info.SpecialBuild(), Info.FileOS(), Info.FileType(),
              Info.FileSubType()})
            EXPECT_EQ(Text, "") << Name;
    }
}

TEST_F(VersionTest, FormsStoreTheChosenFileAndKeyButNoStrings)
{
    TComponent Root(nullptr);
    Root.SetName("Setup");
    // Root is its owner, so the resource is written as a child of Root in the form text.
    auto* Resource = new TVersionResource(&Root);
    Resource->SetName("Versions");
    const std::string Defaults = WriteFormText(&Root);
    EXPECT_EQ(Defaults.find("FileName"), std::string::npos); // the program's own file
    EXPECT_EQ(Defaults.find("Language"), std::string::npos);

    Resource->SetFileName("C:\\pe\\driver.dll");
    Resource->SetLanguage(lnGerman);
    const std::string Text = WriteFormText(&Root);
    EXPECT_NE(Text.find("FileName = 'C:\\pe\\driver.dll'"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Language = lnGerman"), std::string::npos) << Text;
    // Strings are read from the file when asked for and never stored in the form, even after they
    // have been read.
    EXPECT_EQ(Text.find("Hafenwerkzeuge"), std::string::npos) << Text;
    // The class is registered only around the reads and writes of properties by name, then
    // unregistered, so the class registry ends as it began.
    RegisterClass(TVersionInfo::StaticClass());
    EXPECT_EQ(GetStrProp(*Resource->VersionInfo(), "CompanyName"), "Hafenwerkzeuge");
    // CompanyName can be read by name but not written: setting it raises EPropertyError.
    EXPECT_THROW(SetStrProp(*Resource->VersionInfo(), "CompanyName", "x"), EPropertyError);
    UnRegisterClass(TVersionInfo::StaticClass());
}

TEST_F(VersionTest, ValuesOutsideTheEnumerationsRaise)
{
    TVersionResource Resource(nullptr);
    try {
        // A value outside TVersionLanguage raises an Exception with an empty message; FAIL is
        // reached only when nothing is raised.
        Resource.SetLanguage(static_cast<TVersionLanguage>(45));
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "");
    }
    EXPECT_THROW(Resource.SetCharacterSet(static_cast<TCharacterSet>(12)), Exception);
    // Both rejected setters leave the defaults in place, US English and multilingual.
    EXPECT_EQ(Resource.Language(), lnUSEnglish);
    EXPECT_EQ(Resource.CharacterSet(), csMultilingual);
}

TEST_F(VersionTest, IsFileNewerDecidesByEachOverwriteMode)
{
    // The three source dates lie two seconds apart around noon. Every destination is dated noon,
    // so a date comparison sees the source as later, equal or earlier.
    const TDateTime Noon = EncodeDate(2001, 5, 17) + EncodeTime(12, 0, 0, 0);
    const TDateTime TwoSecondsLater = Noon + EncodeTime(0, 0, 2, 0);
    const TDateTime TwoSecondsEarlier = Noon - EncodeTime(0, 0, 2, 0);
    WritePlainFile("C:\\plain.txt", Noon);
    SetDate("C:\\pe\\driver.dll", Noon); // version 1.2.3.4

    struct Case {
        TOverwriteType Mode;
        const char* SourceVersion;
        TDateTime SourceDate;
        const char* Dest;
        TFileComparison Expected;
    };
    const Case Cases[] = {
        {owAlways, "", Noon, "C:\\pe\\driver.dll", fcReplace},
        {owAlways, "", Noon, "C:\\missing.dll", fcReplace},
        {owNever, "9.0", TwoSecondsLater, "C:\\pe\\driver.dll", fcExistingNewer},
        {owNever, "", Noon, "C:\\missing.dll", fcReplace},
        {owNever, "", Noon, "  ", fcReplace},
        {owVersion, "1.2.3.5", Noon, "C:\\pe\\driver.dll", fcReplace},
        {owVersion, "1.2.3.4", TwoSecondsLater, "C:\\pe\\driver.dll", fcSame},
        {owVersion, "1.2.3", Noon, "C:\\pe\\driver.dll", fcExistingNewer},
        {owVersion, "", Noon, "C:\\plain.txt", fcSame}, // neither has a version
        {owDate, "", TwoSecondsLater, "C:\\plain.txt", fcReplace},
        {owDate, "", Noon, "C:\\plain.txt", fcSame},
        {owDate, "", TwoSecondsEarlier, "C:\\plain.txt", fcExistingNewer},
        {owDate, "", Noon, "C:\\missing.dll", fcUndecided},
        {owVersionDate, "1.3", TwoSecondsEarlier, "C:\\pe\\driver.dll", fcReplace},
        {owVersionDate, "1.2", TwoSecondsLater, "C:\\pe\\driver.dll", fcExistingNewer},
        {owVersionDate, "1.2.3.4", TwoSecondsLater, "C:\\pe\\driver.dll", fcReplace},
        {owVersionDate, "1.2.3.4", TwoSecondsEarlier, "C:\\pe\\driver.dll", fcExistingNewer},
        {owVersionDate, "", Noon, "C:\\plain.txt", fcSame},
        {owVersionDate, "", Noon, "C:\\missing.dll", fcUndecided},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TVersionResource::IsFileNewer(C.SourceVersion, C.Dest, C.Mode, C.SourceDate), C.Expected)
            << "mode " << int(C.Mode) << ", source " << C.SourceVersion << ", dest " << C.Dest;
}

TEST_F(VersionTest, IsFileNewerByNameReadsBothFiles)
{
    const TDateTime Noon = EncodeDate(2001, 5, 17) + EncodeTime(12, 0, 0, 0);
    WritePlainFile("C:\\old.txt", Noon);
    WritePlainFile("C:\\new.txt", Noon + EncodeTime(0, 0, 2, 0));
    SetDate("C:\\pe\\font.dll", Noon);
    // driver.dll is made an hour newer than font.dll, so the owVersionDate case below shows the
    // version outweighing the date.
    SetDate("C:\\pe\\driver.dll", Noon + EncodeTime(1, 0, 0, 0));

    struct Case {
        const char* Source;
        const char* Dest;
        TOverwriteType Mode;
        TFileComparison Expected;
    };
    const Case Cases[] = {
        {"C:\\pe\\font.dll", "C:\\pe\\driver.dll", owVersion, fcReplace}, // 1.10.0.0 over 1.2.3.4
        {"C:\\pe\\driver.dll", "C:\\pe\\font.dll", owVersion, fcExistingNewer},
        {"C:\\new.txt", "C:\\old.txt", owDate, fcReplace},
        {"C:\\old.txt", "C:\\new.txt", owDate, fcExistingNewer},
        {"C:\\missing.txt", "C:\\old.txt", owDate, fcUndecided},
        {"C:\\new.txt", "C:\\old.txt", owVersionDate, fcReplace},
        {"C:\\pe\\font.dll", "C:\\pe\\driver.dll", owVersionDate, fcReplace}, // the version decides
        {"C:\\old.txt", "C:\\new.txt", owNever, fcExistingNewer},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TVersionResource::IsFileNewerByName(C.Source, C.Dest, C.Mode), C.Expected)
            << C.Source << " over " << C.Dest << " by mode " << int(C.Mode);
}

} // namespace
