/*
 * Maps a language value to font settings through two switches. LanguageCharset gives the
 * character-set byte and LanguageFace gives a face name with its smallest size. The two cover
 * different sets of languages: Hebrew has a character set but no face, so LanguageFace raises for
 * it. Any value that is not listed, hlUser included, raises "Unrecognized language" through
 * Unrecognized, which never returns, so neither switch falls off its end.
 */
#include "installer/engine/LanguageFonts.h"

#include "installer/engine/cmp_TTranslator.h"

namespace {

[[noreturn]] void Unrecognized()
{
    throw Exception("Unrecognized language");
}

} // namespace

uint8_t LanguageCharset(uint8_t Language)
{
    switch (Language) {
    case hlChineseSimplified: return 134;
    case hlCzech:
    case hlPolish:
    case hlPortugese: return 238;
    case hlHebrew: return 177;
    case hlJapanese: return 128;
    case hlKorean: return 129;
    case hlRussian: return 204;
    case hlVietnamese: return 163;
    case hlDanish:
    case hlEnglish:
    case hlFrench:
    case hlGerman:
    case hlGreek:
    case hlItalian:
    case hlSpanish: return 0;
    default: Unrecognized();
    }
}

TLanguageFace LanguageFace(uint8_t Language)
{
    switch (Language) {
    // The names of these three faces are kept as byte strings in the language's own encoding, and
    // their smallest size is 9 rather than 8.
    case hlChineseSimplified: return {"\xB7\x73\xB2\xD3\xA9\xFA\xC5", 9};
    case hlJapanese: return {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", 9};
    case hlKorean: return {"\xB9\xD9\xC5\xC1", 9};
    case hlGerman: return {"MS Sans Serif", 8};
    case hlGreek: return {"SGreek", 8};
    case hlCzech:
    case hlPolish:
    case hlPortugese:
    case hlRussian:
    case hlVietnamese:
    case hlDanish:
    case hlEnglish:
    case hlFrench:
    case hlItalian:
    case hlSpanish: return {"Arial", 8};
    default: Unrecognized();
    }
}
