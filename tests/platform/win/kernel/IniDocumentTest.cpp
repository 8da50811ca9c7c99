/*
 * Checks IniDocument, which holds INI text and answers lookups and edits on it. Reads match
 * section and key names without regard to case, trim names and values, and strip one matching pair
 * of quotes, while Text() gives back the exact bytes held. Edits change only the lines they name
 * and write new lines with CRLF. They refuse any name or value that would add a line break or
 * change how the text parses, leaving the text as it was. Reads after an edit, and a reparse of
 * Text(), see the edited text.
 */
#include "platform/win/kernel/IniDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Strings = std::vector<std::string>;

// One lookup, Value(section, key) on text; nullopt marks a key that must not be found.
struct ReadCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

// Covers a key before any section, padded names, quoted values, a comment, a line with no '=', a
// duplicate key and a second [Global]. It also has bytes above 0x7F in names, a bracket never
// closed, and lines ended by CRLF, LF alone, CR alone and nothing at all.
const char* const Sample = "; leading comment\r\n"
                           "loose=before any section\r\n"
                           "[Global]\r\n"
                           "AutoPlay=1\r\n"
                           "  Spaced Key  =   padded value   \r\n"
                           "Quoted=\"  inner blanks \"\r\n"
                           "Single='x'\r\n"
                           "Mismatched=\"x'\r\n"
                           "OneQuote=\"\r\n"
                           "Fraction= 2.5E-0001\r\n"
                           ";Commented=1\r\n"
                           "no equals sign\r\n"
                           "Twice=first\r\n"
                           "Twice=second\r\n"
                           "Empty=\r\n"
                           "E:=1234\r\n"
                           "[CD2Wav]\r\n"
                           "App=c:\\cd2wav.exe\r\n"
                           "[ Padded ]\r\n"
                           "k=v\r\n"
                           "[Global]\r\n"
                           "Later=shadowed section\r\n"
                           "[\xC9t\xE9]\r\n"
                           "Cl\xE9=accent\r\n"
                           "[Unclosed\n"
                           "lf=only\r"
                           "cr=only";

// Only the first section of a name and the first key in it count. A value loses one pair of quotes
// only when both ends match, and a colon in a key is plain text. Bytes above 0x7F match without
// regard to case in both directions under Windows-1252.
const ReadCase ReadCases[] = {
    {"plain key", Sample, "Global", "AutoPlay", "1"},
    {"section and key without regard to case", Sample, "GLOBAL", "autoplay", "1"},
    {"names and values trimmed", Sample, "global", "Spaced Key", "padded value"},
    {"one pair of quotes stripped, blanks inside kept", Sample, "Global", "Quoted", "  inner blanks "},
    {"single quotes stripped", Sample, "Global", "Single", "x"},
    {"mismatched quotes kept", Sample, "Global", "Mismatched", "\"x'"},
    {"a lone quote kept", Sample, "Global", "OneQuote", "\""},
    {"leading blank of a verbatim value trimmed on read", Sample, "Global", "Fraction", "2.5E-0001"},
    {"a comment is no key", Sample, "Global", ";Commented", std::nullopt},
    {"a line without = is no key", Sample, "Global", "no equals sign", std::nullopt},
    {"the first of two keys counts", Sample, "Global", "Twice", "first"},
    {"an empty value is present", Sample, "Global", "Empty", ""},
    {"a key with a colon", Sample, "Instance", "E:", std::nullopt},
    {"a key with a colon in its section", Sample, "Global", "E:", "1234"},
    {"a later section of the same name is not read", Sample, "Global", "Later", std::nullopt},
    {"mixed-case section", Sample, "cd2wav", "APP", "c:\\cd2wav.exe"},
    {"blanks inside brackets trimmed", Sample, "Padded", "K", "v"},
    {"Windows-1252 letters compare without case", Sample, "\xC9T\xC9", "CL\xC9", "accent"},
    {"Windows-1252 lower case also matches", Sample, "\xE9t\xE9", "cl\xE9", "accent"},
    {"keys before any section belong to none", Sample, "", "loose", std::nullopt},
    {"unclosed bracket names the section", Sample, "Unclosed", "lf", "only"},
    {"a lone CR ends a line", Sample, "Unclosed", "cr", "only"},
    {"missing section", Sample, "Nowhere", "AutoPlay", std::nullopt},
    {"missing key", Sample, "Global", "Nothing", std::nullopt},
    {"empty document", "", "Global", "AutoPlay", std::nullopt},
};

TEST(IniDocument, ReadsValuesAsWindowsDoes)
{
    // Each case parses its own document, so no case sees another's state.
    for (const ReadCase& c : ReadCases) {
        const IniDocument document(c.text);
        EXPECT_EQ(document.Value(c.section, c.key), c.expected) << c.what;
    }
}

// Names come in file order, each once. The second [Global] adds no section name and its Later key
// is not listed; comment lines, lines without '=' and the second Twice are left out.
TEST(IniDocument, ListsNamesInFileOrderOnce)
{
    const IniDocument document(Sample);
    EXPECT_EQ(document.SectionNames(), (Strings{"Global", "CD2Wav", "Padded", "\xC9t\xE9", "Unclosed"}));
    EXPECT_EQ(document.KeyNames("global"),
              (Strings{"AutoPlay", "Spaced Key", "Quoted", "Single", "Mismatched", "OneQuote", "Fraction", "Twice",
                       "Empty", "E:"}));
    // Entries come back as name=value with blanks trimmed around both parts, while quotes are
    // kept.
    EXPECT_EQ(document.SectionEntries("Padded"), (Strings{"k=v"}));
    EXPECT_EQ(document.SectionEntries("global")[1], "Spaced Key=padded value");
    EXPECT_EQ(document.SectionEntries("global")[2], "Quoted=\"  inner blanks \"");
    EXPECT_TRUE(document.KeyNames("Nowhere").empty());
    EXPECT_TRUE(document.HasSection("UNCLOSED"));
    EXPECT_FALSE(document.HasSection("Nowhere"));
}

TEST(IniDocument, TextComesBackByteForByte)
{
    // Text() returns the bytes it was given, whatever their line endings or byte values, including
    // empty text.
    for (const char* text : {Sample, "", "no newline at end", "\r\n\r\n", "[a]\nb=c\n", "\xFF\x01z"})
        EXPECT_EQ(IniDocument(text).Text(), text);
}

struct EditCase {
    const char* what;
    const char* before;
    // Returns whether the edit was accepted. DeleteKey and EraseSection return nothing, so their
    // cases return true themselves.
    std::function<bool(IniDocument&)> edit;
    const char* after; // the text after the edit (the same text when refused)
    bool accepted;
};

// A new section goes at the end, after a line ending is added to a last line that lacks one. A new
// key goes after the section's last non-blank line. An existing key keeps its spelling, names are
// trimmed, and values are written as given, blanks included. Every refused case must leave the
// text unchanged.
const EditCase EditCases[] = {
    {"new key into a new file", "", [](IniDocument& d) { return d.SetValue("Global", "AutoPlay", "1"); },
     "[Global]\r\nAutoPlay=1\r\n", true},
    {"value written verbatim", "", [](IniDocument& d) { return d.SetValue("CD1", "MainLeft", " 2.5E-0001"); },
     "[CD1]\r\nMainLeft= 2.5E-0001\r\n", true},
    {"existing key keeps its name's case, other lines untouched", "; c\r\n[CD2WAV]\r\nx = 1 \r\nAPP=old\r\nz=3\r\n",
     [](IniDocument& d) { return d.SetValue("CD2Wav", "App", "new"); },
     "; c\r\n[CD2WAV]\r\nx = 1 \r\nAPP=new\r\nz=3\r\n", true},
    {"new key after the section's last line, before the blank lines", "[a]\r\nk=1\r\n; note\r\n\r\n[b]\r\n",
     [](IniDocument& d) { return d.SetValue("A", "New", "2"); }, "[a]\r\nk=1\r\n; note\r\nNew=2\r\n\r\n[b]\r\n", true},
    {"a last line without its ending gets one", "[a]\nk=1", [](IniDocument& d) { return d.SetValue("b", "k", "2"); },
     "[a]\nk=1\r\n[b]\r\nk=2\r\n", true},
    {"names trimmed when written", "", [](IniDocument& d) { return d.SetValue(" S ", " K ", " v "); },
     "[S]\r\nK= v \r\n", true},
    {"an empty value is a value", "[a]\r\nk=1\r\n", [](IniDocument& d) { return d.SetValue("a", "k", ""); },
     "[a]\r\nk=\r\n", true},
    {"delete removes every line of the key", "[a]\r\nk=1\r\nK=2\r\nj=3\r\n[b]\r\nk=4\r\n",
     [](IniDocument& d) {
         // Removes each line of the key in that section under any case, but leaves a key of the
         // same name in other sections.
         d.DeleteKey("A", "k");
         return true;
     },
     "[a]\r\nj=3\r\n[b]\r\nk=4\r\n", true},
    {"erase removes every section of the name", "x\r\n[a]\r\nk=1\r\n[b]\r\nj=2\r\n[A]\r\nm=3\r\n",
     [](IniDocument& d) {
         // Takes both [a] and [A] with their lines; text before the first section stays.
         d.EraseSection("a");
         return true;
     },
     "x\r\n[b]\r\nj=2\r\n", true},
    {"erasing a missing section changes nothing", "[a]\r\n",
     [](IniDocument& d) {
         // Neither call finds anything, so the text is left as it was.
         d.EraseSection("b");
         d.DeleteKey("a", "z");
         return true;
     },
     "[a]\r\n", true},
    {"section replaced whole", "[a]\r\n; gone\r\nk=1\r\n[b]\r\n",
     [](IniDocument& d) {
         // The header keeps its spelling, and everything under it, comments included, gives way to
         // the given lines.
         return d.ReplaceSection("A", {"x=1", "y=2"});
     },
     "[a]\r\nx=1\r\ny=2\r\n[b]\r\n", true},
    {"LF in a value refused", "[a]\r\nk=1\r\n", [](IniDocument& d) { return d.SetValue("a", "k", "1\nInjected=1"); },
     "[a]\r\nk=1\r\n", false},
    {"CR in a value refused", "", [](IniDocument& d) { return d.SetValue("a", "k", "1\r[Evil]"); }, "", false},
    {"line break in a key refused", "", [](IniDocument& d) { return d.SetValue("a", "k\r\nx", "1"); }, "", false},
    {"line break ending a key refused", "", [](IniDocument& d) { return d.SetValue("a", "k\n", "1"); }, "", false},
    {"line break ending a section refused", "", [](IniDocument& d) { return d.SetValue("a\r", "k", "1"); }, "", false},
    {"= in a key refused", "", [](IniDocument& d) { return d.SetValue("a", "k=x", "1"); }, "", false},
    {"a key opening a section refused", "", [](IniDocument& d) { return d.SetValue("a", "[x]", "1"); }, "", false},
    {"a key starting a comment refused", "", [](IniDocument& d) { return d.SetValue("a", ";k", "1"); }, "", false},
    {"an empty key refused", "", [](IniDocument& d) { return d.SetValue("a", "  ", "1"); }, "", false},
    {"] in a section refused", "", [](IniDocument& d) { return d.SetValue("a]x", "k", "1"); }, "", false},
    {"line break in a section refused", "", [](IniDocument& d) { return d.SetValue("a\nb", "k", "1"); }, "", false},
    {"an empty section refused", "", [](IniDocument& d) { return d.SetValue("", "k", "1"); }, "", false},
    {"a section line opening a section refused", "[a]\r\nk=1\r\n",
     [](IniDocument& d) {
         // The whole replacement is refused, so even the valid x=1 is not written.
         return d.ReplaceSection("a", {"x=1", "[b]"});
     },
     "[a]\r\nk=1\r\n", false},
    {"a section line with a line break refused", "", [](IniDocument& d) { return d.ReplaceSection("a", {"x=1\ny=2"}); },
     "", false},
};

TEST(IniDocument, EditsChangeOnlyWhatTheyName)
{
    // Builds a fresh document from the case's starting text, then compares both the result and the
    // full text.
    for (const EditCase& c : EditCases) {
        IniDocument document(c.before);
        EXPECT_EQ(c.edit(document), c.accepted) << c.what;
        EXPECT_EQ(document.Text(), c.after) << c.what;
    }
}

TEST(IniDocument, EditsAreSeenByLaterReads)
{
    IniDocument document("[b]\r\nk=1\r\n");
    // The quotes are written as given but stripped on read, as the Value check below shows.
    ASSERT_TRUE(document.SetValue("a", "k", "'quoted'"));
    ASSERT_TRUE(document.SetValue("c", "k", "3"));
    document.EraseSection("b");
    EXPECT_EQ(document.Value("A", "K"), "quoted");
    EXPECT_EQ(document.Value("C", "K"), "3");
    EXPECT_EQ(document.SectionNames(), (Strings{"a", "c"}));
    // Reparsing Text() gives the same sections, so the edited text parses as the document already
    // reads it.
    EXPECT_EQ(IniDocument(document.Text()).SectionNames(), document.SectionNames());
}

} // namespace
