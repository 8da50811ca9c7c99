/*
 * Tests the translator. The tests parse a language's line table into numbered strings and memos,
 * look texts up by text or by number, and write them back into component properties. They also
 * cover how the target language is chosen from the machine and put back after temporary changes,
 * how fonts follow the language, and how wizard forms translate themselves. TTestPage,
 * TTestCaptionControl and TTestPanel register their properties through TClassBuilder so the
 * translator's property walk has something to find. Every test runs under a TTemporaryMachine. The
 * fixture gives English and French tables and translates into French.
 */
#include "installer/engine/cmp_TTranslateControls.h"
#include "installer/engine/cmp_TTranslator.h"
#include "installer/wizard/frm_TBaseHarvicorForm.h"

#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/GraphicControl.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A caption of "Refused" can't be shown: the setters raise.
void CheckCaption(const std::string& Value)
{
    // Both caption setters call this before storing, so a refused value leaves the old caption in
    // place and the exception reaches the translator's walk.
    if (Value == "Refused")
        throw Exception("refused");
}

// A component with the kinds of texts the translator walks.
class TTestPage : public TComponent {
public:
    explicit TTestPage(TComponent* AOwner) : TComponent(AOwner) {}
    static const TMetaClass& StaticClass()
    {
        // Built once as a function-local static. Caption and Hint are string properties the walk
        // may translate, Tag2 is an integer it has to pass over, and Items and Lines expose owned
        // string lists so list and memo translation can be checked on one component.
        static const TMetaClass Class = TClassBuilder<TTestPage>("TTestPage", &TComponent::StaticClass())
                                            .String("Caption", &TTestPage::Caption, &TTestPage::SetCaption)
                                            .String("Hint", &TTestPage::Hint, &TTestPage::SetHint)
                                            .Integer("Tag2", &TTestPage::Tag2, &TTestPage::SetTag2)
                                            .Object("Items", &TTestPage::Items)
                                            .Object("Lines", &TTestPage::Lines)
                                            .Build();
        return Class;
    }
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value)
    {
        CheckCaption(Value);
        caption_ = Value;
    }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    int32_t Tag2() const { return tag2_; }
    void SetTag2(int32_t Value) { tag2_ = Value; }
    TStringList* Items() const { return items_.get(); }
    TStringList* Lines() const { return lines_.get(); }

private:
    std::string caption_;
    std::string hint_;
    int32_t tag2_ = 0;
    // The page owns both lists for its whole life; the getters hand out raw pointers only.
    std::unique_ptr<TStringList> items_ = std::make_unique<TStringList>();
    std::unique_ptr<TStringList> lines_ = std::make_unique<TStringList>();
};

// A control whose caption remembers whether the control was visible when it
// changed.
class TTestCaptionControl : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    static const TMetaClass& StaticClass()
    {
        static const TMetaClass Class =
            TClassBuilder<TTestCaptionControl>("TTestCaptionControl", &TGraphicControl::StaticClass())
                .String("Caption", &TTestCaptionControl::Caption, &TTestCaptionControl::SetCaption)
                .Build();
        return Class;
    }
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value)
    {
        CheckCaption(Value);
        caption_ = Value;
        // Records Visible() at the moment of the change, so a test can see whether the translator
        // hid the control while setting its caption.
        VisibleWhileChanged = Visible();
    }
    // Starts true, so a control whose caption was never set reads as having been visible.
    bool VisibleWhileChanged = true;

private:
    std::string caption_;
};

// A windowed control that holds others.
class TTestPanel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    static const TMetaClass& StaticClass()
    {
        static const TMetaClass Class = TClassBuilder<TTestPanel>("TTestPanel", &TCustomControl::StaticClass()).Build();
        return Class;
    }
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

std::vector<std::string> LinesOf(const TStrings& Strings)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < Strings.Count(); ++i)
        lines.push_back(Strings.Strings(i));
    return lines;
}

// Fills a scratch list and then calls Assign, so the target is replaced in one step. For a
// language table, that rebuild (and any parse error) happens inside Assign.
void SetLines(TStrings* Strings, const std::vector<std::string>& Lines)
{
    TStringList source;
    for (const std::string& line : Lines)
        source.Add(line);
    Strings->Assign(&source);
}

std::string MachineWithLanguage(const char* Language)
{
    // A machine description whose Language value is a four-digit hex identifier such as 040C, plus
    // one fixed drive C.
    return std::string("[Machine]\r\nLanguage=") + Language + "\r\n[Drives]\r\nC=fixed,drives/c\r\n";
}

class TranslatorTest : public ::testing::Test {
protected:
    // English holds a comment, numbers 4, 6 and 10, and memo 40; French has no entry 4, which lets
    // tests see a missing translation fall back to the source text.
    TranslatorTest()
    {
        SetLines(
            English()->Strings(),
            {"* common buttons", "4;< Previous", "6;Cancel", "10;Welcome", "#40;", "First line", "Second line", "#"});
        SetLines(French()->Strings(), {"6;Annuler", "10;Bienvenue", "#40;", "Premiere ligne", "#"});
        translator_->SetTranslateIntoLanguage(hlFrench);
    }

    TLanguage* English() const { return translator_->LanguageByIdent(hlEnglish); }
    TLanguage* French() const { return translator_->LanguageByIdent(hlFrench); }

    TTemporaryMachine machine_;
    // Declared after machine_, so the translator is built after the temporary machine and
    // destroyed before it.
    std::unique_ptr<TTranslator> translator_ = std::make_unique<TTranslator>(nullptr);
};

TEST(LanguageTable, ParsesStringsMemosAndComments)
{
    TTemporaryMachine machine;
    TTranslator translator(nullptr);
    TLanguage* language = translator.Languages(0);
    // Line indices count every line, blanks and comments included. The text stops at a second ';'.
    // Outer blanks of the line are trimmed, but blanks inside the field are kept. 300 characters
    // are cut to 255. Memo 40 gathers trimmed lines, drops blank and '*' lines, and keeps "14;..."
    // as plain text until '#'. The unterminated "#41;" produces no memo.
    SetLines(language->Strings(),
             {"", "  * a comment", "12;First;Second", "  13; padded text ;x  ", "14;" + std::string(300, 'a'), "#40;",
              "  memo one  ", "* dropped", "", "14;kept as a memo line", "#", "12;Again", "#41;", "left open"});
    ASSERT_EQ(language->StringCount(), 4);
    struct Expected {
        int32_t glid;
        int32_t line;
        std::string text;
    };
    const std::vector<Expected> expected{
        {12, 2, "First"}, {13, 3, " padded text "}, {14, 4, std::string(255, 'a')}, {12, 11, "Again"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TLanguageString* entry = language->LanguageStrings(static_cast<int32_t>(i));
        EXPECT_EQ(entry->GLID, expected[i].glid);
        EXPECT_EQ(entry->LineIndex, expected[i].line);
        EXPECT_EQ(entry->Text, expected[i].text);
        EXPECT_EQ(entry->Language, language);
    }
    ASSERT_EQ(language->MemoCount(), 1);
    const TLanguageMemo* memo = language->Memos(0);
    EXPECT_EQ(memo->GLID, 40);
    EXPECT_EQ(memo->LineIndex, 5);
    EXPECT_EQ(LinesOf(memo->Lines), (std::vector<std::string>{"memo one", "14;kept as a memo line"}));
    // Both entries for 12 are stored; StringByGLID returns the earlier one.
    EXPECT_EQ(language->StringByGLID(12)->Text, "First");
    EXPECT_EQ(language->MemoByGLID(41), nullptr);
    // Lookup by text ignores case but needs the whole text, so "Firs" finds nothing.
    EXPECT_EQ(language->StringByText("FIRST")->GLID, 12);
    EXPECT_EQ(language->StringByText("Firs"), nullptr);
}

TEST(LanguageTable, MalformedLinesRaiseWithTheirIndexAndLeaveNoEntries)
{
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    // Messages quote the zero-based index and the trimmed line, so " 1.5;Text " at index 1 is
    // shown as (1.5;Text). A blank-looking "  #  " still counts as an end marker, and 99999999999
    // does not fit a 32-bit number, so its line is rejected as malformed.
    const std::vector<Case> cases{
        {{"1;One", "  #  "}, "Found the end of memo marker # at line 1. Was not in a memo however"},
        {{"1;One", "#2;", "#", "#"}, "Found the end of memo marker # at line 3. Was not in a memo however"},
        {{"x;Text"}, "The 0'th string (x;Text) does not have the proper format of GLID;Text or .GLID;"},
        {{"1;One", " 1.5;Text "}, "The 1'th string (1.5;Text) does not have the proper format of GLID;Text or .GLID;"},
        {{";Text"}, "The 0'th string (;Text) does not have the proper format of GLID;Text"},
        {{"12"}, "The 0'th string (12) does not have the proper format of GLID;Text"},
        {{"12;   ;x"}, "The 0'th string (12;   ;x) does not have the proper format of GLID;Text"},
        {{"#;"}, "The 0'th string (#;) does not have the proper format of GLID;Text"},
        {{"", "#x;"}, "The 1'th string (#x;) does not have the proper format of GLID;Text or .GLID;"},
        {{"99999999999;Big"},
         "The 0'th string (99999999999;Big) does not have the proper format of GLID;Text or .GLID;"},
    };
    TTemporaryMachine machine;
    for (const Case& c : cases) {
        // A fresh translator for each case, so entries left by an earlier case can't hide a
        // failure to clear them.
        TTranslator translator(nullptr);
        TLanguage* language = translator.Languages(0);
        try {
            SetLines(language->Strings(), c.lines);
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(language->StringCount(), 0) << c.message;
        EXPECT_EQ(language->MemoCount(), 0) << c.message;
        EXPECT_EQ(language->Strings()->Count(), static_cast<int32_t>(c.lines.size())) << "the lines are kept";
    }
}

TEST(LanguageTable, EveryEditRebuildsTheEntries)
{
    TTemporaryMachine machine;
    TTranslator translator(nullptr);
    TLanguage* language = translator.Languages(0);
    TLangFormatStrings* strings = language->Strings();
    // Each edit reparses. After Delete(0) the lines are #5;, memo, #, 2;Two, so memo 5 sits at
    // index 0 and entry 2 at index 3. Insert(0) later shifts them to 1 and 5.
    SetLines(strings, {"1;One", "#5;", "memo", "#", "2;Two"});
    strings->Delete(0);
    EXPECT_EQ(language->StringByGLID(1), nullptr);
    EXPECT_EQ(language->StringByGLID(2)->LineIndex, 3);
    EXPECT_EQ(language->MemoByGLID(5)->LineIndex, 0);
    strings->SetStrings(3, "2;Deux");
    EXPECT_EQ(language->StringByGLID(2)->Text, "Deux");
    strings->Add("7;Seven");
    strings->Exchange(3, 4);
    EXPECT_EQ(language->StringByGLID(7)->LineIndex, 3);
    EXPECT_EQ(language->StringByGLID(2)->LineIndex, 4);
    strings->Insert(0, "3;Three");
    EXPECT_EQ(language->StringByGLID(3)->LineIndex, 0);
    EXPECT_EQ(language->MemoByGLID(5)->LineIndex, 1);
    EXPECT_EQ(language->StringByGLID(2)->LineIndex, 5);
    EXPECT_THROW(strings->Exchange(0, 2), Exception) << "a memo line now stands alone";
    EXPECT_EQ(language->StringCount(), 0);
    strings->Exchange(0, 2);
    EXPECT_EQ(language->StringCount(), 3);
    strings->Clear();
    EXPECT_EQ(language->StringCount(), 0);
}

TEST_F(TranslatorTest, TranslatesByTextAndByNumber)
{
    // The source text is found in the English table ignoring case, and its number 6 is then looked
    // up in French. Text that isn't found comes back unchanged.
    EXPECT_EQ(translator_->TranslateString(hlEnglish, "cancel"), "Annuler");
    EXPECT_EQ(translator_->TranslateString(hlEnglish, "Not in the table"), "Not in the table");
    EXPECT_EQ(translator_->TranslateString(hlEnglish, "< Previous"), "< Previous") << "no French entry 4";
    // With French as the source, the text is found in the French table, and its own spelling comes
    // back.
    EXPECT_EQ(translator_->TranslateString(hlFrench, "BIENVENUE"), "Bienvenue");
    EXPECT_EQ(translator_->TranslateGLID(10, "x"), "Bienvenue");
    EXPECT_EQ(translator_->TranslateGLID(4, "x"), "x");
    translator_->SetTranslateIntoLanguage(hlGerman);
    // An empty target table turns translation off, so input passes through by text and by number
    // alike.
    EXPECT_EQ(translator_->TranslateString(hlEnglish, "Cancel"), "Cancel") << "empty German table";
    EXPECT_EQ(translator_->TranslateGLID(6, "x"), "x");
}

TEST_F(TranslatorTest, FirstEntryOfANumberWins)
{
    SetLines(French()->Strings(), {"6;Annuler", "6;Abandonner"});
    // The earlier line wins, both for the number lookup and for translation through the English
    // text.
    EXPECT_EQ(French()->StringByGLID(6)->Text, "Annuler");
    EXPECT_EQ(translator_->TranslateString(hlEnglish, "Cancel"), "Annuler");
}

TEST_F(TranslatorTest, TranslatesMemosByTheirExactLines)
{
    TStringList lines;
    SetLines(&lines, {"First line", "Second line"});
    TStringList result;
    // A memo is matched line by line against English memo 40 and replaced by French memo 40, which
    // has one line.
    translator_->TranslateMemo(hlEnglish, &lines, &result);
    EXPECT_EQ(LinesOf(result), (std::vector<std::string>{"Premiere ligne"}));
    SetLines(&lines, {"first line", "Second line"});
    // A case difference stops the match, and the result then receives a copy of the source lines.
    translator_->TranslateMemo(hlEnglish, &lines, &result);
    EXPECT_EQ(LinesOf(result), LinesOf(lines)) << "memos match with case";
}

TEST(UserLanguage, FollowsTheMachinesLanguage)
{
    struct Case {
        const char* langId;
        THrvcLanguage expected;
    };
    for (const Case& c : {Case{"040C", hlFrench}, Case{"0C0C", hlFrench}, Case{"0407", hlGerman},
                          Case{"0419", hlRussian}, Case{"042A", hlVietnamese}, Case{"0804", hlChineseSimplified},
                          Case{"0416", hlPortugese}, Case{"0409", hlEnglish}, Case{"0436", hlEnglish}}) {
        // The translator reads the machine's language identifier when it is built. 0436 has no
        // mapping and resolves to English.
        TTemporaryMachine machine(MachineWithLanguage(c.langId));
        TTranslator translator(nullptr);
        EXPECT_EQ(translator.UserLanguage()->LanguageIdent(), c.expected) << c.langId;
        EXPECT_EQ(translator.CurrentLanguage()->LanguageIdent(), c.expected) << "hlUser by default";
    }
}

TEST(UserLanguage, UnmappedLanguageUsesEnglishTexts)
{
    TTemporaryMachine machine(MachineWithLanguage("0436"));
    TTranslator translator(nullptr);
    SetLines(translator.LanguageByIdent(hlEnglish)->Strings(), {"6;Cancel"});
    SetLines(translator.LanguageByIdent(hlFrench)->Strings(), {"6;Annuler"});
    // The unmapped machine language resolves to English, so French entries are never used, and the
    // English spelling of entry 6 comes back.
    EXPECT_EQ(translator.TranslateString(hlEnglish, "CANCEL"), "Cancel");
    // The free routine goes through the main translator, so it gives the same answer.
    EXPECT_EQ(TranslateText("CANCEL"), "Cancel");
}

TEST(MainTranslator, FirstOneServesTheFreeRoutinesUntilItGoes)
{
    TTemporaryMachine machine;
    // With no translator alive, the free routines pass through: text is unchanged, and the
    // returned language is the source given.
    EXPECT_EQ(MainTranslator(), nullptr);
    EXPECT_EQ(TranslateText("Cancel"), "Cancel");
    TComponent page(nullptr);
    EXPECT_EQ(TranslateComponent(hlGerman, &page), hlGerman);
    EXPECT_EQ(TranslateComponentInto(hlGerman, hlFrench, &page), hlGerman);
    {
        TTranslator first(nullptr);
        // Only the first translator built becomes main; the second one doesn't replace it. Once
        // both are destroyed, the main translator is cleared again.
        TTranslator second(nullptr);
        SetLines(first.LanguageByIdent(hlEnglish)->Strings(), {"6;Cancel"});
        SetLines(first.LanguageByIdent(hlFrench)->Strings(), {"6;Annuler"});
        first.SetTranslateIntoLanguage(hlFrench);
        EXPECT_EQ(MainTranslator(), &first);
        EXPECT_EQ(TranslateText("Cancel"), "Annuler");
    }
    EXPECT_EQ(MainTranslator(), nullptr);
}

TEST_F(TranslatorTest, AssigningALanguageCopiesFontOverrideAndTable)
{
    TTranslator other(nullptr);
    TLanguage* source = other.LanguageByIdent(hlGerman);
    source->Font()->SetName("Courier New");
    source->SetFontOverride(true);
    SetLines(source->Strings(), {"6;Abbrechen"});
    // Copies the font, the override flag and the table, but the entries are re-pointed to the
    // destination language and its identifier stays German.
    translator_->SetLanguages(hlGerman, source);
    const TLanguage* german = translator_->LanguageByIdent(hlGerman);
    EXPECT_EQ(german->Font()->Name(), "Courier New");
    EXPECT_TRUE(german->FontOverride());
    EXPECT_EQ(german->StringByGLID(6)->Text, "Abbrechen");
    EXPECT_EQ(german->StringByGLID(6)->Language, german);
    EXPECT_EQ(german->LanguageIdent(), hlGerman);
    const TPropInfo* ident = TLanguage::StaticClass().FindProperty("LanguageIdent");
    ASSERT_NE(ident, nullptr);
    EXPECT_EQ(ident->GetOrd(*german), hlGerman);
    EXPECT_FALSE(ident->SetOrd) << "read-only";
    // A null source raises EConvertError.
    EXPECT_THROW(translator_->SetLanguages(hlGerman, nullptr), EConvertError);
}

TEST_F(TranslatorTest, WalksEveryStringPropertyButNameAndTheListsOfOwnedComponents)
{
    TTestPage page(nullptr);
    page.SetName("Cancel");
    page.SetCaption("  welcome ");
    page.SetHint("   ");
    auto* child = new TTestPage(&page);
    child->SetCaption("Unknown text ");
    SetLines(child->Items(), {"Cancel", "Other", "WELCOME"});
    SetLines(child->Lines(), {"First line", "Second line"});
    // The walk reaches the child through the page's owned components. It returns the language
    // translated into.
    EXPECT_EQ(translator_->TranslateComponent(hlEnglish, &page), hlFrench);
    // Name is skipped even though "Cancel" is in the table.
    EXPECT_EQ(page.Name(), "Cancel");
    // Outer blanks are trimmed before the lookup, so "  welcome " matches entry 10.
    EXPECT_EQ(page.Caption(), "Bienvenue");
    EXPECT_EQ(page.Hint(), "   ") << "blank texts stay";
    EXPECT_EQ(child->Caption(), "Unknown text") << "an unknown text comes back trimmed";
    // Items are translated line by line, while Lines as a whole matches memo 40.
    EXPECT_EQ(LinesOf(*child->Items()), (std::vector<std::string>{"Annuler", "Other", "Bienvenue"}));
    EXPECT_EQ(LinesOf(*child->Lines()), (std::vector<std::string>{"Premiere ligne"}));
    // And back, from French.
    translator_->SetTranslateIntoLanguage(hlEnglish);
    // Translating back reads the French texts as the source, and the French memo becomes the two
    // English lines.
    EXPECT_EQ(translator_->TranslateComponent(hlFrench, &page), hlEnglish);
    EXPECT_EQ(page.Caption(), "Welcome");
    EXPECT_EQ(LinesOf(*child->Lines()), (std::vector<std::string>{"First line", "Second line"}));
}

TEST_F(TranslatorTest, ResultIsTheSourceWhenTheTargetTableIsEmpty)
{
    TTestPage page(nullptr);
    page.SetCaption("Cancel");
    // A null component returns the source language at once.
    EXPECT_EQ(translator_->TranslateComponent(hlEnglish, nullptr), hlEnglish);
    // The German table is empty, so nothing changes, and the source is returned. The ...Into call
    // leaves the target at French afterwards.
    EXPECT_EQ(translator_->TranslateComponentInto(hlEnglish, hlGerman, &page), hlEnglish);
    EXPECT_EQ(page.Caption(), "Cancel");
    EXPECT_EQ(translator_->TranslateIntoLanguage(), hlFrench);
    translator_->SetTranslateIntoLanguage(hlUser);
    // hlUser isn't resolved here; it is returned as given.
    EXPECT_EQ(translator_->TranslateComponent(hlEnglish, &page), hlUser) << "hlUser is given as it stands";
}

TEST_F(TranslatorTest, ControlsAreHiddenWhileTranslatedAndKeepTheirVisibility)
{
    TTestPage page(nullptr);
    auto* shown = new TTestCaptionControl(&page);
    auto* hidden = new TTestCaptionControl(&page);
    shown->SetCaption("Cancel");
    hidden->SetCaption("Welcome");
    hidden->SetVisible(false);
    // Each visible control is hidden while its caption is set and shown again afterwards. The
    // control that was already hidden stays hidden.
    translator_->TranslateComponent(hlEnglish, &page);
    EXPECT_EQ(shown->Caption(), "Annuler");
    EXPECT_FALSE(shown->VisibleWhileChanged);
    EXPECT_TRUE(shown->Visible());
    EXPECT_EQ(hidden->Caption(), "Bienvenue");
    EXPECT_FALSE(hidden->Visible());
    // French entry 6 now holds the refused caption, so setting it raises in the middle of the
    // walk.
    SetLines(French()->Strings(), {"6;Refused"});
    shown->SetCaption("Cancel");
    EXPECT_THROW(translator_->TranslateComponent(hlEnglish, shown), Exception);
    EXPECT_TRUE(shown->Visible()) << "shown again when the translation raises";
}

TEST_F(TranslatorTest, NumberedCaptionsGoByTheirNumberAlone)
{
    TTestPage page(nullptr);
    // Each label is owned by the page, so one walk of the page reaches all the cases.
    const auto Label = [&](int32_t GLID) {
        auto* label = new TTranslateLabel(&page);
        label->SetGLID(GLID);
        return static_cast<TControl*>(label);
    };
    auto* button = new TTranslateBitBtn(&page);
    button->SetGLID(6);
    struct Case {
        TControl* Control;
        const char* Caption;
        const char* Translated;
        const char* HintAfter; // of the hint "Cancel"
    };
    // A positive number takes the caption from the target table by number alone and leaves the
    // hint. 0 translates caption and hint by their text. -1 leaves both alone.
    const Case Cases[] = {
        {Label(10), "Not in the table", "Bienvenue", "Cancel"}, // by number; other texts left alone
        {button, "Cancel", "Annuler", "Cancel"},
        {Label(0), "Cancel", "Annuler", "Annuler"}, // translated like any label
        {Label(-1), "Cancel", "Cancel", "Cancel"},  // keeps its texts
    };
    for (const Case& C : Cases) {
        C.Control->SetCaption(C.Caption);
        C.Control->SetHint("Cancel");
    }
    translator_->TranslateComponent(hlEnglish, &page);
    for (const Case& C : Cases) {
        EXPECT_EQ(C.Control->Caption(), C.Translated);
        EXPECT_EQ(C.Control->Hint(), C.HintAfter) << C.Caption;
    }
}

TEST_F(TranslatorTest, LabelsKeepTheirAutoSize)
{
    TTestPage page(nullptr);
    auto* sized = new TLabel(&page);
    auto* fixed = new TLabel(&page);
    fixed->SetAutoSize(false);
    sized->SetCaption("Cancel");
    // Translation changes the caption, but each label keeps its AutoSize setting as it was.
    translator_->TranslateComponent(hlEnglish, &page);
    EXPECT_EQ(sized->Caption(), "Annuler");
    EXPECT_TRUE(sized->AutoSize());
    EXPECT_FALSE(fixed->AutoSize());
}

TEST_F(TranslatorTest, IntoRestoresTheLanguageWhenTheWalkRaises)
{
    SetLines(French()->Strings(), {"6;Refused"});
    TTestPage page(nullptr);
    page.SetCaption("Cancel");
    translator_->SetTranslateIntoLanguage(hlGerman);
    // The temporary French target raises, and German is still put back.
    EXPECT_THROW(translator_->TranslateComponentInto(hlEnglish, hlFrench, &page), Exception);
    EXPECT_EQ(translator_->TranslateIntoLanguage(), hlGerman);
}

TEST(TranslatorForm, TablesComeFromTheFormFile)
{
    TTemporaryMachine machine;
    // The classes are registered so ReadFormText can create the objects named in the text.
    RegisterClasses({&TTranslator::StaticClass(), &TTestPage::StaticClass()});
    TTestPage form(nullptr);
    // lgEnglish and lgFrench address each language's sub-properties by name. Reading a translator
    // from a form makes it the main translator, which the free TranslateComponent call below then
    // uses.
    ReadFormText(&form, R"(object Form1: TTestPage
  Caption = 'Cancel'
  object MainTranslator: TTranslator
    lgEnglish.Strings.Strings = (
      '* buttons'
      '6;Cancel'
      '10;Welcome')
    lgFrench.FontOverride = True
    lgFrench.Font.Name = 'Courier New'
    lgFrench.Strings.Strings = (
      '6;Annuler'
      '10;Bienvenue')
    TranslateIntoLanguage = hlFrench
  end
  object Page: TTestPage
    Caption = 'Welcome'
    Items.Strings = (
      'Cancel'
      'Other')
  end
end
)");
    auto* translator = dynamic_cast<TTranslator*>(form.FindComponent("MainTranslator"));
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(MainTranslator(), translator);
    EXPECT_TRUE(translator->LanguageByIdent(hlFrench)->FontOverride());
    EXPECT_EQ(translator->LanguageByIdent(hlFrench)->Font()->Name(), "Courier New");
    EXPECT_EQ(TranslateComponent(hlEnglish, &form), hlFrench);
    auto* page = dynamic_cast<TTestPage*>(form.FindComponent("Page"));
    EXPECT_EQ(form.Caption(), "Annuler");
    EXPECT_EQ(page->Caption(), "Bienvenue");
    EXPECT_EQ(LinesOf(*page->Items()), (std::vector<std::string>{"Annuler", "Other"}));

    TTestPage broken(nullptr);
    // A lone '#' makes the English table fail to parse. The read raises, and the form is left with
    // no components.
    EXPECT_THROW(ReadFormText(&broken,
                              "object F: TTestPage\n  object T: TTranslator\n"
                              "    lgEnglish.Strings.Strings = ('#')\n  end\nend\n"),
                 Exception);
    EXPECT_EQ(broken.ComponentCount(), 0);
}

TEST_F(TranslatorTest, FontsFollowTheLanguage)
{
    struct Case {
        THrvcLanguage language;
        uint8_t charset;
        std::string name;
        int32_t size;
    };
    const std::vector<Case> cases{
        {hlChineseSimplified, 134, "\xB7\x73\xB2\xD3\xA9\xFA\xC5", 9},
        {hlCzech, 238, "Arial", 8},
        {hlGerman, 0, "MS Sans Serif", 8},
        {hlGreek, 0, "SGreek", 8},
        {hlJapanese, 128, "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", 9},
        {hlKorean, 129, "\xB9\xD9\xC5\xC1", 9},
        {hlRussian, 204, "Arial", 8},
        {hlVietnamese, 163, "Arial", 8},
        {hlSpanish, 0, "Arial", 8},
    };
    for (const Case& c : cases) {
        // One entry is enough to make the table non-empty. An empty table would take the English
        // font instead.
        SetLines(translator_->LanguageByIdent(c.language)->Strings(), {"1;x"});
        translator_->SetTranslateIntoLanguage(c.language);
        TTestCaptionControl small(nullptr);
        small.Font()->SetSize(6);
        // The language sets charset, name and size. A size of 6 is raised to the language's size
        // of 8 or 9, while 14 is kept, so the size acts as a lower bound.
        translator_->SetControlFont(&small, false);
        EXPECT_EQ(small.Font()->Charset(), c.charset) << c.language;
        EXPECT_EQ(small.Font()->Name(), c.name) << c.language;
        EXPECT_EQ(small.Font()->Size(), c.size) << c.language;
        TTestCaptionControl large(nullptr);
        large.Font()->SetSize(14);
        translator_->SetControlFont(&large, false);
        EXPECT_EQ(large.Font()->Size(), 14) << "a larger size is kept";
    }
}

TEST_F(TranslatorTest, FontsReachEveryControlInsideAWindowedOne)
{
    SetLines(translator_->LanguageByIdent(hlRussian)->Strings(), {"1;x"});
    TTestPanel panel(nullptr);
    auto* inner = new TTestPanel(&panel);
    inner->SetParent(&panel);
    auto* label = new TTestCaptionControl(&panel);
    // The label sits two parents down and does not follow its parent's font, yet it still gets the
    // Russian charset of 204.
    label->SetParent(inner);
    label->SetParentFont(false);
    translator_->SetControlFontInto(hlRussian, &panel);
    EXPECT_EQ(panel.Font()->Charset(), 204);
    EXPECT_EQ(label->Font()->Charset(), 204);
    // The ...Into call leaves the target at French, and a null control is accepted.
    EXPECT_EQ(translator_->TranslateIntoLanguage(), hlFrench);
    translator_->SetControlFont(nullptr, false);
}

TEST_F(TranslatorTest, FontOfAnEmptyTableIsEnglishsAndHebrewHasNone)
{
    TTestCaptionControl control(nullptr);
    TFont* font = control.Font();
    translator_->SetTranslateIntoLanguage(hlHebrew);
    // An empty Hebrew table falls back to the English font, with charset 0.
    translator_->SetControlFont(&control, false);
    EXPECT_EQ(font->Name(), "Arial");
    EXPECT_EQ(font->Charset(), 0);
    // Once the table has an entry, Hebrew needs its own font settings and raises "Unrecognized
    // language".
    SetLines(translator_->LanguageByIdent(hlHebrew)->Strings(), {"6;x"});
    try {
        translator_->SetControlFont(&control, false);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Unrecognized language");
    }
    translator_->SetTranslateIntoLanguage(hlGerman);
    EXPECT_THROW(translator_->SetControlFontInto(hlHebrew, &control), Exception);
    EXPECT_EQ(translator_->TranslateIntoLanguage(), hlGerman) << "put back when it raises";
    French()->SetFontOverride(true);
    French()->Font()->SetName("Courier New");
    French()->Font()->SetSize(20);
    // With FontOverride set, the language's own font name and size are applied.
    TranslateControlInto(hlFrench, &control);
    EXPECT_EQ(font->Name(), "Courier New");
    EXPECT_EQ(font->Size(), 20);
}

// A concrete IException type, so the tests can build one and read its translated message.
class IETest : public IException {
public:
    using IException::IException;
};

TEST_F(TranslatorTest, ExceptionsCarryTranslatedMessages)
{
    SetLines(English()->Strings(), {"1;Cannot open %s", "2;Disk %d of %d", "3;Plain text"});
    SetLines(French()->Strings(), {"1;Impossible d'ouvrir %s", "2;Disque %s", "3;Texte simple"});
    // The message is matched in English ignoring case and replaced by the French entry with the
    // same number; unknown text stays.
    EXPECT_EQ(IETest("plain TEXT").Message(), "Texte simple");
    EXPECT_EQ(IETest("Unknown").Message(), "Unknown");
    EXPECT_EQ(CreateFmt<IETest>("Cannot open %s", {"a.txt"}).Message(), "Impossible d'ouvrir a.txt");
    // French 2 holds one %s, which doesn't fit two integers, so the English template is formatted
    // instead.
    EXPECT_EQ(CreateFmt<IETest>("Disk %d of %d", {2, 3}).Message(), "Disk 2 of 3")
        << "a translation whose placeholders don't fit falls back to English";
    EXPECT_EQ(CreateFmt<IETest>("Disk %d of %d", {"x"}).Message(), "Disque x");
    // No translation exists, and the English template's %d doesn't accept a string, so formatting
    // raises EConvertError.
    EXPECT_THROW(CreateFmt<IETest>("Unknown %d", {"x"}), EConvertError);
    const IETest raised = CreateFmt<IETest>("Cannot open %s", {"b"});
    EXPECT_NE(dynamic_cast<const ECustomHarvicorAbnormal*>(&raised), nullptr);
}

} // namespace

// The notification hears every write of the target language, the temporary
// ones of a ...Into call and their restoring too.
TEST_F(TranslatorTest, EveryWriteOfTheTargetLanguageIsNotified)
{
    std::vector<THrvcLanguage> Heard;
    translator_->OnTranslateIntoLanguageChange = [&](TObject* Sender) {
        Heard.push_back(static_cast<TTranslator*>(Sender)->TranslateIntoLanguage());
    };
    TTestPage page(nullptr);
    translator_->SetTranslateIntoLanguage(hlGerman);
    translator_->TranslateComponentInto(hlEnglish, hlFrench, &page);
    // German is set first; French is set for the ...Into call and then German is restored, giving
    // three notifications in that order.
    EXPECT_EQ(Heard, (std::vector<THrvcLanguage>{hlGerman, hlFrench, hlGerman}));
}

namespace {

// A wizard form with a caption and a control of its own.
struct TWizardForm {
    TWizardForm()
    {
        Form->SetCaption("Welcome");
        Button = new TTestCaptionControl(Form.get());
        // Button is owned by the form and also parented to it, so both the component walk and the
        // font walk reach it. The form frees it.
        Button->SetParent(Form.get());
        Button->SetCaption("Cancel");
    }
    std::unique_ptr<TBaseHarvicorForm> Form = std::make_unique<TBaseHarvicorForm>(nullptr);
    TTestCaptionControl* Button;
};

const std::string kRussianCancel = "\xCE\xF2\xEC\xE5\xED\xE0";

// A form is in LibraryForms from construction until it is destroyed.
bool IsLibraryForm(const TBaseHarvicorForm* Form)
{
    const auto& forms = LibraryForms();
    return std::find(forms.begin(), forms.end(), Form) != forms.end();
}

TEST_F(TranslatorTest, WizardFormsTranslateThroughTheMainTranslatorOrIntoTheirOwnLanguage)
{
    SetLines(translator_->LanguageByIdent(hlRussian)->Strings(), {"6;" + kRussianCancel});
    TWizardForm wizard;
    TBaseHarvicorForm* form = wizard.Form.get();
    EXPECT_EQ(form->Font()->Charset(), 0);
    EXPECT_TRUE(IsLibraryForm(form));
    // By default the form follows the main translator and translates both fonts and texts.
    EXPECT_TRUE(form->AutoSetFont() && form->AutoTranslate() && !form->OverrideMainTranslator());
    EXPECT_EQ(form->CurrentLanguage(), hlEnglish);
    EXPECT_EQ(form->TranslateIntoLanguage(), hlUser);

    // With no override, TranslateForm uses the main translator's French target, and the form's
    // current language becomes French.
    form->TranslateForm();
    EXPECT_EQ(form->Caption(), "Bienvenue");
    EXPECT_EQ(wizard.Button->Caption(), "Annuler");
    EXPECT_EQ(form->CurrentLanguage(), hlFrench);
    // The texts are now read as French, so "Annuler" is found in the French table and stays the
    // same.
    form->Retranslate();
    EXPECT_EQ(wizard.Button->Caption(), "Annuler") << "the texts are read as French now";

    form->SetOverrideMainTranslator(true);
    form->SetTranslateIntoLanguage(hlRussian);
    // With the override, the form translates into its own language. The caption has no Russian
    // entry 10 and keeps its French text.
    form->TranslateForm();
    EXPECT_EQ(wizard.Button->Caption(), kRussianCancel);
    EXPECT_EQ(form->Caption(), "Bienvenue") << "no Russian entry";
    EXPECT_EQ(form->Font()->Charset(), 204);
    EXPECT_EQ(form->CurrentLanguage(), hlRussian);
    EXPECT_EQ(translator_->TranslateIntoLanguage(), hlFrench) << "the main translator keeps its language";

    form->SetTranslateIntoLanguage(hlGerman);
    form->TranslateForm();
    // An empty German table changes nothing, and the current language stays Russian.
    EXPECT_EQ(wizard.Button->Caption(), kRussianCancel) << "an empty table changes no text";
    EXPECT_EQ(form->CurrentLanguage(), hlRussian);

    wizard.Form.reset();
    EXPECT_FALSE(IsLibraryForm(form));
}

TEST_F(TranslatorTest, WizardFormsLeaveFontsOrTextsAloneWhenAsked)
{
    SetLines(translator_->LanguageByIdent(hlRussian)->Strings(), {"6;" + kRussianCancel});
    const struct {
        bool AutoSetFont, AutoTranslate;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    // Each flag works on its own: the font follows AutoSetFont, while the texts and the current
    // language follow AutoTranslate.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.AutoSetFont) + std::to_string(c.AutoTranslate));
        TWizardForm wizard;
        TBaseHarvicorForm* form = wizard.Form.get();
        form->SetAutoSetFont(c.AutoSetFont);
        form->SetAutoTranslate(c.AutoTranslate);
        form->SetOverrideMainTranslator(true);
        form->SetTranslateIntoLanguage(hlRussian);
        form->TranslateForm();
        EXPECT_EQ(form->Font()->Charset(), c.AutoSetFont ? 204 : 0);
        EXPECT_EQ(wizard.Button->Caption(), c.AutoTranslate ? kRussianCancel : "Cancel");
        EXPECT_EQ(form->CurrentLanguage(), c.AutoTranslate ? hlRussian : hlEnglish);
    }
}

} // namespace
