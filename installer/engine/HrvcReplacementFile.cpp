/*
 * Writes a file's new content to a temporary file in the target's folder; only Commit stamps its
 * date and moves it over the target, so the target is replaced whole or not at all. A replacement
 * destroyed without Commit deletes its temporary file. The temporary names follow a fixed pattern,
 * which lets a later run recognise and delete those a killed run left behind.
 */
#include "installer/engine/HrvcReplacementFile.h"

#include "installer/engine/HrvcErrors.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileOperations.h"

#include <cctype>

namespace {

// GetTempFileNameA names a file by three letters of this, a hexadecimal
// number of 1 to 4 digits and ".TMP".
constexpr char kTemporaryPrefix[] = "VLX";
constexpr size_t kMaxNumberDigits = 4;

} // namespace

TReplacementFile::TReplacementFile(const std::string& Target) : target_(Target)
{
    char Name[MAX_PATH] = {};
    // Unique number 0 makes the call choose the number and create the empty file, which the stream
    // then opens anew.
    if (GetTempFileNameA(ExtractFileDir(ExpandFileName(Target)).c_str(), kTemporaryPrefix, 0, Name) == 0)
        throw CannotCreateFile(Target);
    temporary_ = Name;
    try {
        stream_ = std::make_unique<TFileStream>(temporary_, fmCreate);
    } catch (const Exception&) {
        DeleteFile(temporary_);
        throw CannotCreateFile(Target);
    }
}

TReplacementFile::~TReplacementFile()
{
    // stream_ is still set only when Commit did not finish, including when setting the date
    // failed.
    if (stream_) {
        stream_.reset();
        DeleteFile(temporary_);
    }
}

void TReplacementFile::Commit(TDateTime Date)
{
    if (FileSetDate(stream_->Handle(), DateTimeToFileDate(Date)) != 0)
        throw EHrvcCompress("Cannot set the date of the file just extracted.");
    stream_.reset();
    if (!MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(temporary_);
        throw CannotCreateFile(target_);
    }
}

bool IsReplacementTemporaryName(const std::string& FileName)
{
    const std::string Name = UpperCase(FileName);
    constexpr size_t PrefixLength = sizeof kTemporaryPrefix - 1;
    const std::string Extension = ".TMP";
    // At least one digit is required: "VLX.TMP" is too short, "VLX1A2F.TMP" passes, and
    // "VLX12345.TMP" has five digits and fails.
    if (Name.size() <= PrefixLength + Extension.size() || Name.compare(0, PrefixLength, kTemporaryPrefix) != 0 ||
        Name.compare(Name.size() - Extension.size(), Extension.size(), Extension) != 0)
        return false;
    const std::string Number = Name.substr(PrefixLength, Name.size() - PrefixLength - Extension.size());
    if (Number.size() > kMaxNumberDigits)
        return false;
    for (const char Digit : Number)
        if (!std::isxdigit(static_cast<unsigned char>(Digit)))
            return false;
    return true;
}

void RemoveReplacementLeftovers(const std::string& Folder)
{
    const std::string Pattern = IncludeTrailingBackslash(Folder) + kTemporaryPrefix + "*.TMP";
    TSearchRec Found;
    // The wildcard also matches names such as VLXNOTES.TMP, so each found name is checked before
    // it is deleted.
    for (int32_t Result = FindFirst(Pattern, 0, Found); Result == 0; Result = FindNext(Found))
        if (IsReplacementTemporaryName(Found.Name))
            DeleteFileA((IncludeTrailingBackslash(Folder) + Found.Name).c_str());
    FindClose(Found);
}
