/*
 * Tests TIniFile against a temporary Windows folder: a bare file name resolves there, each write
 * goes straight to the host file with CR LF line ends, section and key names match ignoring case,
 * and typed reads fall back to the default whenever the text does not parse. TIniFileEdit collects
 * writes and stores them only on UpdateFile, all together or not at all. A refused write raises
 * EIniFileException naming the file as it was given.
 */
#include "platform/classes/core/IniFiles.h"

#include "platform/rtl/StringList.h"
#include "tests/platform/classes/core/StringItems.h"
#include "tests/support/TemporaryWindows.h"

#include <string>
#include <vector>

namespace {

using IniFile = TemporaryWindows;
using Strings = std::vector<std::string>;

TEST_F(IniFile, StringsAreWrittenVerbatimAndReadTrimmed)
{
    TIniFile ini("Velmorin.ini");
    // The value is stored exactly as given, leading space included; reading trims surrounding
    // spaces and one pair of enclosing double quotes.
    ini.WriteString("CD2Wav", "Left", " 2.5E-0001");
    // A section name differing only in case writes into the section already in the file.
    ini.WriteString("CD2WAV", "App", "\"C:\\Program Files\\x.exe\"");
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"),
              "[CD2Wav]\r\nLeft= 2.5E-0001\r\nApp=\"C:\\Program Files\\x.exe\"\r\n");
    EXPECT_EQ(ini.ReadString("cd2wav", "LEFT", ""), "2.5E-0001");
    EXPECT_EQ(ini.ReadString("cd2wav", "app", ""), "C:\\Program Files\\x.exe");
    EXPECT_EQ(ini.ReadString("cd2wav", "Missing", "Unknown Artist"), "Unknown Artist");
    EXPECT_EQ(TIniFile("Other.ini").ReadString("CD2Wav", "Left", "none"), "none") << "a missing file reads as defaults";

    ini.WriteString("Long", "Value", std::string(2000, 'x'));
    // The 2000 characters are written in full; only the read is cut, to 1023 characters, one less
    // than the 1024 bytes.
    EXPECT_EQ(ini.ReadString("Long", "Value", ""), std::string(1023, 'x')) << "strings come through 1024 bytes";
}

TEST_F(IniFile, IntegersBooleansAndRealsAsText)
{
    TIniFile ini("Velmorin.ini");
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Decimal with surrounding spaces and hexadecimal with 0x, 0X or $ are accepted, and
    // 0xFFFFFFFF wraps to -1 in 32 bits; trailing text, empty text, a bare prefix, bad hex digits
    // or a fraction all give the default 99.
    const Case cases[] = {
        {"12", 12},         {"-7", -7},    {" 5 ", 5}, {"0x1F", 31}, {"0X10", 16}, {"$1F", 31},
        {"0xFFFFFFFF", -1}, {"12abc", 99}, {"", 99},   {"0x", 99},   {"0xZZ", 99}, {"1.5", 99},
    };
    for (const Case& c : cases) {
        ini.WriteString("Numbers", "Value", c.text);
        EXPECT_EQ(ini.ReadInteger("Numbers", "Value", 99), c.expected) << c.text;
    }
    EXPECT_EQ(ini.ReadInteger("Numbers", "Missing", -1), -1);
    ini.WriteInteger("Instance", "E:", -12345);
    EXPECT_EQ(ini.ReadString("Instance", "E:", ""), "-12345");

    ini.WriteBool("Global", "AutoPlay", true);
    ini.WriteBool("Global", "PicInWin", false);
    // Booleans are written as 1 and 0.
    EXPECT_NE(ReadHostFile(Windows() / "Velmorin.ini").find("AutoPlay=1\r\nPicInWin=0\r\n"), std::string::npos);
    EXPECT_TRUE(ini.ReadBool("Global", "AutoPlay", false));
    EXPECT_FALSE(ini.ReadBool("Global", "PicInWin", true));
    ini.WriteString("Global", "Other", "2");
    EXPECT_TRUE(ini.ReadBool("Global", "Other", false)) << "any integer but 0 is true";
    // "yes" is no integer, so ReadBool returns whichever default it is given, as the two opposite
    // defaults show.
    ini.WriteString("Global", "Other", "yes");
    EXPECT_TRUE(ini.ReadBool("Global", "Other", true));
    EXPECT_FALSE(ini.ReadBool("Global", "Other", false));

    ini.WriteFloat("Tape", "Side1Length", 30.5);
    // The float is written in its short form, 30.5, not padded with digits.
    EXPECT_EQ(ini.ReadString("Tape", "Side1Length", ""), "30.5");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Tape", "Side1Length", 0), 30.5);
    ini.WriteString("Tape", "Side1Length", "thirty");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Tape", "Side1Length", 1.25), 1.25);
}

TEST_F(IniFile, SectionsAndKeysAreListedInFileOrder)
{
    // The file holds an empty value, a comment line and a section with no keys.
    WriteHostFile(Windows() / "Velmorin.ini",
                  "[Global]\r\nProxy=\r\nEMail=a@b\r\n; comment\r\n[Empty]\r\n[cddbWindow]\r\nCDDBSite0=x\r\n");
    TIniFile ini("Velmorin.ini");
    TStringList list;
    // The stale entry shows each read clears the list before filling it.
    list.Add("stale");
    ini.ReadSections(&list);
    EXPECT_EQ(Items(list), (Strings{"Global", "Empty", "cddbWindow"}));
    ini.ReadSection("GLOBAL", &list);
    EXPECT_EQ(Items(list), (Strings{"Proxy", "EMail"}));
    ini.ReadSectionValues("global", &list);
    EXPECT_EQ(Items(list), (Strings{"Proxy=", "EMail=a@b"})) << "an empty value is kept";
    ini.ReadSection("Nowhere", &list);
    // An unknown section leaves the list empty rather than keeping the previous keys.
    EXPECT_TRUE(Items(list).empty());

    EXPECT_TRUE(ini.SectionExists("CDDBWINDOW"));
    EXPECT_FALSE(ini.SectionExists("Empty")) << "a section without keys does not count";
    EXPECT_FALSE(ini.SectionExists("Nowhere"));
    EXPECT_TRUE(ini.ValueExists("Global", "email"));
    EXPECT_FALSE(ini.ValueExists("Global", "Mail"));
}

TEST_F(IniFile, DeletingKeysAndErasingSections)
{
    TIniFile ini("Velmorin.ini");
    ini.WriteString("CD2Wav", "App", "x");
    ini.WriteString("CD2Wav", "TrkParam", "-t");
    ini.WriteString("Global", "Proxy", "p");
    ini.DeleteKey("cd2wav", "TRKPARAM");
    EXPECT_EQ(ini.ReadString("CD2Wav", "TrkParam", "gone"), "gone");
    // Erasing removes the section with all its keys; erasing a section that does not exist raises
    // no error.
    ini.EraseSection("CD2WAV");
    EXPECT_FALSE(ini.SectionExists("CD2Wav"));
    ini.EraseSection("Nowhere");
    ini.UpdateFile();
    // Only Global is left in the file after the erase.
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), "[Global]\r\nProxy=p\r\n");
}

TEST_F(IniFile, RefusedWritesRaiseNamingTheFile)
{
    TIniFile ini("Velmorin.ini");
    ini.WriteString("Global", "EMail", "a@b");
    const std::string before = ReadHostFile(Windows() / "Velmorin.ini");
    try {
        // A value holding CR LF is refused before anything is written, so the file stays byte for
        // byte as before.
        ini.WriteString("Global", "EMail", "x\r\nProxy=evil");
        ADD_FAILURE() << "a value with a line break was written";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.Message(), "Unable to write to Velmorin.ini");
    }
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), before);

    // A path into a folder that does not exist: every writing method, erases and key deletions
    // included, raises with the path as given.
    TIniFile nowhere("C:\\nowhere\\x.ini");
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { nowhere.WriteString("a", "b", "c"); }, [&] { nowhere.WriteInteger("a", "b", 1); },
             [&] { nowhere.EraseSection("a"); }, [&] { nowhere.DeleteKey("a", "b"); }}) {
        try {
            write();
            ADD_FAILURE() << "a write into a missing folder succeeded";
        } catch (const EIniFileException& error) {
            EXPECT_EQ(error.Message(), "Unable to write to C:\\nowhere\\x.ini");
        }
    }
}

TEST_F(IniFile, AnEditStoresAllItsWritesAtOnceOrNone)
{
    // The temporary object writes and is destroyed at once, giving the edit below a file to start
    // from.
    TIniFile("Velmorin.ini").WriteString("Global", "Proxy", "p");
    const std::string before = ReadHostFile(Windows() / "Velmorin.ini");
    {
        TIniFileEdit edit("Velmorin.ini");
        edit.WriteString("Global", "AutoPlay", "1");
        edit.WriteBool("CD2Wav", "UseTempFolder", true);
        edit.DeleteKey("Global", "Proxy");
        EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), before) << "nothing before UpdateFile";
        // Reads go to the file, so the pending deletion is not yet visible.
        EXPECT_EQ(edit.ReadString("Global", "Proxy", ""), "p") << "reads see the file";
        edit.UpdateFile();
    }
    // Proxy is gone, AutoPlay joins the existing Global section, and the new section is appended
    // after it.
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), "[Global]\r\nAutoPlay=1\r\n[CD2Wav]\r\nUseTempFolder=1\r\n");

    const std::string applied = ReadHostFile(Windows() / "Velmorin.ini");
    TIniFileEdit refused("Velmorin.ini");
    refused.EraseSection("CD2Wav");
    // One refused value makes UpdateFile throw and drops every change in the edit, including the
    // erase queued before it.
    refused.WriteString("Global", "EMail", "x\r\nProxy=evil");
    try {
        refused.UpdateFile();
        ADD_FAILURE() << "a value with a line break was written";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.Message(), "Unable to write to Velmorin.ini");
    }
    EXPECT_EQ(ReadHostFile(Windows() / "Velmorin.ini"), applied) << "the erase before the refused write is not kept";
}

} // namespace
