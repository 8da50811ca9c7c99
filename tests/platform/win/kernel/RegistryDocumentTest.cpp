/*
 * Tests RegistryDocument, a tree of registry keys and values that is built through Create and
 * SetValue, written out by Text and read back by the constructor from that text. Find and Create
 * match names without regard to case, but they keep the spelling that was given first and the
 * order in which keys were made. Text that cannot be read throws ERegistryFileError, and the
 * message names the line. Each key keeps its lines between calls to Text, so the later tests check
 * that every edit shows in the next text and that no-op edits leave it unchanged.
 */
#include "platform/win/kernel/RegistryDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::string_literals;

// Create returns the key as a reference, so SetValue can be chained to make one value under
// HKEY_LOCAL_MACHINE\Software.
RegistryDocument WithValue(const std::string& name, DWORD type, const std::string& data)
{
    RegistryDocument document;
    document.Create({"HKEY_LOCAL_MACHINE", "Software"}).SetValue(name, type, data);
    return document;
}

TEST(RegistryDocument, ValuesOfEveryTypeSurviveTheTextForm)
{
    struct Case {
        const char* name;
        DWORD type;
        std::string data;
        const char* line; // as the value appears in the text
    };
    // The s literals keep the NULs, so "play\0"s is five bytes and the sz form shows it without
    // its terminator. Data that has no final NUL, an inner NUL, a DWORD of the wrong size or an
    // unknown type falls back to hex(type) with the type in decimal. DWORD bytes 78 56 34 12 are
    // little-endian and show as 12345678. For multi, "\0" is an empty list and "\0\0" is a list of
    // one empty string.
    const Case cases[] = {
        {"", REG_SZ, "play\0"s, "@=sz:\"play\""},
        {"Path", REG_EXPAND_SZ, "%windir%\\x\0"s, "\"Path\"=expand:\"%windir%\\\\x\""},
        {"Quote \"and\" \\", REG_SZ, "a\"b\\c\r\n\t\xE9\x7F\0"s,
         "\"Quote \\\"and\\\" \\\\\"=sz:\"a\\\"b\\\\c\\x0d\\x0a\\x09\\xe9\\x7f\""},
        {"List", REG_MULTI_SZ, "one\0two\0\0"s, "\"List\"=multi:\"one\",\"two\""},
        {"Empty list", REG_MULTI_SZ, "\0"s, "\"Empty list\"=multi:"},
        {"Empty item", REG_MULTI_SZ, "\0\0"s, "\"Empty item\"=multi:\"\""},
        {"NoDriveTypeAutoRun", REG_DWORD, "\x95\x00\x00\x00"s, "\"NoDriveTypeAutoRun\"=dword:00000095"},
        {"Big", REG_DWORD, "\x78\x56\x34\x12"s, "\"Big\"=dword:12345678"},
        {"Float", REG_BINARY, "\x00\x00\x00\x00\x00\x00\xF0\x3F"s, "\"Float\"=binary:00,00,00,00,00,00,f0,3f"},
        {"Nothing", REG_BINARY, "", "\"Nothing\"=binary:"},
        {"Unterminated", REG_SZ, "abc", "\"Unterminated\"=hex(1):61,62,63"},
        {"Inner NUL", REG_SZ, "a\0b\0"s, "\"Inner NUL\"=hex(1):61,00,62,00"},
        {"Short dword", REG_DWORD, "\x01"s, "\"Short dword\"=hex(4):01"},
        {"Odd type", 0xFFFFFFFF, "\xFF"s, "\"Odd type\"=hex(4294967295):ff"},
        {"Bad multi", REG_MULTI_SZ, "a"s, "\"Bad multi\"=hex(7):61"},
    };
    for (const Case& c : cases) {
        const std::string text = WithValue(c.name, c.type, c.data).Text();
        // The newlines on both sides make the expected text match a whole line, not part of one.
        EXPECT_NE(text.find("\n"s + c.line + "\n"), std::string::npos) << c.name << ":\n" << text;
        const RegistryDocument back(text);
        // The root and key are spelled in another case than when they were made, so this lookup
        // checks case-insensitive matching.
        const RegistryKey* key = back.Find({"hkey_local_machine", "SOFTWARE"});
        ASSERT_NE(key, nullptr);
        const RegistryValue* value = key->Value(c.name);
        ASSERT_NE(value, nullptr) << c.name;
        // The name is compared exactly, so the read-back name keeps its case.
        EXPECT_EQ(value->name, c.name);
        EXPECT_EQ(value->type, c.type) << c.name;
        EXPECT_EQ(value->data, c.data) << c.name;
    }
}

TEST(RegistryDocument, KeysKeepOrderCaseAndOddNames)
{
    RegistryDocument document;
    document.Create({"HKEY_LOCAL_MACHINE", "Software", "Zeta"});
    // "software" and "SOFTWARE" reach the key first made as "Software" instead of making siblings.
    document.Create({"HKEY_LOCAL_MACHINE", "software", "Alpha"});
    document.Create({"HKEY_LOCAL_MACHINE", "SOFTWARE", "100% [odd]\xC9t\xE9"});
    document.Create({"HKEY_USERS", ".Default"});
    const std::string text = document.Text();
    // In key names, % becomes %25, brackets become %5b and %5d, and a byte such as 0xC9 becomes
    // %c9, while spaces stay as they are.
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\100%25 %5bodd%5d%c9t%e9]"), std::string::npos) << text;

    const RegistryDocument back(text);
    const RegistryKey* software = back.Find({"HKEY_LOCAL_MACHINE", "SOFTWARE"});
    ASSERT_NE(software, nullptr);
    EXPECT_EQ(software->Name(), "Software");
    ASSERT_EQ(software->SubKeys().size(), 3u);
    // Subkeys keep the order they were made in (Zeta before Alpha), not sorted order.
    EXPECT_EQ(software->SubKeys()[0].Name(), "Zeta");
    EXPECT_EQ(software->SubKeys()[1].Name(), "Alpha");
    EXPECT_EQ(software->SubKeys()[2].Name(), "100% [odd]\xC9t\xE9");
    // Find also treats bytes 0xE9 and 0xC9 as equal, as it does t and T.
    EXPECT_NE(back.Find({"HKEY_LOCAL_MACHINE", "Software", "100% [ODD]\xC9T\xC9"}), nullptr);
    EXPECT_NE(back.Find({"hkey_users", ".DEFAULT"}), nullptr);
    // Reading the text and writing it again gives the same bytes.
    EXPECT_EQ(back.Text(), text);
}

TEST(RegistryDocument, EditsReplaceAndDelete)
{
    RegistryDocument document;
    bool created = false;
    RegistryKey& key = document.Create({"HKEY_LOCAL_MACHINE", "A"}, &created);
    EXPECT_TRUE(created);
    key.SetValue("Name", REG_SZ, "x\0"s);
    // A name that differs only in case replaces the value's type and data in place, but the value
    // keeps its first spelling, "Name".
    key.SetValue("NAME", REG_DWORD, "\1\0\0\0"s);
    ASSERT_EQ(key.Values().size(), 1u);
    EXPECT_EQ(key.Values()[0].name, "Name");
    EXPECT_EQ(key.Values()[0].type, REG_DWORD);
    EXPECT_FALSE(key.DeleteValue("gone"));
    // An existing key, even in another case, reports created as false.
    document.Create({"HKEY_LOCAL_MACHINE", "a"}, &created);
    EXPECT_FALSE(created);
    document.Create({"HKEY_LOCAL_MACHINE", "A", "B", "C"});
    // Delete removes the key with its whole subtree, so B and C go with it.
    EXPECT_TRUE(document.Delete({"HKEY_LOCAL_MACHINE", "a"}));
    EXPECT_EQ(document.Find({"HKEY_LOCAL_MACHINE", "A", "B"}), nullptr);
    // A second Delete finds nothing and returns false.
    EXPECT_FALSE(document.Delete({"HKEY_LOCAL_MACHINE", "A"}));
}

TEST(RegistryDocument, BadTextIsRefusedNamingTheLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"@=sz:\"x\"\n", "registry line 1: a value before any key"},
        {"[HKEY_USERS]\n\n\"x\"=sz:\"unterminated\n", "registry line 3: unterminated string"},
        {"[HKEY_USERS\n", "registry line 1: \"]\" expected"},
        {"[HKEY_USERS\\\\x]\n", "registry line 1: empty key name"},
        {"[HKEY_USERS]x\n", "registry line 1: unexpected text at the end of the line"},
        {"[HKEY_USERS\\%zz]\n", "registry line 1: two hexadecimal digits expected"},
        {"[A]\n\"x\"=dword:123456789\n", "registry line 2: number out of range"},
        {"[A]\n\"x\"=dword:\n", "registry line 2: number expected"},
        {"[A]\n\"x\"=hex(4294967296):00\n", "registry line 2: number out of range"},
        {"[A]\n\"x\"=binary:0g\n", "registry line 2: two hexadecimal digits expected"},
        {"[A]\n\"x\"=binary:00,\n", "registry line 2: two hexadecimal digits expected"},
        {"[A]\n\"x\"=text:\"a\"\n", "registry line 2: unknown data form"},
        {"[A]\n\"x\"=sz:\"a\\q\"\n", "registry line 2: unknown escape"},
        {"[A]\n\"x\"sz:\"a\"\n", "registry line 2: \"=\" expected after the value name"},
        {"[A]\n\"x\"=sz:\"a\" junk\n", "registry line 2: unexpected text at the end of the line"},
        {"[A]\nx=sz:\"a\"\n", "registry line 2: a quoted string expected"},
    };
    for (const Case& c : cases) {
        try {
            RegistryDocument document(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ERegistryFileError& error) {
            // An exception of any other type is not caught and fails the test.
            EXPECT_EQ(error.Message(), c.message) << c.text;
        }
    }
}

TEST(RegistryDocument, KeysCannotNestBeyondTheLimit)
{
    std::string path = "HKEY_USERS";
    // The root counts as one level. With MaxDepth 4, for example, the loop adds \k three times, so
    // the accepted path has four names and the next line's fifth name is refused.
    for (std::size_t depth = 1; depth < RegistryDocument::MaxDepth; ++depth)
        path += "\\k";
    EXPECT_NO_THROW(RegistryDocument("[" + path + "]\n"));
    EXPECT_THROW(RegistryDocument("[" + path + "\\k]\n"), ERegistryFileError);
}

TEST(RegistryDocument, CommentsBlankLinesAndLineEndingsAreAccepted)
{
    const RegistryDocument document(
        "; hand-made\r\n\r\n  [HKEY_USERS\\.Default]  \r\n  @=sz:\"x\"\r\n;\"y\"=sz:\"no\"\r\n");
    const RegistryKey* key = document.Find({"HKEY_USERS", ".Default"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Values().size(), 1u);
    // Empty text reads as an empty document.
    EXPECT_EQ(RegistryDocument("").Text(), RegistryDocument().Text());
}

} // namespace

TEST(RegistryDocument, TextFollowsEveryEditAfterItWasMade)
{
    // Each key's lines are kept between texts: every edit must still show in
    // the next text, which must read back as the document it came from.
    RegistryDocument document;
    document.Create({"HKEY_LOCAL_MACHINE", "Software", "One"}).SetValue("Size", REG_DWORD, "\1\0\0\0"s);
    document.Create({"HKEY_LOCAL_MACHINE", "Software", "Two"}).SetValue("", REG_SZ, "two\0"s);
    // The key is found anew at each call, not held across steps that delete and make keys.
    const auto key = [&](const char* name) { return document.Find({"HKEY_LOCAL_MACHINE", "Software", name}); };
    struct Step {
        const char* name;
        std::function<void()> edit;
        const char* shown;
        const char* gone;
    };
    const Step steps[] = {
        {"value changed", [&] { key("One")->SetValue("size", REG_DWORD, "\2\0\0\0"s); }, "\"Size\"=dword:00000002",
         "dword:00000001"},
        {"value added", [&] { key("Two")->SetValue("New", REG_SZ, "n\0"s); }, "\"New\"=sz:\"n\"", nullptr},
        {"value deleted", [&] { key("Two")->DeleteValue(""); }, nullptr, "@=sz:\"two\""},
        {"key added between",
         [&] {
             document.Create({"HKEY_LOCAL_MACHINE", "Software", "One", "Inner"});
         },
         "[HKEY_LOCAL_MACHINE\\Software\\One\\Inner]", nullptr},
        {"key deleted",
         [&] {
             // Deleting One takes its values with it, so "Size" must vanish from the text.
             document.Delete({"HKEY_LOCAL_MACHINE", "Software", "One"});
         },
         nullptr, "Size"},
        {"key made again",
         [&] {
             // A key made again starts empty; its former subkey Inner does not return.
             document.Create({"HKEY_LOCAL_MACHINE", "Software", "One"});
         },
         "[HKEY_LOCAL_MACHINE\\Software\\One]", "Inner"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        const std::string text = document.Text();
        if (step.shown) {
            EXPECT_NE(text.find(step.shown), std::string::npos) << text;
        }
        if (step.gone) {
            EXPECT_EQ(text.find(step.gone), std::string::npos) << text;
        }
        // After each edit, the renewed text must still read back to itself.
        EXPECT_EQ(RegistryDocument(text).Text(), text);
    }
}

TEST(RegistryDocument, EveryEditReachesTheKeptText)
{
    // Each key keeps its lines between edits; an edit must renew them.
    struct Case {
        const char* name;
        std::function<void(RegistryDocument&)> edit;
        bool changed;
    };
    const auto key = [](RegistryDocument& d) { return d.Find({"HKEY_LOCAL_MACHINE", "Software"}); };
    const Case cases[] = {
        {"nothing", [](RegistryDocument&) {}, false},
        {"the same value again", [&](RegistryDocument& d) { key(d)->SetValue("Size", REG_DWORD, "\1\0\0\0"s); }, false},
        {"a value changed", [&](RegistryDocument& d) { key(d)->SetValue("size", REG_DWORD, "\2\0\0\0"s); }, true},
        {"a value's type changed", [&](RegistryDocument& d) { key(d)->SetValue("Size", REG_BINARY, "\1\0\0\0"s); },
         true},
        {"a value added", [&](RegistryDocument& d) { key(d)->SetValue("New", REG_SZ, "\0"s); }, true},
        {"a value deleted", [&](RegistryDocument& d) { key(d)->DeleteValue("Size"); }, true},
        {"a key made",
         [](RegistryDocument& d) {
             d.Create({"HKEY_USERS", "New"});
         },
         true},
        {"a key made on its parent", [&](RegistryDocument& d) { key(d)->CreateSubKey("Sub"); }, true},
        {"a key deleted",
         [](RegistryDocument& d) {
             d.Delete({"HKEY_LOCAL_MACHINE", "Software", "Old"});
         },
         true},
        {"a key made and deleted",
         [](RegistryDocument& d) {
             // A key made and deleted before the next Text leaves no trace.
             d.Create({"HKEY_USERS", "Brief"});
             d.Delete({"HKEY_USERS", "Brief"});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh document, so no edit carries over to the next case.
        RegistryDocument document;
        document.Create({"HKEY_LOCAL_MACHINE", "Software", "Old"});
        key(document)->SetValue("Size", REG_DWORD, "\1\0\0\0"s);
        document.Create({"HKEY_USERS"});
        const std::string before = document.Text();
        c.edit(document);
        // The text must change exactly when the case says the document changed.
        EXPECT_EQ(document.Text() != before, c.changed);
    }
}
