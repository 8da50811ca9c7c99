#include "installer/engine/HrvcReplacementFile.h"

#include "installer/engine/HrvcErrors.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/kernel/FileOperations.h"

TReplacementFile::TReplacementFile(const std::string& Target) : target_(Target)
{
    char Name[MAX_PATH] = {};
    if (GetTempFileNameA(ExtractFileDir(ExpandFileName(Target)).c_str(), "bat", 0, Name) == 0)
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
