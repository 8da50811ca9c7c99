/*
 * Round-trip tests for the text form format: ReadFormText builds a component tree under a given
 * root from nested "object ... end" blocks, and WriteFormText and WriteFormStream write it back,
 * giving only stored values that differ from their defaults. The tests cover every property kind
 * the test classes expose (integers of several widths, floats, enums, sets, strings, characters,
 * colours, collections, string lists, integer lists, binary data, component references and
 * events), the loading state that setters and Loaded see, references to other forms, inherited
 * components, and one error per kind of malformed input. The fixture registers the test classes
 * and clears the shared load log before each test.
 */
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"

#include "platform/rtl/Streams.h"
#include "tests/support/TestClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Written exactly as the writer writes it, so that writing it back must give
// the same text. Left has no default, so it is always written.
const char* const MainForm = R"(object Main: TTestForm
  Tag = 7
  object Header: TTestPanel
    Caption = 'Top'#9'bar'
    Left = 0
    Font.Name = 'Courier New'
    Font.Size = 10
    Buddy = Later
    object Inner: TTestWidget
      Left = 0
      Kind = wkSunken
      Options = [woBold, woTall]
      OnClick = ButtonClick
    end
  end
  object Later: TTestWidget
    Left = -5
    Width = 200
    Offset = -128
    Big = 9223372036854775807
    Serial = 4294967295
    Tint = clBtnFace
    Visible = False
    Letter = 'z'
    Scale = 1.5
    Ratio = 0.1
    Precise = 2.5
    Columns = <
      item
        Caption = 'Track'
      end
      item
        Width = 30
      end>
    Items.Strings = (
      'one'
      ''
      'three')
    Buddy = Header
    Marks = (
      3
      30)
    Blob = {
      00FF10}
  end
end
)";

// Fixture shared by every form file test; the helpers look components up by name under a root.
class FormFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reading resolves class names, so the classes must be registered before any form is read;
        // LoadLog is shared, so it is cleared to hold only this test's entries.
        RegisterTestClasses();
        LoadLog().clear();
    }

    // Returns null both when no component has the name and when it is of another class, so callers
    // assert before using the result.
    template <class T = TTestWidget>
    T* Find(TComponent& Root, const char* Name)
    {
        return dynamic_cast<T*>(Root.FindComponent(Name));
    }
};

} // namespace

TEST_F(FormFile, LoadsNestedComponentsCollectionsReferencesAndEvents)
{
    TTestForm Form(nullptr);
    ReadFormText(&Form, MainForm);
    EXPECT_EQ(Form.Name(), "Main");
    EXPECT_EQ(Form.Tag(), 7);
    // Inner is written inside Header's block, yet Form owns all three components; nesting only
    // sets the parent.
    ASSERT_EQ(Form.ComponentCount(), 3) << "every component is owned by the root";
    auto* Header = Find<TTestPanel>(Form, "Header");
    auto* Inner = Find(Form, "Inner");
    auto* Later = Find(Form, "Later");
    ASSERT_TRUE(Header && Inner && Later);

    EXPECT_EQ(Header->Children, (std::vector<TTestWidget*>{Inner})) << "nesting makes the parent";
    // 'Top'#9'bar' joins quoted pieces with a character code between them, and code 9 gives the
    // tab.
    EXPECT_EQ(Header->Caption(), "Top\tbar");
    EXPECT_EQ(Header->Font()->Name(), "Courier New");
    EXPECT_EQ(Header->Font()->Size(), 10);
    // Later appears after Header in the text, so this reference can only be set once the whole
    // tree has been read.
    EXPECT_EQ(Header->Buddy(), Later) << "a reference to a component declared later";
    EXPECT_EQ(Later->Buddy(), Header);

    EXPECT_EQ(Inner->Kind(), wkSunken);
    // Options is a bit set: each listed element sets the bit 1 << its enum value.
    EXPECT_EQ(Inner->Options(), (1u << woBold) | (1u << woTall));
    ASSERT_TRUE(Inner->OnClick);
    // OnClick = ButtonClick bound the root form's handler of that name, which records the sender
    // in Form.Clicks.
    Inner->OnClick(Inner);
    EXPECT_EQ(Form.Clicks, (std::vector<TObject*>{Inner}));

    EXPECT_EQ(Later->Left(), -5);
    EXPECT_EQ(Later->Width(), 200);
    EXPECT_EQ(Later->Offset(), -128);
    // The 64-bit signed and 32-bit unsigned maximums are read from their decimal text without
    // loss.
    EXPECT_EQ(Later->Big(), INT64_MAX);
    EXPECT_EQ(Later->Serial(), UINT32_MAX);
    EXPECT_FALSE(Later->Visible());
    EXPECT_EQ(Later->Letter(), 'z');
    EXPECT_EQ(Later->Scale(), 1.5f);
    // Exact equality here shows 0.1 is read to the nearest double with no extra rounding.
    EXPECT_EQ(Later->Ratio(), 0.1);
    EXPECT_EQ(Later->Precise(), 2.5L);
    ASSERT_EQ(Later->Columns()->Count(), 2);
    EXPECT_EQ(static_cast<TTestColumn*>(Later->Columns()->Items(0))->Caption(), "Track");
    EXPECT_EQ(static_cast<TTestColumn*>(Later->Columns()->Items(1))->Width(), 30);
    ASSERT_EQ(Later->Items()->Count(), 3);
    EXPECT_EQ(Later->Items()->Strings(2), "three");
    EXPECT_EQ(Later->Marks, (std::vector<int32_t>{3, 30}));
    // {00FF10} gives three bytes starting with a zero byte, so the expected value is built with an
    // explicit length.
    EXPECT_EQ(Later->Blob, std::string("\x00\xFF\x10", 3));
}

TEST_F(FormFile, SettersSeeLoadingAndLoadedRunsAfterTheReferencesAreSet)
{
    TTestForm Form(nullptr);
    ReadFormText(&Form, MainForm);
    auto* Header = Find(Form, "Header");
    // The setter counts only changes made outside loading, so the value read from the file leaves
    // the count at 0.
    EXPECT_EQ(Header->CaptionChanges, 0) << "the caption was set while loading";
    EXPECT_TRUE(Header->LoadedSawBuddy) << "Loaded came after the fix-up";
    // Loaded runs once for each component created from the file, in the order they were read.
    EXPECT_EQ(LoadLog(), (std::vector<std::string>{"Loaded Header", "Loaded Inner", "Loaded Later"}));
    for (TComponent* C : {static_cast<TComponent*>(&Form), static_cast<TComponent*>(Header)}) {
        EXPECT_FALSE(C->ComponentState().Contains(csLoading));
        EXPECT_FALSE(C->ComponentState().Contains(csReading));
    }
    // Once loading has finished, the same setter counts the change.
    Header->SetCaption("After");
    EXPECT_EQ(Header->CaptionChanges, 1);
}

TEST_F(FormFile, WrittenFormReadsBackEqual)
{
    TTestForm Form(nullptr);
    ReadFormText(&Form, MainForm);
    // The text matches byte for byte, so property order, indenting and line ends are fixed by the
    // writer.
    EXPECT_EQ(WriteFormText(&Form), MainForm);

    TTestForm Copy(nullptr);
    TMemoryStream Stream;
    // The stream is rewound before reading; the copy's Buddy must point at the copy's own Later,
    // not at the original's.
    WriteFormStream(&Form, Stream);
    Stream.SetPosition(0);
    ReadFormStream(&Copy, Stream);
    EXPECT_EQ(WriteFormText(&Copy), MainForm);
    EXPECT_EQ(Find(Copy, "Header")->Buddy(), Find(Copy, "Later"));
}

TEST_F(FormFile, WritesOnlyStoredNonDefaultValues)
{
    TTestForm Form(nullptr);
    Form.SetName("Empty");
    auto* Plain = new TTestWidget(&Form);
    Plain->SetName("Plain");
    Plain->Columns()->Add();          // an item with nothing but defaults
    Plain->OnClick = [](TObject*) {}; // bound in code, not to a named handler
    Plain->SetCaption("");            // counted by a read-only property
    // Only Left and the empty column item are written: Caption is back at its default, the
    // read-only count is never written, and an event bound in code has no handler name to write.
    EXPECT_EQ(WriteFormText(&Form),
              "object Empty: TTestForm\n"
              "  object Plain: TTestWidget\n"
              "    Left = 0\n"
              "    Columns = <\n"
              "      item\n"
              "      end>\n"
              "  end\n"
              "end\n");
}

TEST_F(FormFile, AColourWithoutANameIsWrittenAsANumber)
{
    TTestForm Form(nullptr);
    // The $ prefix reads the value as hexadecimal.
    ReadFormText(&Form,
                 "object Main: TTestForm\n  object W: TTestWidget\n    Left = 0\n    Tint = $00123456\n  end\nend\n");
    EXPECT_EQ(Find(Form, "W")->Tint(), 0x123456);
    // 0x123456 is 1193046 in decimal; no colour name has that value, so the writer gives the
    // number.
    EXPECT_NE(WriteFormText(&Form).find("    Tint = 1193046\n"), std::string::npos) << WriteFormText(&Form);
}

TEST_F(FormFile, StringsAndFloatsSurviveTheRoundTrip)
{
    // Cases: empty, an inner quote, an embedded zero byte, bytes above 127, nothing but quotes,
    // and a long string with CR LF inside.
    const std::string Strings[] = {
        "",
        "it's",
        std::string("nul\0inside", 10),
        "\x80\xE9\xFF high bytes",
        "''''",
        std::string(150, 'x') + "'\r\n" + std::string(70, 'y'),
    };
    // Very large, smallest normal, smallest subnormal, a value with many digits, and one third,
    // which needs every digit to come back exactly.
    const double Ratios[] = {1e300, -2.2250738585072014e-308, 5e-324, 123456789.0, 1.0 / 3};
    const float Scales[] = {3.4028235e38f, 1e-45f, -0.1f};
    for (std::size_t I = 0; I < std::size(Strings); ++I) {
        TTestForm Form(nullptr);
        auto* W = new TTestWidget(&Form);
        W->SetName("W");
        W->SetCaption(Strings[I]);
        // The index wraps so every string case also carries a float; the sixth string, I = 5,
        // takes Ratios[0] and Scales[2].
        W->SetRatio(Ratios[I % std::size(Ratios)]);
        W->SetScale(Scales[I % std::size(Scales)]);
        const std::string Text = WriteFormText(&Form);
        // The writer must give control bytes, zero bytes and high bytes as # codes, so only
        // printable ASCII and newlines appear.
        for (char C : Text)
            EXPECT_TRUE(C == '\n' || (C >= ' ' && C < 127)) << "plain text only";
        TTestForm Copy(nullptr);
        ReadFormText(&Copy, Text);
        auto* Read = Find(Copy, "W");
        EXPECT_EQ(Read->Caption(), Strings[I]) << Text;
        // Exact equality requires the writer to give enough digits for the value to read back
        // unchanged.
        EXPECT_EQ(Read->Ratio(), W->Ratio()) << Text;
        EXPECT_EQ(Read->Scale(), W->Scale()) << Text;
    }
}

TEST_F(FormFile, ValuesInEveryAcceptedSpelling)
{
    TTestForm Form(nullptr);
    // Keywords, class, property, enum and colour names match ignoring case; '+' continues a string
    // on the next line, #$41 is a hexadecimal code and #66 a decimal one; binary digits may be
    // either case and span lines.
    ReadFormText(&Form,
                 "OBJECT Main: ttestform\n"
                 "  object W: TTestWidget\n"
                 "    caption = 'a' +\n"
                 "      #$41'b'#66\n"
                 "    LEFT = $7F\n"
                 "    Letter = #9\n"
                 "    Kind = WKRAISED\n"
                 "    Tint = CLRED\n"
                 "    Options = []\n"
                 "    Ratio = 2\n"
                 "    Scale = 1E3\n"
                 "    Buddy = main.w\n"
                 "    Blob = {\n"
                 "      0a 0B\n"
                 "      }\n"
                 "  END\n"
                 "end");
    auto* W = Find(Form, "W");
    EXPECT_EQ(W->Caption(), "aAbB");
    EXPECT_EQ(W->Left(), 127);
    EXPECT_EQ(W->Letter(), '\t');
    EXPECT_EQ(W->Kind(), wkRaised);
    EXPECT_EQ(W->Tint(), clRed);
    EXPECT_EQ(W->Ratio(), 2.0);
    EXPECT_EQ(W->Scale(), 1000.0f);
    // The reference names the root first, so main.w resolves to W itself.
    EXPECT_EQ(W->Buddy(), W) << "a reference qualified by the root's name";
    EXPECT_EQ(W->Blob, "\x0A\x0B");
}

TEST_F(FormFile, ReferencesToOtherFormsAndNilStayUnset)
{
    TTestForm Form(nullptr);
    // No global finder is set here, so the qualified name OtherForm.Button is read without error
    // and left unset, like both nil values.
    ReadFormText(&Form,
                 "object Main: TTestForm\n"
                 "  object A: TTestWidget\n"
                 "    Buddy = OtherForm.Button\n"
                 "    OnClick = nil\n"
                 "  end\n"
                 "  object B: TTestWidget\n"
                 "    Buddy = nil\n"
                 "  end\n"
                 "end\n");
    EXPECT_EQ(Find(Form, "A")->Buddy(), nullptr);
    EXPECT_EQ(Find(Form, "B")->Buddy(), nullptr);
    EXPECT_FALSE(Find(Form, "A")->OnClick);
}

TEST_F(FormFile, ReferencesToAnotherLiveFormGoThroughTheGlobalFinder)
{
    TTestForm Other(nullptr);
    Other.SetName("OtherForm");
    auto* Button = new TTestWidget(&Other);
    Button->SetName("Button");
    // The finder maps a form name to its live root; ThirdForm gets null, so B's reference stays
    // unset without an error.
    SetFindGlobalComponent([&](std::string_view Name) { return Name == "OtherForm" ? &Other : nullptr; });
    auto* Form = new TTestForm(nullptr);
    ReadFormText(Form,
                 "object Main: TTestForm\n"
                 "  object A: TTestWidget\n"
                 "    Buddy = OtherForm.Button\n"
                 "  end\n"
                 "  object B: TTestWidget\n"
                 "    Buddy = ThirdForm.Button\n"
                 "  end\n"
                 "end\n");
    // Cleared straight after reading because the finder captures Other, a local that later tests
    // must not reach.
    SetFindGlobalComponent(nullptr);
    auto* A = Find(*Form, "A");
    EXPECT_EQ(A->Buddy(), Button);
    EXPECT_EQ(Find(*Form, "B")->Buddy(), nullptr);
    // A reference outside the root is written qualified by the other form's name.
    EXPECT_NE(WriteFormText(Form).find("Buddy = OtherForm.Button\n"), std::string::npos);
    delete Button;
    EXPECT_EQ(A->Buddy(), nullptr) << "the link across forms is a free notification";
    delete Form;
}

TEST_F(FormFile, InheritedComponentsAreFoundNotCreated)
{
    TTestForm Form(nullptr);
    auto* Existing = new TTestWidget(&Form);
    Existing->SetName("Existing");
    // Blocks marked "inherited" find the existing component by name instead of creating one, and
    // their values are set under the loading state.
    ReadFormText(&Form,
                 "inherited Main: TTestForm\n"
                 "  inherited Existing: TTestWidget\n"
                 "    Caption = 'Changed'\n"
                 "  end\n"
                 "end\n");
    ASSERT_EQ(Form.ComponentCount(), 1);
    EXPECT_EQ(Existing->Caption(), "Changed");
    EXPECT_EQ(Existing->CaptionChanges, 0);
    EXPECT_EQ(LoadLog(), (std::vector<std::string>{"Loaded Existing"}));
}

TEST_F(FormFile, MalformedInputRaisesWithTheLineAndLeavesTheRootClean)
{
    struct Case {
        std::string Text;
        int Line;
        const char* Message;
    };
    const std::string Head = "object Main: TTestForm\n  object W: TTestWidget\n"; // lines 1-2
    const std::string Tail = "  end\nend\n";
    // Opens 100 nested lists on one line, beyond the reader's nesting limit.
    std::string Deep = Head + "    Marks = ";
    for (int I = 0; I < 100; ++I)
        Deep += "(";
    // Each case pairs an input with the line the error must name and a fragment of its message:
    // unknown classes and properties, values of the wrong kind or outside the property's range,
    // read-only properties, bad characters, strings and binary data, unknown handlers and
    // components, duplicate names ignoring case, and a missing or extra 'end'.
    const Case Cases[] = {
        {"", 1, "'object' expected"},
        {"object Main: TOtherForm\nend\n", 1, "class TOtherForm"},
        {"object Main: TTestForm\n  object X: TNoSuch\n  end\nend\n", 2, "Class TNoSuch not found"},
        {"object Main: TTestForm\n  object X: TTestFont\n  end\nend\n", 2, "not a component class"},
        {Head + "    Colour = 1\n" + Tail, 3, "Property Colour does not exist"},
        {Head + "    Left.Deep = 1\n" + Tail, 3, "does not exist"},
        {Head + "    Left = 'x'\n" + Tail, 3, "Invalid property value"},
        {Head + "    Caption = 12\n" + Tail, 3, "Invalid property value"},
        {Head + "    Width = 65536\n" + Tail, 3, "out of range"},
        {Head + "    ChangeCount = 3\n" + Tail, 3, "read-only"},
        {Head + "    Offset = -129\n" + Tail, 3, "out of range"},
        {Head + "    Left = 99999999999999999999\n" + Tail, 3, "out of range"},
        {Head + "    Scale = 1e300\n" + Tail, 3, "out of range"},
        {Head + "    Kind = wkFlat\n" + Tail, 3, "Invalid property value"},
        {Head + "    Tint = clNoSuch\n" + Tail, 3, "Invalid property value"},
        {Head + "    Left = clRed\n" + Tail, 3, "Invalid property value"},
        {Head + "    Visible = Yes\n" + Tail, 3, "Invalid property value"},
        {Head + "    Options = [woBold, woNone]\n" + Tail, 3, "woNone"},
        {Head + "    Letter = 'ab'\n" + Tail, 3, "Invalid property value"},
        {Head + "    Font = <>\n" + Tail, 3, "Invalid property value"},
        {Head + "    Columns = <\n      item\n        Depth = 1\n      end>\n" + Tail, 5, "Property Depth"},
        {Head + "    Columns = <\n      thing\n      end>\n" + Tail, 4, "'item' expected"},
        {Head + "    Marks = 5\n" + Tail, 3, "Invalid property value"},
        {Head + "    Items.Strings = (\n      1)\n" + Tail, 4, "Invalid property value"},
        {Head + "    Items.Lines = ()\n" + Tail, 3, "Property Items.Lines does not exist"},
        {Head + "    Marks = (\n      1\n      'two')\n" + Tail, 5, "Invalid property value"},
        {Head + "    Blob = 0\n" + Tail, 3, "Invalid property value"},
        {Head + "    Blob = {\n      0G}\n" + Tail, 4, "Invalid binary data"},
        {Head + "    Blob = {\n      ABC}\n" + Tail, 4, "odd number"},
        {Head + "    Blob = {\n      AB", 4, "Unterminated binary data"},
        {Head + "    Caption = 'open\n" + Tail, 3, "Unterminated string"},
        {Head + "    Caption = 'a' +\n    Left = 1\n" + Tail, 4, "String expected"},
        {Head + "    Caption = #300\n" + Tail, 3, "Invalid character code"},
        {Head + "    Caption = \"quoted\"\n" + Tail, 3, "Unexpected character"},
        {Head + "    Caption 'x'\n" + Tail, 3, "'=' expected"},
        {Head + "    OnClick = Missing\n" + Tail, 3, "Method Missing not found"},
        {Head + "    OnClick = Other\n" + Tail, 3, "does not fit"},
        {Head + "    OnClick = 'ButtonClick'\n" + Tail, 3, "Invalid property value"},
        {Head + "    Buddy = Nobody\n" + Tail, 3, "Component Nobody not found"},
        {Head + "    Buddy = Main\n" + Tail, 3, "is not a TTestWidget"},
        {Head + "  end\n  object w: TTestWidget\n  end\nend\n", 4, "already exists"},
        {Head + "    Left = 1\n", 4, "has no 'end'"},
        {Head + Tail + "end\n", 5, "after the final 'end'"},
        {Deep, 3, "Nesting too deep"},
    };
    for (const Case& C : Cases) {
        TTestForm Form(nullptr);
        try {
            ReadFormText(&Form, C.Text);
            ADD_FAILURE() << "accepted: " << C.Text;
        } catch (const EReadError& E) {
            const std::string Message = E.what();
            // The message must carry "line N:" for the expected line as well as the case's
            // fragment.
            EXPECT_NE(Message.find("line " + std::to_string(C.Line) + ":"), std::string::npos) << Message;
            EXPECT_NE(Message.find(C.Message), std::string::npos) << Message;
        }
        // After any failure the components created so far are deleted and the root's state flags
        // are cleared, so the root is as it was before the read.
        EXPECT_EQ(Form.ComponentCount(), 0) << "created components are deleted again: " << C.Text;
        EXPECT_TRUE(Form.ComponentState().Empty()) << C.Text;
    }
}
