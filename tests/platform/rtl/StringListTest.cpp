/*
 * Exercises TStringList and its TStrings base: sorted adds under each duplicates mode, bulk
 * loading against one-by-one adds, case-insensitive search, text and comma-text conversion,
 * name=value pairs, moves, change notifications, sorting, assignment, and files and streams. Items
 * and Fill convert between a list and a plain vector of lines, so every test compares ordinary
 * string vectors. ExpectError checks both the exception type and its exact message. VectorStrings
 * implements only the abstract core, so the base class's own Move, Exchange and Assign can be
 * tested apart from TStringList.
 */
#include "platform/rtl/StringList.h"

#include "FileBytes.h"
#include "TempFolder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<std::string>;

// Reads every item in index order through the virtual Count and Strings, so it works for any
// descendant, VectorStrings included.
Lines Items(const TStrings& list)
{
    Lines lines;
    for (int32_t i = 0; i < list.Count(); ++i)
        lines.push_back(list.Strings(i));
    return lines;
}

// Appends through Add, so on a sorted list each item lands in sort order and the list's duplicates
// mode applies to it.
void Fill(TStrings& list, const Lines& lines)
{
    for (const std::string& line : lines)
        list.Add(line);
}

// If the action returns normally, the test fails with the expected message in the report; an
// exception of another type is not caught here and propagates to the test body.
template <class Error>
void ExpectError(const std::function<void()>& action, const std::string& message)
{
    try {
        action();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

// A TStrings that implements only the core, to show what the base class
// builds on it.
class VectorStrings : public TStrings {
public:
    int32_t Count() const override { return static_cast<int32_t>(lines.size()); }
    std::string Strings(int32_t Index) const override { return lines.at(static_cast<std::size_t>(Index)); }
    void Clear() override { lines.clear(); }
    // Erase and insert do no bounds checking of their own; the Move test below expects EListError,
    // so the base class rejects bad indexes before they reach these members.
    void Delete(int32_t Index) override { lines.erase(lines.begin() + Index); }
    void Insert(int32_t Index, const std::string& S) override { lines.insert(lines.begin() + Index, S); }

    Lines lines;
};

// Three distinct addresses used only as tags, so tests can check which object pointer travels with
// which string.
TObject objectA, objectB, objectC;

} // namespace

TEST(StringList, SortedAddFollowsDuplicates)
{
    const Lines adds = {"b", "A", "a", "c", "B", "\xE0"};
    struct Case {
        TDuplicates mode;
        Lines result;
    };
    // Comparison ignores case, so under dupIgnore "a" (equal to "A") and "B" (equal to "b") are
    // dropped and four items remain; under dupAccept all six stay.
    const Case cases[] = {
        {dupIgnore, {"A", "\xE0", "b", "c"}},
        {dupAccept, {"a", "A", "\xE0", "B", "b", "c"}}, // a later equal item goes first
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.mode);
        Fill(list, adds);
        // Streaming the mode labels which case failed.
        EXPECT_EQ(Items(list), c.result) << c.mode;
    }

    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    // Add returns the index where the item landed: "b" goes in at 0, then "A" sorts ahead of it
    // and also lands at 0.
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("A"), 0);
    // Under dupError an equal item raises and leaves the list as it was, as the next check shows.
    ExpectError<EStringListError>([&] { list.Add("B"); }, "String list does not allow duplicates");
    EXPECT_EQ(Items(list), (Lines{"A", "b"}));
    // Insert and SetStrings at a chosen index could break the order, so a sorted list refuses
    // both.
    ExpectError<EStringListError>([&] { list.Insert(0, "x"); }, "Operation not allowed on sorted string list");
    ExpectError<EStringListError>([&] { list.SetStrings(0, "x"); }, "Operation not allowed on sorted string list");

    // dupIgnore gives back the index of the item present and leaves its object.
    list.SetDuplicates(dupIgnore);
    // Index 1 holds "b", which the "B" below matches.
    list.SetObjects(1, &objectA);
    // AddObject returns 1, the index of the existing "b", and objectB is not stored.
    EXPECT_EQ(list.AddObject("B", &objectB), 1);
    EXPECT_EQ(list.Objects(1), &objectA);
}

TEST(StringList, BulkAddingEqualsAddingOneByOne)
{
    // Text, AddStrings and one Add per item must build the same sorted list,
    // into an empty list and into one that already holds equal items.
    const Lines present = {"b", "d", "D"};
    // The batch repeats items already present ("d", "b" as "B") and repeats itself ("a" twice,
    // "A"), so every duplicates mode has something to act on.
    const Lines batch = {"d", "a", "B", "c", "A", "b", "e", "a"};
    for (TDuplicates mode : {dupIgnore, dupAccept, dupError}) {
        for (bool prefilled : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (prefilled ? " prefilled" : " empty"));
            // Prefilling under dupAccept lets "d" and "D" coexist. Sorting comes next, and only
            // then is the mode under test set, so the prefill itself never trips dupError.
            auto makeList = [&] {
                auto list = std::make_unique<TStringList>();
                list->SetDuplicates(dupAccept);
                if (prefilled)
                    Fill(*list, present);
                list->SetSorted(true);
                list->SetDuplicates(mode);
                return list;
            };
            auto oneByOne = makeList();
            // Under dupError the loop stops at the first equal item and keeps what it added before
            // it; the bulk path must stop at the same point, because the item lists are compared
            // below.
            bool oneByOneRaised = false;
            try {
                for (const std::string& s : batch)
                    oneByOne->AddObject(s, &objectC);
            } catch (const EStringListError&) {
                oneByOneRaised = true;
            }

            // The unsorted source keeps the batch order and its duplicates, and gives every item
            // objectC so that objects can be compared too.
            TStringList source;
            for (const std::string& s : batch)
                source.AddObject(s, &objectC);
            auto bulk = makeList();
            bool bulkRaised = false;
            try {
                bulk->AddStrings(&source);
            } catch (const EStringListError&) {
                bulkRaised = true;
            }
            EXPECT_EQ(bulkRaised, oneByOneRaised);
            EXPECT_EQ(Items(*bulk), Items(*oneByOne));
            for (int32_t i = 0; i < bulk->Count(); ++i)
                EXPECT_EQ(bulk->Objects(i), oneByOne->Objects(i)) << i;

            if (!prefilled) {
                auto byText = makeList();
                try {
                    // Any dupError exception is ignored here: the partial list must still equal
                    // the one-by-one result.
                    byText->SetText(source.Text());
                } catch (const EStringListError&) {
                }
                EXPECT_EQ(Items(*byText), Items(*oneByOne));
            }
        }
    }
}

TEST(StringList, FindAndIndexOfIgnoreCase)
{
    TStringList list;
    list.SetDuplicates(dupAccept);
    Fill(list, {"cherry", "Banana", "apple", "BANANA"});
    // Unsorted IndexOf scans from the front and ignores case, so "banana" finds "Banana" at 1
    // before it reaches "BANANA" at 3.
    EXPECT_EQ(list.IndexOf("banana"), 1); // unsorted: a scan
    EXPECT_EQ(list.IndexOf("grape"), -1);
    list.SetSorted(true);
    // The expected order keeps "Banana" ahead of "BANANA", the order in which they were added.
    EXPECT_EQ(Items(list), (Lines{"apple", "Banana", "BANANA", "cherry"}));

    struct Case {
        const char* s;
        bool found;
        int32_t index;
    };
    // On a miss Find still sets index, to the insertion point. "Blueberry" sorts after both
    // bananas, so 3; "aardvark" goes first, so 0; "zucchini" goes past the end, so 4. The
    // high-byte spelling is not equal to "apple" and sorts after it, at 1.
    const Case cases[] = {
        {"APPLE", true, 0},     {"banana", true, 1},    {"Blueberry", false, 3},
        {"aardvark", false, 0}, {"zucchini", false, 4}, {"\xC1pple", false, 1},
    };
    for (const Case& c : cases) {
        // The -9 sentinel shows that Find writes index on hits and misses alike.
        int32_t index = -9;
        EXPECT_EQ(list.Find(c.s, index), c.found) << c.s;
        EXPECT_EQ(index, c.index) << c.s;
        // On a sorted list IndexOf agrees with Find and turns a miss into -1.
        EXPECT_EQ(list.IndexOf(c.s), c.found ? c.index : -1) << c.s;
    }
}

TEST(StringList, TextSplitsAtEveryLineBreakAndWritesCrLf)
{
    struct Case {
        std::string text;
        Lines lines;
    };
    // CR LF, a lone CR and a lone LF each end a line. LF then CR counts as two breaks, and so does
    // CR then CR LF, which puts an empty line between. A final break adds no empty line, empty
    // text gives no lines, and an embedded NUL is kept as an ordinary character.
    const Case cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"", {}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(Items(list), c.lines);
        TStringList again;
        // Text ends every line with CR LF, so writing and reading again must give the same lines,
        // even for a list of two empty lines.
        again.SetText(list.Text());
        EXPECT_EQ(Items(again), c.lines);
    }
    TStringList list;
    Fill(list, {"one", "", "three"});
    // Every line, the last one too, ends in CR LF.
    EXPECT_EQ(list.Text(), "one\r\n\r\nthree\r\n");
}

TEST(StringList, CommaTextQuotesWhatWouldNotSurviveReading)
{
    struct Case {
        Lines items;
        std::string text;
    };
    // An item is quoted when it holds a space, comma, quote or tab, and an embedded quote is
    // doubled. An empty item between commas is written bare, but an empty item that stands alone
    // or comes last is quoted, so that reading it back still sees it.
    const Case writes[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{"a", ""}, "a,\"\""}, // an empty last item must not vanish
        {{"a b", "c,d", "e\"f", "plain", "tab\t"}, "\"a b\",\"c,d\",\"e\"\"f\",plain,\"tab\t\""},
    };
    for (const Case& c : writes) {
        TStringList list;
        Fill(list, c.items);
        EXPECT_EQ(list.CommaText(), c.text);
        TStringList back;
        // Every written text must read back to the same items.
        back.SetCommaText(c.text);
        EXPECT_EQ(Items(back), c.items) << c.text;
    }

    // Reading also splits at unquoted spaces, trims blanks around items, drops a single trailing
    // comma, reads a leading comma as an empty first item, ends a quoted item at its closing quote
    // even when text follows, keeps the text of an unclosed quote, and splits at an embedded NUL.
    const Case reads[] = {
        {{"a", "b", "c"}, "a b,c"},
        {{"x y", "z"}, "  \"x y\" ,  z  "},
        {{"a"}, "a,"},
        {{"", "a"}, ",a"},
        {{"a", "b"}, "\"a\"b"},
        {{"open \"quote"}, "\"open \"\"quote"},
        {{"a", "b"}, std::string("a\0b", 3)},
    };
    for (const Case& c : reads) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(Items(list), c.items) << c.text;
    }
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    // Only the first = separates name from value, so "C:\\x=y" stays whole as the value. A line
    // without = has no name, and a leading = gives an empty name.
    Fill(list, {"Path=C:\\x=y", "plain", "=empty name", "Size=10"});
    EXPECT_EQ(list.Names(0), "Path");
    EXPECT_EQ(list.Names(1), "");
    // Name lookup ignores case.
    EXPECT_EQ(list.Values("PATH"), "C:\\x=y");
    EXPECT_EQ(list.Values(""), "empty name");
    // "plain" has no =, so it is not a name, and looking it up gives an empty value.
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.IndexOfName("size"), 3);

    list.SetValues("size", "20"); // replaces in place, with the name as given
    // An unknown name is appended as name=value at the end.
    list.SetValues("New", "1");
    list.SetValues("path", ""); // deletes
    // Clearing a name that is not there does nothing.
    list.SetValues("Missing", "");
    EXPECT_EQ(Items(list), (Lines{"plain", "=empty name", "size=20", "New=1"}));
}

TEST(StringList, MoveAndExchangeCarryObjects)
{
    TStringList list;
    list.AddObject("a", &objectA);
    list.AddObject("b", &objectB);
    list.AddObject("c", &objectC);
    // Move takes the item at 0 out and reinserts it at 2 together with its object.
    list.Move(0, 2);
    EXPECT_EQ(Items(list), (Lines{"b", "c", "a"}));
    EXPECT_EQ(list.Objects(2), &objectA);
    list.Exchange(0, 1);
    EXPECT_EQ(Items(list), (Lines{"c", "b", "a"}));
    EXPECT_EQ(list.Objects(0), &objectC);
    // IndexOfObject compares pointers, so it finds objectB where Exchange left it.
    EXPECT_EQ(list.IndexOfObject(&objectB), 1);

    // Bad moves change nothing, on a sorted list too.
    ExpectError<EListError>([&] { list.Move(0, 3); }, "List index out of bounds (3)");
    ExpectError<EListError>([&] { list.Exchange(-1, 0); }, "List index out of bounds (-1)");
    // Sorting turns c, b, a back into a, b, c, and each object moves with its string, as objectA
    // at 0 shows below.
    list.SetSorted(true);
    // Once the list is sorted, even an in-range Move is refused.
    ExpectError<EStringListError>([&] { list.Move(0, 2); }, "Operation not allowed on sorted string list");
    EXPECT_EQ(Items(list), (Lines{"a", "b", "c"}));
    EXPECT_EQ(list.Objects(0), &objectA);

    // The base class's own Move and Exchange, over a list without objects.
    VectorStrings plain;
    plain.lines = {"a", "b", "c"};
    // Move(2, 0) gives c, a, b, then Exchange(1, 2) gives c, b, a.
    plain.Move(2, 0);
    plain.Exchange(1, 2);
    EXPECT_EQ(plain.lines, (Lines{"c", "b", "a"}));
    // The base class checks bounds itself and leaves the lines unchanged.
    ExpectError<EListError>([&] { plain.Move(0, 3); }, "List index out of bounds (3)");
    EXPECT_EQ(plain.lines, (Lines{"c", "b", "a"}));
}

TEST(StringList, UpdatesNestAndNotifyOnceAtTheOutermost)
{
    TStringList list;
    std::vector<std::string> events;
    // OnChanging records its sender, so it writes "?" if the list passes anything other than
    // itself.
    list.OnChanging = [&](TObject* sender) { events.push_back(sender == &list ? "changing" : "?"); };
    // Recording Count shows that OnChange fires after the edit is done.
    list.OnChange = [&](TObject*) { events.push_back("change:" + std::to_string(list.Count())); };

    // Outside an update, each edit fires OnChanging before it and OnChange after it.
    list.Add("a");
    EXPECT_EQ(events, (Lines{"changing", "change:1"}));
    events.clear();

    // Updates nest: OnChanging fires once, at the first edit inside. The inner EndUpdate fires
    // nothing, and OnChange comes only at the outer EndUpdate, when the list holds b and c, a
    // count of 2.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("b");
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(events, (Lines{"changing"}));
    list.Add("c");
    list.EndUpdate();
    EXPECT_EQ(events, (Lines{"changing", "change:2"}));
    events.clear();

    // SetText replaces the whole list as one change, giving a single pair of events with count 3.
    list.SetText("x\ny\nz");
    list.SetSorted(true); // sorting is a change even when the order stays
    list.SetSorted(true); // already sorted: no change
    list.Clear();
    list.Clear(); // already empty: no change
    EXPECT_EQ(events, (Lines{"changing", "change:3", "changing", "change:3", "changing", "change:0"}));
}

TEST(StringList, SortingAndCustomSort)
{
    TStringList list;
    Fill(list, {"pear", "Fig", "apple", "kiwi", "fig"});
    // The compare returns the difference in length, so shorter items come first; the expected list
    // keeps equal-length items in the order they were added.
    list.CustomSort([](TStringList* l, int32_t a, int32_t b) {
        return static_cast<int32_t>(l->Strings(a).size()) - static_cast<int32_t>(l->Strings(b).size());
    });
    EXPECT_EQ(Items(list), (Lines{"Fig", "fig", "pear", "kiwi", "apple"}));
    // Sort uses the default case-insensitive order, and "Fig" stays ahead of "fig".
    list.Sort();
    EXPECT_EQ(Items(list), (Lines{"apple", "Fig", "fig", "kiwi", "pear"}));

    // Sorting a list that is already sorted is allowed, and turning Sorted off lifts the ban on
    // Insert.
    list.SetSorted(true);
    list.Sort();
    list.SetSorted(false);
    list.Insert(0, "zz"); // allowed again
    EXPECT_EQ(list.Strings(0), "zz");
}

TEST(StringList, AssignAndAddStringsAcrossDescendants)
{
    TStringList source;
    source.AddObject("one", &objectA);
    source.AddObject("two", &objectB);
    VectorStrings plain;
    plain.lines = {"old"};
    // Assign replaces the old line and copies only the strings, since VectorStrings has no object
    // slots.
    plain.Assign(&source);
    EXPECT_EQ(plain.lines, (Lines{"one", "two"}));

    TStringList copy;
    // The copy from VectorStrings brings no objects, so those slots read as null; AddStrings then
    // appends the source's strings together with their objects.
    copy.Assign(&plain);
    copy.AddStrings(&source);
    EXPECT_EQ(Items(copy), (Lines{"one", "two", "one", "two"}));
    EXPECT_EQ(copy.Objects(0), nullptr);
    EXPECT_EQ(copy.Objects(3), &objectB);
    copy.Assign(&copy); // assigning a list to itself keeps it
    EXPECT_EQ(copy.Count(), 4);

    TPersistent other;
    // Assigning from a TPersistent that is not a string list raises EConvertError and leaves the
    // list unchanged.
    EXPECT_THROW(copy.Assign(&other), EConvertError);
    EXPECT_EQ(copy.Count(), 4);
}

using StringListFileTest = TempFolderTest;

TEST_F(StringListFileTest, FilesAndStreamsRoundTrip)
{
    // The file mixes CR LF and LF line ends, and loading into a sorted list sorts what is read.
    WriteHostFile(Host() / "in.txt", "b\r\na\nc");
    TStringList list;
    list.SetSorted(true);
    // The list reads through the folder's Windows name, which Win builds.
    list.LoadFromFile(Win("in.txt"));
    EXPECT_EQ(Items(list), (Lines{"a", "b", "c"}));
    list.SaveToFile(Win("out.txt"));
    // Saving writes CR LF after every line.
    EXPECT_EQ(ReadHostFile(Host() / "out.txt"), "a\r\nb\r\nc\r\n");
    // A failed load raises EFOpenError and keeps the previous three items.
    EXPECT_THROW(list.LoadFromFile(Win("missing.txt")), EFOpenError);
    EXPECT_EQ(list.Count(), 3);

    // Loading from a stream takes the rest of it from its position.
    TStringStream stream("skip|x\r\ny");
    // Position 5 is just past "skip|", so only "x\r\ny" is read.
    stream.SetPosition(5);
    TStringList rest;
    rest.LoadFromStream(&stream);
    EXPECT_EQ(Items(rest), (Lines{"x", "y"}));
    TStringStream out("");
    rest.SaveToStream(&out);
    EXPECT_EQ(out.DataString(), "x\r\ny\r\n");
}
