// CDDB replies read as outside data: the terminating ".", the entry's keys
// and values as an INI file reads them, and the sites lines.
#include "lookup/CDDBReply.h"

#include <gtest/gtest.h>

namespace {

TEST(CDDBReplyTest, ALineReplyEndsAtItsTerminator)
{
    struct Case {
        const char* Name;
        int32_t Code;
        std::vector<std::string> Lines;
        std::vector<std::string> Kept; // empty: refused
    } Cases[] = {
        {"read reply", 210, {"210 rock x", "DTITLE=a", "."}, {"210 rock x", "DTITLE=a", "."}},
        {"lines after the end", 211, {"211 found", "rock 1 a", ".", "jazz 2 b"}, {"211 found", "rock 1 a", "."}},
        {"no terminator", 210, {"210 rock x", "DTITLE=a"}, {}},
        {"a terminator with a blank is none", 210, {"210 rock x", ". "}, {}},
        {"a one-line reply needs none", 200, {"200 rock x title"}, {"200 rock x title"}},
        {"nor does an error", 401, {"401 rock x"}, {"401 rock x"}},
    };
    for (const Case& c : Cases) {
        if (c.Kept.empty())
            EXPECT_THROW(CompleteCDDBReply(c.Lines, c.Code), ECDDBReply) << c.Name;
        else
            EXPECT_EQ(CompleteCDDBReply(c.Lines, c.Code), c.Kept) << c.Name;
    }
}

TEST(CDDBReplyTest, EntryKeysAndValuesReadAsAnIniFileReadsThem)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Lines;
        std::string Artist, Title, Track1, Track2;
    } Cases[] = {
        {"usual form", {"DTITLE=A / B", "TTITLE0=x", "TTITLE1=y"}, "A ", "B", "x", "y"},
        {"keys in any case", {"dtitle=A / B", "Ttitle0=x", "ttitle1=y"}, "A ", "B", "x", "y"},
        {"blanks around keys and values", {" DTITLE = A / B ", "TTITLE0 =  x  "}, "A ", "B", "x", "Track 2"},
        {"a title of blanks stores nothing", {"DTITLE=    ", "TTITLE0=x"}, "", "", "x", "Track 2"},
        {"quoted values", {"DTITLE=\"A / B\"", "TTITLE0='x'", "TTITLE1=\"y'"}, "A ", "B", "x", "\"y'"},
        {"a leading zero names no track", {"TTITLE00=x", "TTITLE01=y", "TTITLE1=z"}, "", "", "Track 1", "z"},
        {"the first of a key counts", {"TTITLE0=x", "ttitle0=second"}, "", "", "x", "Track 2"},
    };
    for (const Case& c : Cases) {
        const TCDDBEntry Entry = ParseCDDBEntry(c.Lines, "rock", 2);
        EXPECT_EQ(Entry.Artist, c.Artist) << c.Name;
        EXPECT_EQ(Entry.Title, c.Title) << c.Name;
        ASSERT_EQ(Entry.TrackNames.size(), 2u) << c.Name;
        EXPECT_EQ(Entry.TrackNames[0], c.Track1) << c.Name;
        EXPECT_EQ(Entry.TrackNames[1], c.Track2) << c.Name;
    }
}

TEST(CDDBReplyTest, ReadReplyMustNameTheEntryAskedFor)
{
    const TCDDBMatch Asked{"rock", "0b001603", ""};
    auto Status = [](std::string Category, std::string DiscId) {
        TCDDBStatus S;
        S.Code = 210;
        S.Category = std::move(Category);
        S.DiscId = std::move(DiscId);
        return S;
    };
    EXPECT_NO_THROW(CheckCDDBEntryIs(Status("rock", "0b001603"), Asked));
    EXPECT_NO_THROW(CheckCDDBEntryIs(Status("ROCK", "0B001603"), Asked));
    EXPECT_THROW(CheckCDDBEntryIs(Status("jazz", "0b001603"), Asked), ECDDBReply);
    EXPECT_THROW(CheckCDDBEntryIs(Status("rock", "ffffffff"), Asked), ECDDBReply);
    EXPECT_THROW(CheckCDDBEntryIs(Status("", ""), Asked), ECDDBReply);
}

TEST(CDDBReplyTest, SiteWithACommaInAColumnIsRefused)
{
    const std::pair<const char*, bool> Lines[] = {
        {"h.example.com http 80 /~cddb/cddb.cgi N001.00 W002.00 Fine, with a comma in the description", true},
        {"a,b.example.com http 80 /~cddb/cddb.cgi N001.00 W002.00 Host", false},
        {"h.example.com http 80 /~cddb/cddb.cgi?a,b N001.00 W002.00 Path", false},
        {"h.example.com http 80 /~cddb/cddb.cgi N001,00 W002.00 Latitude", false},
    };
    for (const auto& [Line, Kept] : Lines)
        EXPECT_EQ(CDDBSiteItem(Line, false).has_value(), Kept) << Line;
}

} // namespace
