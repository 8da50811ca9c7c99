/*
 * Holds one TLanguage per kLanguages row; each parses its string list into texts and memos keyed
 * by a text number (GLID). Translation takes two steps: look the text up in the source language to
 * find its GLID, then replace it with the current language's entry for that GLID; a miss at either
 * step keeps the text. TranslateComponent walks a component and its owned components this way,
 * hiding each one while it changes. The font helpers match control fonts to the language. The
 * first translator made becomes the main one, which the free functions and IException messages
 * use.
 */
#include "installer/engine/cmp_TTranslator.h"

#include "installer/engine/LanguageFonts.h"
#include "installer/engine/cmp_TTranslateControls.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/WinControl.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/PropertyAccess.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/SystemInfo.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace {

// Set by the first TTranslator constructed and cleared when that one is destroyed. While it is
// null, every free function leaves text and language as given.
TTranslator* mainTranslator = nullptr;

struct TLanguageRow {
    const char* Property;
    THrvcLanguage Ident;
    const char* TextFile;
    const char* Bitmap;
};

// Row order gives each language its index in Languages() and its published property.
constexpr std::array<TLanguageRow, TTranslator::LanguageCount> kLanguages{{
    {"lgChineseSimplified", hlChineseSimplified, "hrviChineseSimplified.txt", "BM_LANG_SIMPCHINESE"},
    {"lgCzech", hlCzech, "hrviCzech.txt", "BM_LANG_CZECH"},
    {"lgDanish", hlDanish, "hrviDanish.txt", "BM_LANG_DANISH"},
    {"lgEnglish", hlEnglish, "hrviEnglish.txt", "BM_LANG_ENGLISH"},
    {"lgFrench", hlFrench, "hrviFrench.txt", "BM_LANG_FRENCH"},
    {"lgGerman", hlGerman, "hrviGerman.txt", "BM_LANG_GERMAN"},
    {"lgGreek", hlGreek, "hrviGreek.txt", "BM_LANG_GREEK"},
    {"lgHebrew", hlHebrew, "hrviHebrew.txt", "BM_LANG_HEBREW"},
    {"lgItalian", hlItalian, "hrviItalian.txt", "BM_LANG_ITALIAN"},
    {"lgJapanese", hlJapanese, "hrviJapanese.txt", "BM_LANG_JAPANESE"},
    {"lgKorean", hlKorean, "hrviKorean.txt", "BM_LANG_KOREAN"},
    {"lgPolish", hlPolish, "hrviPolish.txt", "BM_LANG_POLISH"},
    {"lgPortugese", hlPortugese, "hrviPortugese.txt", "BM_LANG_PORTUGESE"},
    {"lgRussian", hlRussian, "hrviRussian.txt", "BM_LANG_RUSSIAN"},
    {"lgSpanish", hlSpanish, "hrviSpanish.txt", "BM_LANG_SPANISH"},
    {"lgVietnamese", hlVietnamese, "hrviVietnamese.txt", "BM_LANG_VIETNAMESE"},
}};

// The translator's language for a Windows primary language id.
THrvcLanguage LanguageOfPrimary(int32_t Primary)
{
    // Ids not listed fall back to English, and hlUser is never returned, so UserLanguage cannot
    // recurse through LanguageByIdent. Example: primary id 7 gives hlGerman.
    switch (Primary) {
    case 4: return hlChineseSimplified;
    case 5: return hlCzech;
    case 6: return hlDanish;
    case 7: return hlGerman;
    case 8: return hlGreek;
    case 10: return hlSpanish;
    case 12: return hlFrench;
    case 13: return hlHebrew;
    case 16: return hlItalian;
    case 17: return hlJapanese;
    case 18: return hlKorean;
    case 21: return hlPolish;
    case 22: return hlPortugese;
    case 25: return hlRussian;
    case 42: return hlVietnamese;
    default: return hlEnglish;
    }
}

// Hides a control (a form or an image aside) and stops a label sizing itself
// while its texts change; puts both back and realigns a windowed control
// afterwards, also when the translation raises.
class TTranslationScope {
public:
    // Auto size is switched off for any label. Hiding applies only to controls that are neither
    // forms nor images, and hidden_ records whether the destructor must show the control again.
    explicit TTranslationScope(TComponent& Component)
        : control_(dynamic_cast<TControl*>(&Component)), label_(dynamic_cast<TLabel*>(&Component))
    {
        if (label_) {
            labelAutoSize_ = label_->AutoSize();
            label_->SetAutoSize(false);
        }
        if (!control_ || dynamic_cast<TCustomForm*>(control_) || dynamic_cast<TImage*>(control_))
            return;
        wasVisible_ = control_->Visible();
        hidden_ = true;
        control_->SetVisible(false);
    }
    // Restores the saved auto size and visibility, then realigns a windowed control once its
    // children carry their new texts.
    ~TTranslationScope()
    {
        if (label_)
            label_->SetAutoSize(labelAutoSize_);
        if (hidden_)
            control_->SetVisible(wasVisible_);
        if (auto* windowed = dynamic_cast<TWinControl*>(control_))
            windowed->Realign();
    }
    // A copy would restore the same control twice.
    TTranslationScope(const TTranslationScope&) = delete;
    TTranslationScope& operator=(const TTranslationScope&) = delete;

private:
    TControl* control_;
    TLabel* label_;
    bool labelAutoSize_ = false;
    bool wasVisible_ = false;
    bool hidden_ = false;
};

// With FontOverride, the language's own font replaces everything. Otherwise the charset and face
// come from the language and the size is only ever raised. Example: size 8 with a minimum of 9
// becomes 9; size 12 stays 12.
void ApplyLanguageFont(const TLanguage& Language, TFont& Font)
{
    if (Language.FontOverride()) {
        Font.Assign(Language.Font());
        return;
    }
    Font.SetCharset(LanguageCharset(Language.LanguageIdent()));
    const TLanguageFace face = LanguageFace(Language.LanguageIdent());
    Font.SetName(face.Name);
    if (Font.Size() < face.MinimumSize)
        Font.SetSize(face.MinimumSize);
}

// Recurses through every child control, so a whole form tree gets the same font rules.
void ApplyLanguageFont(const TLanguage& Language, TControl& Control)
{
    ApplyLanguageFont(Language, *Control.Font());
    if (auto* windowed = dynamic_cast<TWinControl*>(&Control))
        for (int32_t i = 0; i < windowed->ControlCount(); ++i)
            ApplyLanguageFont(Language, *windowed->Controls(i));
}

// Returns the first entry the predicate accepts, or null. With duplicate GLIDs or texts, the
// earliest entry wins.
template <class Entry, class Match>
Entry* FirstOf(const std::vector<std::unique_ptr<Entry>>& Entries, Match match)
{
    const auto found = std::find_if(Entries.begin(), Entries.end(), [&](const auto& e) { return match(*e); });
    return found == Entries.end() ? nullptr : found->get();
}

// Raises EListError for a bad index instead of returning null.
template <class Entry>
Entry* EntryAt(const std::vector<std::unique_ptr<Entry>>& Entries, int32_t Index)
{
    if (Index < 0 || Index >= static_cast<int32_t>(Entries.size()))
        throw EListError::IndexOutOfBounds(Index);
    return Entries[static_cast<std::size_t>(Index)].get();
}

} // namespace

const TEnumType& HrvcLanguageType()
{
    static const TEnumType Type("THrvcLanguage",
                                {"hlChineseSimplified", "hlCzech", "hlDanish", "hlEnglish", "hlFrench", "hlGerman",
                                 "hlGreek", "hlHebrew", "hlItalian", "hlJapanese", "hlKorean", "hlPolish",
                                 "hlPortugese", "hlRussian", "hlSpanish", "hlUser", "hlVietnamese"});
    return Type;
}

// Skips the rebuild while an update is pending, so a batch of edits parses the table only once,
// when the update count returns to zero.
void TLangFormatStrings::Changed()
{
    TStringList::Changed();
    if (UpdateCount() != 0)
        return;
    // If Changed runs from a destructor during unwinding, a rethrown parse error escaping it would
    // call std::terminate.
    try {
        language_.Rebuild();
    } catch (const Exception&) {
        // While another error unwinds an update, that error is the one to report.
        if (std::uncaught_exceptions() == 0)
            throw;
    }
}

// The string list is given this language so that its changes can rebuild the parsed entries.
TLanguage::TLanguage(TTranslator* Translator, THrvcLanguage Ident, std::string TextFileName, std::string BitmapName)
    : translator_(Translator), ident_(Ident), textFileName_(std::move(TextFileName)),
      bitmapName_(std::move(BitmapName)), font_(std::make_unique<TFont>()),
      strings_(std::make_unique<TLangFormatStrings>(*this))
{
}

// LanguageIdent is published without a setter, so loading a stored language never changes which
// language an object is.
const TMetaClass& TLanguage::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TLanguage>("TLanguage", nullptr)
                                        .Object("Font", &TLanguage::Font)
                                        .Boolean("FontOverride", &TLanguage::FontOverride, &TLanguage::SetFontOverride)
                                        .Default(false)
                                        .Enum("LanguageIdent", HrvcLanguageType(), &TLanguage::LanguageIdent, nullptr)
                                        .Object("Strings", &TLanguage::Strings)
                                        .Build();
    return Class;
}

// Copies the font, the override flag and the strings, but keeps the ident. Example: assigning the
// German language into the French slot leaves hlFrench with German texts.
void TLanguage::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TLanguage*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    font_->Assign(other->Font());
    fontOverride_ = other->fontOverride_;
    strings_->Assign(other->Strings());
}

// Entries are emptied before parsing, so a table that fails to parse leaves no entries rather than
// the old ones.
void TLanguage::Rebuild()
{
    entries_ = {};
    entries_ = ParseLanguageTable(*strings_, this);
}

TLanguageString* TLanguage::LanguageStrings(int32_t Index) const
{
    return EntryAt(entries_.Strings, Index);
}
TLanguageMemo* TLanguage::Memos(int32_t Index) const
{
    return EntryAt(entries_.Memos, Index);
}

TLanguageString* TLanguage::StringByGLID(int32_t GLID) const
{
    return FirstOf(entries_.Strings, [&](const TLanguageString& e) { return e.GLID == GLID; });
}

TLanguageMemo* TLanguage::MemoByGLID(int32_t GLID) const
{
    return FirstOf(entries_.Memos, [&](const TLanguageMemo& e) { return e.GLID == GLID; });
}

// Text matches ignore case through AnsiCompareText, while MemoByText needs the whole memo text to
// match exactly.
TLanguageString* TLanguage::StringByText(const std::string& Text) const
{
    return FirstOf(entries_.Strings, [&](const TLanguageString& e) { return AnsiCompareText(e.Text, Text) == 0; });
}

TLanguageMemo* TLanguage::MemoByText(const std::string& Text) const
{
    return FirstOf(entries_.Memos, [&](const TLanguageMemo& e) { return e.Lines.Text() == Text; });
}

TTranslator::TTranslator(TComponent* AOwner) : TComponent(AOwner)
{
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        languages_[i] = std::make_unique<TLanguage>(this, kLanguages[i].Ident, kLanguages[i].TextFile,
                                                    kLanguages[i].Bitmap);
    if (!mainTranslator)
        mainTranslator = this;
}

TTranslator::~TTranslator()
{
    if (mainTranslator == this)
        mainTranslator = nullptr;
}

// Builds one published object property per kLanguages row, named by its Property column. Reading
// returns the slot; writing copies into it through SetLanguages. TranslateIntoLanguage defaults to
// hlUser.
const TMetaClass& TTranslator::StaticClass()
{
    static const TMetaClass Class = [] {
        TClassBuilder<TTranslator> builder("TTranslator", &TComponent::StaticClass());
        for (int32_t i = 0; i < LanguageCount; ++i)
            builder.Object(
                kLanguages[static_cast<std::size_t>(i)].Property, [i](const TTranslator& T) { return T.Languages(i); },
                [i](TTranslator& T, TLanguage* Value) { T.SetLanguages(i, Value); });
        builder
            .Enum("TranslateIntoLanguage", HrvcLanguageType(), &TTranslator::TranslateIntoLanguage,
                  &TTranslator::SetTranslateIntoLanguage)
            .Default(hlUser);
        return builder.Build();
    }();
    return Class;
}

TLanguage* TTranslator::Languages(int32_t Index) const
{
    if (Index < 0 || Index >= LanguageCount)
        throw EListError::IndexOutOfBounds(Index);
    return languages_[static_cast<std::size_t>(Index)].get();
}

// Copies into the existing object instead of replacing it, so TLanguage pointers handed out
// earlier still point to this slot.
void TTranslator::SetLanguages(int32_t Index, TLanguage* Value)
{
    Languages(Index)->Assign(Value);
}

// hlUser resolves to the user's language. Returns null when no slot has the ident, and callers
// check for that before use.
TLanguage* TTranslator::LanguageByIdent(THrvcLanguage Ident) const
{
    if (Ident == hlUser)
        return UserLanguage();
    for (const auto& language : languages_)
        if (language->LanguageIdent() == Ident)
            return language.get();
    return nullptr;
}

TLanguage* TTranslator::UserLanguage() const
{
    // The low ten bits of a Windows LANGID hold its primary language id.
    return LanguageByIdent(LanguageOfPrimary(GetUserDefaultLangID() & 0x3FF));
}

TLanguage* TTranslator::CurrentLanguage() const
{
    return LanguageByIdent(translateInto_);
}

// Finds Text in the source language to get its GLID, then takes that GLID's text in the current
// language; a miss at either step returns Text. Example: with English as source and French as
// current, Cancel found under GLID 12 returns French entry 12, or Cancel if French has no entry
// 12.
std::string TTranslator::TranslateString(THrvcLanguage Source, const std::string& Text) const
{
    const TLanguage* source = LanguageByIdent(Source);
    const TLanguageString* found = source ? source->StringByText(Text) : nullptr;
    return found ? TranslateGLID(found->GLID, Text) : Text;
}

std::string TTranslator::TranslateGLID(int32_t GLID, const std::string& Text) const
{
    const TLanguage* current = CurrentLanguage();
    const TLanguageString* found = current ? current->StringByGLID(GLID) : nullptr;
    return found ? found->Text : Text;
}

// Matches the memo by its whole text, then by GLID as TranslateString does. Result may be Lines
// itself, as TranslateStringLists passes it; an untranslated memo is then left alone rather than
// assigned to itself.
void TTranslator::TranslateMemo(THrvcLanguage Source, TStrings* Lines, TStrings* Result) const
{
    const TLanguage* source = LanguageByIdent(Source);
    const TLanguageMemo* memo = source ? source->MemoByText(Lines->Text()) : nullptr;
    const TLanguage* current = memo ? CurrentLanguage() : nullptr;
    TLanguageMemo* translated = current ? current->MemoByGLID(memo->GLID) : nullptr;
    if (translated)
        Result->Assign(&translated->Lines);
    else if (Result != Lines)
        Result->Assign(Lines);
}

// Returns the language the component now shows: the current one if it has strings loaded, else
// Source, since nothing changed. Owned forms are skipped. The scope keeps this control hidden
// until its owned components are done too.
THrvcLanguage TTranslator::TranslateComponent(THrvcLanguage Source, TComponent* Component)
{
    if (!Component)
        return Source;
    const TTranslationScope scope(*Component);
    // A caption with a text number is done with its own texts; a negative
    // number keeps the caption as it is.
    if (const int32_t glid = GLIDOf(*Component); glid != 0) {
        // GLIDOf is non-zero only for TTranslateLabel and TTranslateBitBtn, both controls, so this
        // cast matches the object.
        auto& control = static_cast<TControl&>(*Component);
        if (glid > 0)
            control.SetCaption(TranslateGLID(glid, control.Caption()));
    } else {
        TranslateTexts(Source, *Component);
        TranslateStringLists(Source, *Component);
    }
    for (int32_t i = 0; i < Component->ComponentCount(); ++i)
        if (!dynamic_cast<TCustomForm*>(Component->Components(i)))
            TranslateComponent(Source, Component->Components(i));
    const TLanguage* current = CurrentLanguage();
    return current && current->Strings()->Count() > 0 ? translateInto_ : Source;
}

// Covers every string property except Name. The trimmed value is written back, so a text without a
// translation still loses its outer spaces.
void TTranslator::TranslateTexts(THrvcLanguage Source, TComponent& Component) const
{
    for (const TPropInfo* info : GetPropList(Component)) {
        if (info->Kind != tkString || SameText(info->Name, "Name"))
            continue;
        const std::string value = Trim(info->GetStr(Component));
        if (!value.empty())
            info->SetStr(Component, TranslateString(Source, value));
    }
}

// A list named Lines is translated as one memo; a list named Items is translated line by line.
// Other string lists stay as they are.
void TTranslator::TranslateStringLists(THrvcLanguage Source, TComponent& Component) const
{
    ForEachObjectProp(Component, [&](const TPropInfo& Info, TPersistent& Value) {
        auto* strings = dynamic_cast<TStrings*>(&Value);
        if (!strings)
            return;
        if (SameText(Info.Name, "Lines")) {
            TranslateMemo(Source, strings, strings);
        } else if (SameText(Info.Name, "Items")) {
            for (int32_t i = 0; i < strings->Count(); ++i)
                strings->SetStrings(i, TranslateString(Source, strings->Strings(i)));
        }
    });
}

// Switches the current language for one call and switches back through the guard, also when the
// call throws. The change event fires on both switches.
template <class Call>
auto TTranslator::WithLanguage(THrvcLanguage Into, Call call)
{
    const THrvcLanguage previous = translateInto_;
    SetTranslateIntoLanguage(Into);
    ScopeGuard restore([this, previous] { SetTranslateIntoLanguage(previous); });
    return call();
}

// Fires the change event on every call, even when the value is unchanged.
void TTranslator::SetTranslateIntoLanguage(THrvcLanguage Value)
{
    translateInto_ = Value;
    if (OnTranslateIntoLanguageChange)
        OnTranslateIntoLanguageChange(this);
}

THrvcLanguage TTranslator::TranslateComponentInto(THrvcLanguage Source, THrvcLanguage Into, TComponent* Component)
{
    return WithLanguage(Into, [&] { return TranslateComponent(Source, Component); });
}

// A current language with no strings loaded leaves texts in English, so unless Forced is set the
// English font rules apply instead.
void TTranslator::SetControlFont(TControl* Control, bool Forced) const
{
    const TLanguage* language = Control ? CurrentLanguage() : nullptr;
    if (!language)
        return;
    if (language->Strings()->Count() == 0 && !Forced)
        language = LanguageByIdent(hlEnglish);
    ApplyLanguageFont(*language, *Control);
}

void TTranslator::SetControlFontInto(THrvcLanguage Into, TControl* Control)
{
    WithLanguage(Into, [&] {
        SetControlFont(Control, false);
        return true;
    });
}

TTranslator* MainTranslator()
{
    return mainTranslator;
}

std::string TranslateText(const std::string& Text)
{
    return mainTranslator ? mainTranslator->TranslateString(hlEnglish, Text) : Text;
}

THrvcLanguage TranslateComponent(THrvcLanguage Source, TComponent* Component)
{
    return mainTranslator ? mainTranslator->TranslateComponent(Source, Component) : Source;
}

THrvcLanguage TranslateComponentInto(THrvcLanguage Source, THrvcLanguage Into, TComponent* Component)
{
    return mainTranslator ? mainTranslator->TranslateComponentInto(Source, Into, Component) : Source;
}

// Only sets the control's font for the current language; texts are left alone.
void TranslateControl(TControl* Control)
{
    if (mainTranslator)
        mainTranslator->SetControlFont(Control, false);
}

void TranslateControlInto(THrvcLanguage Into, TControl* Control)
{
    if (mainTranslator)
        mainTranslator->SetControlFontInto(Into, Control);
}

namespace {

// The translated format filled, or the English one when the translation's
// placeholders don't fit the arguments.
std::string FormatTranslated(const std::string& Fmt, std::initializer_list<TVarRec> Args)
{
    // Format raises EConvertError when the placeholders don't fit the arguments. The English
    // format is then used, and a mismatch there propagates.
    try {
        return Format(TranslateText(Fmt), Args);
    } catch (const EConvertError&) {
        return Format(Fmt, Args);
    }
}

} // namespace

// The message is translated when the exception is made, into the language current at that moment.
IException::IException(const std::string& Msg) : ECustomHarvicorAbnormal(TranslateText(Msg))
{
}

IException::IException(const std::string& Fmt, std::initializer_list<TVarRec> Args)
    : ECustomHarvicorAbnormal(FormatTranslated(Fmt, Args))
{
}
