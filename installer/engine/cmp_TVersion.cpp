/*
 * Reads a file's version resource and decides whether an installed file should be replaced.
 * TVersionResource loads the fixed version block and one string table, chosen by Language and
 * CharacterSet, into its TVersionInfo each time the file name, language or character set is set.
 * CompareVersions orders dotted version texts part by part. IsFileNewer and IsFileNewerByName turn
 * an overwrite mode into a TFileComparison by comparing versions, last write times or both.
 * Version lookups for these comparisons go through the one shared resource from
 * GlobalVersionResource, and each lookup changes its file name.
 */
#include "installer/engine/cmp_TVersion.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/kernel/VersionInfo.h"

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Indexed by TVersionLanguage: entry N is the id for the Nth name of VersionLanguageType, with 45
// entries for 45 names, so the two lists must change together.
constexpr std::array<WORD, 45> kLanguageIds = {1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036,
                                               1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048,
                                               1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 2052, 2055, 2057,
                                               2058, 2060, 2064, 2067, 2068, 2070, 2074, 3084, 4108};

// Indexed by TCharacterSet in the same way, one entry for each of the twelve names of
// CharacterSetType.
constexpr std::array<WORD, 12> kCodePages = {0, 932, 949, 950, 1200, 1250, 1251, 1252, 1253, 1254, 1255, 1256};

// The full path of the running program (module handle 0). It is the default FileName and the test
// for whether FileName is streamed.
std::string OwnFileName()
{
    char Name[MAX_PATH + 1] = {};
    GetModuleFileNameA(0, Name, sizeof Name);
    return Name;
}

std::string FileOSText(DWORD OS)
{
    static const std::vector<std::pair<DWORD, const char*>> Texts = {
        {0x1, "Windows 3.0 or later"},
        {0x2, "16 bit OS/2 Presentation Manager"},
        {0x3, "32 bit OS/2 Presentation Manager"},
        {0x4, "32 bit Windows"},
        {0x10000, "MS-Dos"},
        {0x10001, "Windows 3.0 or later with MS-Dos"},
        {0x10004, "32 bit Windows with MS-Dos"},
        {0x20000, "16 bit OS/2"},
        {0x20002, "16 bit OS/2 with Presentation Manager"},
        {0x30000, "32 bit OS/2"},
        {0x30003, "32 bit OS/2 with Presentation Manager"},
        {0x40000, "Windows NT"},
        {0x40004, "Windows NT with 32 bit Windows"},
    };
    // Only an exact match of the whole code counts; any code not listed gives "Unknown".
    for (const auto& [Code, Text] : Texts)
        if (Code == OS)
            return Text;
    return "Unknown";
}

// Texts numbered from 1; "Unknown" outside them.
std::string NumberedText(DWORD Code, const std::vector<const char*>& Texts)
{
    // Code 0, codes beyond the list and null slots all give "Unknown". For example, type 6 hits
    // the null slot between "Virtual Device Driver" and "Static-Link Library".
    return Code >= 1 && Code <= Texts.size() && Texts[Code - 1] ? Texts[Code - 1] : "Unknown";
}

// These are the positions of "Device Driver" and "Font" in FileTypeText's list, the only two types
// whose subtypes get names.
constexpr DWORD kDriverType = 3;
constexpr DWORD kFontType = 4;

std::string FileTypeText(DWORD Type)
{
    return NumberedText(Type,
                        {"Application", "Dynamic-Link Library", "Device Driver", "Font", "Virtual Device Driver",
                         nullptr, "Static-Link Library"});
}

std::string FileSubTypeText(DWORD Type, DWORD SubType)
{
    if (Type == kDriverType)
        return NumberedText(SubType,
                            {"Printer", "Keyboard", "Language", "Display", "Mouse", "Network", "System", "Installable",
                             "Sound", "Communications"});
    if (Type == kFontType)
        return NumberedText(SubType, {"Raster", "Vector", "TrueType"});
    // Other types have no subtype, so the text is empty rather than "Unknown".
    return "";
}

std::string VersionText(DWORD MostSignificant, DWORD LeastSignificant)
{
    return IntToStr(MostSignificant >> 16) + "." + IntToStr(MostSignificant & 0xFFFF) + "." +
        IntToStr(LeastSignificant >> 16) + "." + IntToStr(LeastSignificant & 0xFFFF);
}

// The part of a dotted text at Index (from 0); empty past the last one.
std::string VersionPart(const std::string& Text, size_t Index)
{
    size_t Start = 0;
    // Each turn skips past the next dot. For "1.2.3", Index 1 starts at 2 and gives "2". Index 2
    // gives "3" because the npos length reaches to the end. Index 3 finds no dot and gives "".
    for (; Index > 0; --Index) {
        Start = Text.find('.', Start);
        if (Start == std::string::npos)
            return "";
        ++Start;
    }
    return Text.substr(Start, Text.find('.', Start) - Start);
}

TVersionOrder OrderOfParts(const std::string& A, const std::string& B)
{
    int32_t NumberA = 0;
    int32_t NumberB = 0;
    // Parts compare by value when both parse as numbers, so "10" is newer than "9". Otherwise
    // byte-wise text comparison decides, so "b" beats "10" since 'b' sorts after '1'.
    if (TryStrToInt(A, NumberA) && TryStrToInt(B, NumberB))
        return NumberA == NumberB ? voEqual : NumberA > NumberB ? voFirstNewer : voSecondNewer;
    const int Order = A.compare(B);
    return Order == 0 ? voEqual : Order > 0 ? voFirstNewer : voSecondNewer;
}

std::string FileVersionOf(const std::string& FileName)
{
    // Goes through the shared resource, which is left on this file with its VersionInfo replaced.
    // FileVersion comes from the fixed block and is empty for a file without one.
    TVersionResource& Resource = GlobalVersionResource();
    Resource.SetFileName(FileName);
    return Resource.VersionInfo()->FileVersion();
}

// A file's last write time, read from a handle opened for reading; nothing
// when it cannot be opened.
std::optional<TDateTime> OpenedFileDate(const std::string& FileName)
{
    // Any Exception while opening or reading gives no date instead of raising.
    try {
        TFileStream File(FileName, fmOpenRead | fmShareDenyNone);
        return FileDateToDateTime(FileGetDate(File.Handle()));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

TFileComparison ComparisonOf(TVersionOrder Order)
{
    // voFirstNewer means the source is newer and so maps to fcReplace; voSecondNewer maps to
    // fcExistingNewer.
    return Order == voEqual ? fcSame : Order == voFirstNewer ? fcReplace : fcExistingNewer;
}

// What is known of a source: read only when the mode asks for it.
struct TSourceFacts {
    // Both are called only by the branches that need them: owAlways and owNever read neither, and
    // owVersion reads only Version.
    std::function<std::string()> Version;
    std::function<std::optional<TDateTime>()> Date;
};

TFileComparison CompareDates(const TSourceFacts& Source, const std::string& Dest)
{
    const std::optional<TDateTime> SourceDate = Source.Date();
    // Without a source date the destination is never opened; a missing date on either side gives
    // fcUndecided.
    const std::optional<TDateTime> DestDate = SourceDate ? OpenedFileDate(Dest) : std::nullopt;
    if (!DestDate)
        return fcUndecided;
    // Only exact equality of the two TDateTime values gives fcSame; an older destination gives
    // fcReplace.
    return *SourceDate == *DestDate ? fcSame : *SourceDate > *DestDate ? fcReplace : fcExistingNewer;
}

TFileComparison Decide(const TSourceFacts& Source, const std::string& Dest, TOverwriteType Mode)
{
    switch (Mode) {
    case owAlways: return fcReplace;
    // A blank destination name or a missing file counts as replaceable, so owNever still installs
    // a file that is not there yet.
    case owNever: return !Trim(Dest).empty() && FileExists(Dest) ? fcExistingNewer : fcReplace;
    case owVersion:
    case owVersionDate: {
        // The source version is read before FileVersionOf(Dest), so the shared resource ends on
        // Dest. A source with no version gives "", which CompareVersions calls older than any
        // destination version, yielding fcExistingNewer; two empty versions are equal.
        const std::string SourceVersion = Source.Version();
        const TVersionOrder Order = TVersionResource::CompareVersions(SourceVersion, FileVersionOf(Dest));
        // owVersion decides on version order alone; owVersionDate falls back to the dates only
        // when the versions are equal.
        if (Order != voEqual || Mode == owVersion)
            return ComparisonOf(Order);
        return CompareDates(Source, Dest);
    }
    case owDate: return CompareDates(Source, Dest);
    }
    // Reached only for a mode outside the cases above.
    return fcUndecided;
}

} // namespace

const TEnumType& VersionLanguageType()
{
    // Names are in the same order as kLanguageIds; the streamed value is the index LanguageIdOf
    // looks up.
    static const TEnumType Type("TLanguage",
                                {"lnArabic",
                                 "lnBulgarian",
                                 "lnCatalan",
                                 "lnTraditionalChinese",
                                 "lnCzech",
                                 "lnDanish",
                                 "lnGerman",
                                 "lnGreek",
                                 "lnUSEnglish",
                                 "lnCastilianSpanish",
                                 "lnFinnish",
                                 "lnFrench",
                                 "lnHebrew",
                                 "lnHungarian",
                                 "lnIcelandic",
                                 "lnItalian",
                                 "lnJapanese",
                                 "lnKorean",
                                 "lnDutch",
                                 "lnNorwegianBokmal",
                                 "lnPolish",
                                 "lnBrazilianPortuguese",
                                 "lnRhaetoRomanic",
                                 "lnRomanian",
                                 "lnRussian",
                                 "lnCroatoSerbian",
                                 "lnSlovak",
                                 "lnAlbanian",
                                 "lnSwedish",
                                 "lnThai",
                                 "lnTurkish",
                                 "lnUrdu",
                                 "lnBahasa",
                                 "lnSimplifiedChinese",
                                 "lnSwissGerman",
                                 "lnUKEnglish",
                                 "lnMexicanSpanish",
                                 "lnBelgianFrench",
                                 "lnSwissItalian",
                                 "lnBelgianDutch",
                                 "lnNorwegianNynorsk",
                                 "lnPortuguese",
                                 "lnSerboCroatian",
                                 "lnCanadianFrench",
                                 "lnSwissFrench"});
    return Type;
}

const TEnumType& CharacterSetType()
{
    static const TEnumType Type("TCharacterSet",
                                {"csASCII", "csJapan", "csKorea", "csTaiwan", "csUnicode", "csLatin2", "csCyrillic",
                                 "csMultilingual", "csGreek", "csTurkish", "csHebrew", "csArabic"});
    return Type;
}

WORD LanguageIdOf(TVersionLanguage Language)
{
    // An index past the table raises with an empty message. The setters call this before storing,
    // so a bad value leaves the old one in place.
    if (Language >= kLanguageIds.size())
        throw Exception("");
    return kLanguageIds[Language];
}

WORD CodePageOf(TCharacterSet CharacterSet)
{
    if (CharacterSet >= kCodePages.size())
        throw Exception("");
    return kCodePages[CharacterSet];
}

const TMetaClass& TVersionInfo::StaticClass()
{
    // Every property is read-only (no setter), so TVersionInfo changes only through ReadResource.
    static const TMetaClass Class = TClassBuilder<TVersionInfo>("TVersionInfo", nullptr)
                                        .String("Comment", &TVersionInfo::Comment, nullptr)
                                        .String("CompanyName", &TVersionInfo::CompanyName, nullptr)
                                        .String("FileDescription", &TVersionInfo::FileDescription, nullptr)
                                        .String("FileVersion", &TVersionInfo::FileVersion, nullptr)
                                        .String("InternalName", &TVersionInfo::InternalName, nullptr)
                                        .String("LegalCopyright", &TVersionInfo::LegalCopyright, nullptr)
                                        .String("LegalTradeMarks", &TVersionInfo::LegalTradeMarks, nullptr)
                                        .String("OriginalFileName", &TVersionInfo::OriginalFileName, nullptr)
                                        .String("PrivateBuild", &TVersionInfo::PrivateBuild, nullptr)
                                        .String("ProductName", &TVersionInfo::ProductName, nullptr)
                                        .String("ProductVersion", &TVersionInfo::ProductVersion, nullptr)
                                        .String("SpecialBuild", &TVersionInfo::SpecialBuild, nullptr)
                                        .String("FileOS", &TVersionInfo::FileOS, nullptr)
                                        .String("FileType", &TVersionInfo::FileType, nullptr)
                                        .String("FileSubType", &TVersionInfo::FileSubType, nullptr)
                                        .Build();
    return Class;
}

TVersionResource::TVersionResource(TComponent* AOwner)
    : TComponent(AOwner), fileName_(OwnFileName()), info_(std::make_unique<TVersionInfo>())
{
    // FileName starts as the running program and is read at once, so a new component already holds
    // that program's version data.
    ReadResource();
}

const TMetaClass& TVersionResource::StaticClass()
{
    // FileName is streamed only when it differs from the running program; Language and
    // CharacterSet declare US English and multilingual as their streaming defaults.
    static const TMetaClass Class = TClassBuilder<TVersionResource>("TVersionResource", &TComponent::StaticClass())
                                        .String("FileName", &TVersionResource::FileName, &TVersionResource::SetFileName)
                                        .Stored(&TVersionResource::IsFileNameStored)
                                        .Enum("Language", VersionLanguageType(), &TVersionResource::Language,
                                              &TVersionResource::SetLanguage)
                                        .Default(lnUSEnglish)
                                        .Enum("CharacterSet", CharacterSetType(), &TVersionResource::CharacterSet,
                                              &TVersionResource::SetCharacterSet)
                                        .Default(csMultilingual)
                                        .Object("VersionInfo", &TVersionResource::VersionInfo)
                                        .Build();
    return Class;
}

void TVersionResource::SetFileName(const std::string& Value)
{
    fileName_ = Value;
    ReadResource();
}

void TVersionResource::SetLanguage(TVersionLanguage Value)
{
    // Raises for a value outside the table before language_ changes.
    LanguageIdOf(Value);
    language_ = Value;
    ReadResource();
}

void TVersionResource::SetCharacterSet(TCharacterSet Value)
{
    CodePageOf(Value);
    characterSet_ = Value;
    ReadResource();
}

bool TVersionResource::IsFileNameStored() const
{
    return fileName_ != OwnFileName();
}

void TVersionResource::ReadResource()
{
    TVersionInfo& Info = *info_;
    // Cleared first, so a file without version data, or without some string, leaves those fields
    // empty instead of keeping the previous file's values.
    Info = TVersionInfo();
    const DWORD Size = GetFileVersionInfoSizeA(fileName_, nullptr);
    // Size 0 means the file has no version resource or could not be read; all fields then stay
    // empty.
    if (Size == 0)
        return;
    std::vector<uint8_t> Block(Size);
    if (!GetFileVersionInfoA(fileName_, 0, Size, Block.data()))
        return;

    const void* Value = nullptr;
    UINT Length = 0;
    // The root path gives the VS_FIXEDFILEINFO block that fills both version texts and the OS,
    // type and subtype names.
    if (VerQueryValueA(Block.data(), "\\", &Value, &Length)) {
        const auto& Fixed = *static_cast<const VS_FIXEDFILEINFO*>(Value);
        Info.fileVersion_ = VersionText(Fixed.dwFileVersionMS, Fixed.dwFileVersionLS);
        Info.productVersion_ = VersionText(Fixed.dwProductVersionMS, Fixed.dwProductVersionLS);
        Info.fileOS_ = FileOSText(Fixed.dwFileOS);
        Info.fileType_ = FileTypeText(Fixed.dwFileType);
        Info.fileSubType_ = FileSubTypeText(Fixed.dwFileType, Fixed.dwFileSubtype);
    }

    // Maps string-table keys to members. ProductVersion is listed here too, so a string-table
    // entry replaces the text built from the fixed block. The key "Comments" fills comment_.
    static const std::vector<std::pair<const char*, std::string TVersionInfo::*>> Strings = {
        {"Comments", &TVersionInfo::comment_},
        {"CompanyName", &TVersionInfo::companyName_},
        {"FileDescription", &TVersionInfo::fileDescription_},
        {"InternalName", &TVersionInfo::internalName_},
        {"LegalCopyright", &TVersionInfo::legalCopyright_},
        {"LegalTradeMarks", &TVersionInfo::legalTradeMarks_},
        {"OriginalFileName", &TVersionInfo::originalFileName_},
        {"PrivateBuild", &TVersionInfo::privateBuild_},
        {"ProductName", &TVersionInfo::productName_},
        {"ProductVersion", &TVersionInfo::productVersion_},
        {"SpecialBuild", &TVersionInfo::specialBuild_},
    };
    // The path takes the language id and code page as four hex digits each. Only the table for the
    // chosen Language and CharacterSet is read, so strings stored under another pair are not
    // found.
    const std::string Table = "\\StringFileInfo\\" + IntToHex(LanguageIdOf(language_), 4) +
        IntToHex(CodePageOf(characterSet_), 4) + "\\";
    for (const auto& [Key, Field] : Strings) {
        if (!VerQueryValueA(Block.data(), Table + Key, &Value, &Length))
            continue;
        const char* Text = static_cast<const char*>(Value);
        // strnlen keeps the copy within Length even when the value has no terminator inside it.
        Info.*Field = std::string(Text, strnlen(Text, Length));
    }
}

TVersionOrder TVersionResource::CompareVersions(const std::string& A, const std::string& B)
{
    // Walks parts until one text runs out. "1.2" and "1.2.0" differ at index 2, where only the
    // second has a part, so the second is newer; "1.10" beats "1.9" by number. An empty part, as
    // in "1..2", also ends the walk at that point.
    for (size_t Index = 0;; ++Index) {
        const std::string PartA = VersionPart(A, Index);
        const std::string PartB = VersionPart(B, Index);
        if (PartA.empty() || PartB.empty())
            return PartA.empty() == PartB.empty() ? voEqual : PartA.empty() ? voSecondNewer : voFirstNewer;
        const TVersionOrder Order = OrderOfParts(PartA, PartB);
        if (Order != voEqual)
            return Order;
    }
}

TFileComparison TVersionResource::IsFileNewerByName(const std::string& Source, const std::string& Dest,
                                                    TOverwriteType Mode)
{
    // The facts are read from the source file itself, and only when the mode needs them.
    return Decide({[&] { return FileVersionOf(Source); }, [&] { return OpenedFileDate(Source); }}, Dest, Mode);
}

TFileComparison TVersionResource::IsFileNewer(const std::string& SourceVersion, const std::string& Dest,
                                              TOverwriteType Mode, TDateTime SourceDate)
{
    // Here the source always has a date, so date modes reach a decision whenever Dest can be
    // opened.
    return Decide({[&] { return SourceVersion; }, [&] { return std::optional<TDateTime>(SourceDate); }}, Dest, Mode);
}

TVersionResource& GlobalVersionResource()
{
    // Created on the first call with no owner and kept for the program's life. Because
    // FileVersionOf shares it, its FileName and VersionInfo belong to the last file looked up.
    static const std::unique_ptr<TVersionResource> Instance = std::make_unique<TVersionResource>(nullptr);
    return *Instance;
}
