// The version resource of any file, and the comparisons that decide by
// version text and file date whether a file replaces an existing one.
#pragma once

#include "installer/engine/types_Harvicor.h"
#include "platform/classes/core/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

// The language part of the string-table key. (The translator's own language
// class is called TLanguage, so this enumeration carries a longer name.)
enum TVersionLanguage : uint8_t {
    lnArabic,
    lnBulgarian,
    lnCatalan,
    lnTraditionalChinese,
    lnCzech,
    lnDanish,
    lnGerman,
    lnGreek,
    lnUSEnglish,
    lnCastilianSpanish,
    lnFinnish,
    lnFrench,
    lnHebrew,
    lnHungarian,
    lnIcelandic,
    lnItalian,
    lnJapanese,
    lnKorean,
    lnDutch,
    lnNorwegianBokmal,
    lnPolish,
    lnBrazilianPortuguese,
    lnRhaetoRomanic,
    lnRomanian,
    lnRussian,
    lnCroatoSerbian,
    lnSlovak,
    lnAlbanian,
    lnSwedish,
    lnThai,
    lnTurkish,
    lnUrdu,
    lnBahasa,
    lnSimplifiedChinese,
    lnSwissGerman,
    lnUKEnglish,
    lnMexicanSpanish,
    lnBelgianFrench,
    lnSwissItalian,
    lnBelgianDutch,
    lnNorwegianNynorsk,
    lnPortuguese,
    lnSerboCroatian,
    lnCanadianFrench,
    lnSwissFrench
};

// The code-page part of the string-table key.
enum TCharacterSet : uint8_t {
    csASCII,
    csJapan,
    csKorea,
    csTaiwan,
    csUnicode,
    csLatin2,
    csCyrillic,
    csMultilingual,
    csGreek,
    csTurkish,
    csHebrew,
    csArabic
};

const TEnumType& VersionLanguageType();
const TEnumType& CharacterSetType();
// The Windows language identifier and the code page; an Exception with an
// empty message for a value outside the enumeration.
WORD LanguageIdOf(TVersionLanguage Language);
WORD CodePageOf(TCharacterSet CharacterSet);

// Which of two version texts is newer.
enum TVersionOrder : uint8_t { voEqual, voFirstNewer, voSecondNewer };

// Whether a source should replace an existing file. fcUndecided: a file could
// not be opened for the date comparison.
enum TFileComparison : uint8_t { fcUndecided, fcSame, fcReplace, fcExistingNewer };

// The strings of one file's version resource; empty when it has none. They
// are published read-only, so form files never store them.
class TVersionInfo : public TPersistent {
public:
    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TVersionInfo"; }

    const std::string& Comment() const { return comment_; }
    const std::string& CompanyName() const { return companyName_; }
    const std::string& FileDescription() const { return fileDescription_; }
    const std::string& FileVersion() const { return fileVersion_; }
    const std::string& InternalName() const { return internalName_; }
    const std::string& LegalCopyright() const { return legalCopyright_; }
    const std::string& LegalTradeMarks() const { return legalTradeMarks_; }
    const std::string& OriginalFileName() const { return originalFileName_; }
    const std::string& PrivateBuild() const { return privateBuild_; }
    const std::string& ProductName() const { return productName_; }
    const std::string& ProductVersion() const { return productVersion_; }
    const std::string& SpecialBuild() const { return specialBuild_; }
    const std::string& FileOS() const { return fileOS_; }
    const std::string& FileType() const { return fileType_; }
    const std::string& FileSubType() const { return fileSubType_; }

private:
    friend class TVersionResource;

    std::string comment_, companyName_, fileDescription_, fileVersion_, internalName_, legalCopyright_,
        legalTradeMarks_, originalFileName_, privateBuild_, productName_, productVersion_, specialBuild_, fileOS_,
        fileType_, fileSubType_;
};

class TVersionResource : public TComponent {
public:
    // Reads the program's own file, US English, code page 1252.
    explicit TVersionResource(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Each setter reads the resource again at once.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& Value);
    TVersionLanguage Language() const { return language_; }
    void SetLanguage(TVersionLanguage Value);
    TCharacterSet CharacterSet() const { return characterSet_; }
    void SetCharacterSet(TCharacterSet Value);
    TVersionInfo* VersionInfo() const { return info_.get(); }

    // Compares dotted version texts part by part: numbers by value, other
    // parts as text; a text with a part more is newer.
    static TVersionOrder CompareVersions(const std::string& A, const std::string& B);
    // Whether Source replaces Dest under Mode.
    static TFileComparison IsFileNewerByName(const std::string& Source, const std::string& Dest, TOverwriteType Mode);
    // The same for a source known by its version text and date (an archive entry).
    static TFileComparison IsFileNewer(const std::string& SourceVersion, const std::string& Dest, TOverwriteType Mode,
                                       TDateTime SourceDate);

private:
    void ReadResource();
    bool IsFileNameStored() const;

    std::string fileName_;
    TVersionLanguage language_ = lnUSEnglish;
    TCharacterSet characterSet_ = csMultilingual;
    std::unique_ptr<TVersionInfo> info_;
};

// The unit's shared instance, made on first use; the comparisons read every
// file's version through it (its FileName stays at the last file read).
TVersionResource& GlobalVersionResource();
