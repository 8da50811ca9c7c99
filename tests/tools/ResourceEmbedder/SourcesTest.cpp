/*
 * Tests for the parsers of VERSION and STRING source text and for the generated source that embeds
 * a version block. The parsers either fill their result or raise an Exception whose message is
 * compared exactly. RaisedMessage turns both outcomes into a string, so success compares as "".
 */
#include "platform/rtl/Exceptions.h"
#include "tools/ResourceEmbedder/EmbeddedSource.h"
#include "tools/ResourceEmbedder/StringTableSource.h"
#include "tools/ResourceEmbedder/VersionDescription.h"

#include <gtest/gtest.h>

namespace {

// The message of the Exception that a call raises, or "" when it raises none.
template <typename TCall>
std::string RaisedMessage(TCall call)
{
    try {
        call();
    } catch (const Exception& error) {
        return error.Message();
    }
    return "";
}

} // namespace

TEST(VersionDescription, KeysBecomeStringsInOrderAndVersionsFillTheFixedInformation)
{
    // Lines starting with ";" and blank lines are skipped, and CRLF endings are accepted. Keys are
    // trimmed but values keep their spaces, so " Quenmark \xA9" keeps its leading and trailing
    // space, and the empty Comments value is kept.
    const TVersionParts parts = ParseVersionDescription("; comment\r\n"
                                                        "CompanyName = Quenmark \xA9\r\n"
                                                        "\r\n"
                                                        "FileVersion=1.2.65535.0\r\n"
                                                        "ProductVersion=3.0.0.7\r\n"
                                                        "Comments=\r\n");
    const std::vector<std::pair<std::string, std::string>> strings = {{"CompanyName", " Quenmark \xA9"},
                                                                      {"FileVersion", "1.2.65535.0"},
                                                                      {"ProductVersion", "3.0.0.7"},
                                                                      {"Comments", ""}};
    EXPECT_EQ(parts.Strings, strings);
    EXPECT_EQ(parts.Fixed.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(parts.Fixed.dwFileVersionLS, 0xFFFF0000u);
    EXPECT_EQ(parts.Fixed.dwProductVersionMS, 0x00030000u);
    EXPECT_EQ(parts.Fixed.dwProductVersionLS, 7u);
    EXPECT_EQ(parts.Fixed.dwFileType, VFT_APP);
    EXPECT_EQ(parts.Fixed.dwFileOS, VOS__WINDOWS32);
}

TEST(VersionDescription, MistakesAreNamed)
{
    struct Case {
        const char* Text;
        const char* Message;
    };
    // Line numbers count from 1. Version strings must have exactly four parts, none empty,
    // negative or above 65535, and ProductVersion follows the same rule as FileVersion.
    const Case cases[] = {
        {"CompanyName=Quenmark\n", "the version description has no FileVersion"},
        {"FileVersion=1.0.0.0\nno equals sign\n", "line 2: expected Key=Value"},
        {"=value\n", "line 1: expected Key=Value"},
        {"FileVersion=1.0.0.0\nFileVersion=1.0.0.0\n", "line 2: FileVersion is given twice"},
        {"FileVersion=1.0.0\n", "FileVersion \"1.0.0\" is not four numbers 0..65535 joined by \".\""},
        {"FileVersion=1.0.0.0.0\n", "FileVersion \"1.0.0.0.0\" is not four numbers 0..65535 joined by \".\""},
        {"FileVersion=1.0.0.\n", "FileVersion \"1.0.0.\" is not four numbers 0..65535 joined by \".\""},
        {"FileVersion=1.0.65536.0\n", "FileVersion \"1.0.65536.0\" is not four numbers 0..65535 joined by \".\""},
        {"FileVersion=1.-1.0.0\n", "FileVersion \"1.-1.0.0\" is not four numbers 0..65535 joined by \".\""},
        {"FileVersion=1.0.0.0\nProductVersion=beta\n",
         "ProductVersion \"beta\" is not four numbers 0..65535 joined by \".\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedMessage([&] { ParseVersionDescription(c.Text); }), c.Message) << c.Text;
}

TEST(StringTableSource, LinesFillTheirBlocksAndMistakesAreNamed)
{
    std::map<WORD, TStringBlock> blocks;
    // Ids go to block id/16+1 at slot id%16: 0 and 15 fill block 1, 16 starts block 2, and 65535
    // lands in block 4096 at slot 15. Both calls add to the same map, giving three blocks.
    AddStringTableSource("0=Zero\n15=Fifteen\n65535=Last\n", blocks);
    AddStringTableSource("16=Sixteen\r\n", blocks);
    EXPECT_EQ(blocks[1][0], "Zero");
    EXPECT_EQ(blocks[1][15], "Fifteen");
    EXPECT_EQ(blocks[2][0], "Sixteen");
    EXPECT_EQ(blocks[4096][15], "Last");
    EXPECT_EQ(blocks.size(), 3u);

    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"16=Again\n", "line 1: string 16 is defined twice"},
        {"x=Text\n", "line 1: string id x is not a number 0..65535"},
        {"65536=Text\n", "line 1: string id 65536 is not a number 0..65535"},
        {"; fine\n99=\n", "line 2: string 99 is empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedMessage([&] { AddStringTableSource(c.Text, blocks); }), c.Message) << c.Text;
}

// A library that carries only its version gets the version block's array
// in the version section and nothing that needs the platform.
TEST(EmbeddedVersionSource, HoldsTheVersionBlockAlone)
{
    // Types 16 and 2 are the predefined RT_VERSION and RT_BITMAP ids.
    const TEmbeddedResource Version{TResourceName(WORD(16)), TResourceName(WORD(1)), {1, 2, 3}, "VERSION/1.txt"};
    const TEmbeddedResource Bitmap{TResourceName(WORD(2)), TResourceName("PICTURE"), {9, 9}, "BITMAP/PICTURE.bmp"};
    // Arrays are named by their position in the given list, so the version, passed second, becomes
    // kResource1 and the bitmap gets no array.
    const std::string Source = EmbeddedVersionSource({Bitmap, Version});
    EXPECT_NE(
        Source.find("[[gnu::section(\".velmorin_version\"), gnu::used]] const uint8_t kResource1[] = {\n    1, 2, 3,"),
        std::string::npos)
        << Source;
    EXPECT_EQ(Source.find("kResource0"), std::string::npos);
    EXPECT_EQ(Source.find("Register"), std::string::npos);
    EXPECT_EQ(Source.find("platform/"), std::string::npos);
}
