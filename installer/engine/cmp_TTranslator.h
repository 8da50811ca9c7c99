// The translator: one table of numbered texts per language (stored with the
// form that holds the translator), through which every text the installer
// library shows passes. A text is found in the source language's table, by
// its text or its number, and the entry of the same number is taken from the
// current language's table. Lookups never fail: whatever is missing leaves
// the text as it was.
//
// The first translator made while there is none is the main translator, which
// the free routines and IException use.
#pragma once

#include "installer/engine/TranslationTable.h"
#include "installer/engine/exceptions_Harvicor.h"
#include "platform/classes/core/Component.h"
#include "platform/classes/graphics/Font.h"
#include "platform/rtl/Format.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>

enum THrvcLanguage : uint8_t {
    hlChineseSimplified,
    hlCzech,
    hlDanish,
    hlEnglish,
    hlFrench,
    hlGerman,
    hlGreek,
    hlHebrew,
    hlItalian,
    hlJapanese,
    hlKorean,
    hlPolish,
    hlPortugese,
    hlRussian,
    hlSpanish,
    hlUser, // no table: the language of the user's Windows settings
    hlVietnamese
};
const TEnumType& HrvcLanguageType();

class TControl;
class TLanguage;
class TTranslator;

// The raw lines of one language's table. Every change, bulk ones once, makes
// the language parse its entries again.
class TLangFormatStrings : public TStringList {
public:
    explicit TLangFormatStrings(TLanguage& Language) : language_(Language) {}
    std::string ClassName() const override { return "TLangFormatStrings"; }
    TLanguage& Language() const { return language_; }

protected:
    void Changed() override;

private:
    TLanguage& language_;
};

class TLanguage : public TPersistent {
public:
    TLanguage(TTranslator* Translator, THrvcLanguage Ident, std::string TextFileName, std::string BitmapName);
    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TLanguage"; }
    // Copies another language's font, font override and table.
    void Assign(TPersistent* Source) override;

    TTranslator* Translator() const { return translator_; }
    THrvcLanguage LanguageIdent() const { return ident_; }
    // Carried as data: nothing reads these files or bitmaps.
    const std::string& TextFileName() const { return textFileName_; }
    const std::string& BitmapName() const { return bitmapName_; }

    TFont* Font() const { return font_.get(); }
    bool FontOverride() const { return fontOverride_; }
    void SetFontOverride(bool Value) { fontOverride_ = Value; }
    TLangFormatStrings* Strings() const { return strings_.get(); }

    // Parses Strings again; a malformed table raises and leaves no entries.
    void Rebuild();

    int32_t StringCount() const { return static_cast<int32_t>(entries_.Strings.size()); }
    TLanguageString* LanguageStrings(int32_t Index) const;
    int32_t MemoCount() const { return static_cast<int32_t>(entries_.Memos.size()); }
    TLanguageMemo* Memos(int32_t Index) const;

    // The first entry in table order, or null.
    TLanguageString* StringByGLID(int32_t GLID) const;
    TLanguageMemo* MemoByGLID(int32_t GLID) const;
    // Equal apart from case (AnsiCompareText).
    TLanguageString* StringByText(const std::string& Text) const;
    // The memo whose lines are exactly the lines of Text.
    TLanguageMemo* MemoByText(const std::string& Text) const;

private:
    TTranslator* translator_;
    THrvcLanguage ident_;
    std::string textFileName_;
    std::string bitmapName_;
    std::unique_ptr<TFont> font_;
    bool fontOverride_ = false;
    std::unique_ptr<TLangFormatStrings> strings_;
    TLanguageEntries entries_;
};

class TTranslator : public TComponent {
public:
    static constexpr int32_t LanguageCount = 16;

    explicit TTranslator(TComponent* AOwner);
    ~TTranslator() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The sixteen languages in their list order, Vietnamese last.
    TLanguage* Languages(int32_t Index) const;
    // Copies Value into the language at Index (the lg... properties).
    void SetLanguages(int32_t Index, TLanguage* Value);

    THrvcLanguage TranslateIntoLanguage() const { return translateInto_; }
    // Runs OnTranslateIntoLanguageChange after the write.
    void SetTranslateIntoLanguage(THrvcLanguage Value);
    // Told after every write of TranslateIntoLanguage, also the temporary
    // ones of the ...Into calls.
    TNotifyEvent OnTranslateIntoLanguageChange;

    // In every Ident or Source, hlUser stands for the user's language.
    TLanguage* LanguageByIdent(THrvcLanguage Ident) const;
    // From the machine's user language; English for a language without table.
    TLanguage* UserLanguage() const;
    TLanguage* CurrentLanguage() const;

    std::string TranslateString(THrvcLanguage Source, const std::string& Text) const;
    // By number in the current language; no source lookup.
    std::string TranslateGLID(int32_t GLID, const std::string& Text) const;
    // Result becomes a copy of Lines, or of the matching memo's lines.
    void TranslateMemo(THrvcLanguage Source, TStrings* Lines, TStrings* Result) const;

    // Translates Component and everything it owns (forms aside) from Source;
    // gives the language the component is in afterwards.
    THrvcLanguage TranslateComponent(THrvcLanguage Source, TComponent* Component);
    // The same into Into; the current language is put back afterwards, also
    // when the translation raises.
    THrvcLanguage TranslateComponentInto(THrvcLanguage Source, THrvcLanguage Into, TComponent* Component);

    // Gives Control and every control inside it the current language's font
    // settings (English's when the current table is empty and Forced is
    // false). "Unrecognized language" for a language without font settings.
    void SetControlFont(TControl* Control, bool Forced) const;
    // The same for Into; the current language is put back afterwards.
    void SetControlFontInto(THrvcLanguage Into, TControl* Control);

private:
    // Runs Call with TranslateIntoLanguage set to Into, and puts the language
    // back afterwards, also when Call raises.
    template <class Call>
    auto WithLanguage(THrvcLanguage Into, Call call);
    void TranslateTexts(THrvcLanguage Source, TComponent& Component) const;
    void TranslateStringLists(THrvcLanguage Source, TComponent& Component) const;

    std::array<std::unique_ptr<TLanguage>, LanguageCount> languages_;
    THrvcLanguage translateInto_ = hlUser;
};

// The main translator, or null.
TTranslator* MainTranslator();

// Through the main translator; unchanged results without one.
std::string TranslateText(const std::string& Text);
THrvcLanguage TranslateComponent(THrvcLanguage Source, TComponent* Component);
THrvcLanguage TranslateComponentInto(THrvcLanguage Source, THrvcLanguage Into, TComponent* Component);
void TranslateControl(TControl* Control);
void TranslateControlInto(THrvcLanguage Into, TControl* Control);

// The library's component exceptions: their messages are translated from
// English when they are made. The format form keeps the English format when a
// translation's placeholders don't fit the arguments.
class IException : public ECustomHarvicorAbnormal {
public:
    explicit IException(const std::string& Msg);
    IException(const std::string& Fmt, std::initializer_list<TVarRec> Args);
};

// CreateFmt for the translated family: the format is translated, then filled.
template <class E>
requires std::derived_from<E, IException> E CreateFmt(const std::string& format, std::initializer_list<TVarRec> args)
{
    return E(format, args);
}
