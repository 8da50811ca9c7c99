#include "cdcommon/TemporaryFiles.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/FindFiles.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/SystemInfo.h"

#include <vector>

namespace {

constexpr char kPrefix[] = "VLN";

std::string TemporaryFolder()
{
    char Folder[MAX_PATH] = {};
    GetTempPathA(sizeof(Folder), Folder);
    return Folder;
}

} // namespace

std::string NewTemporaryFileName(const std::string& Extension)
{
    char Name[MAX_PATH] = {};
    if (GetTempFileNameA(TemporaryFolder().c_str(), kPrefix, 0, Name) == 0)
        return "";
    DeleteFileA(Name);
    return ChangeFileExt(Name, Extension);
}

bool IsTemporaryFile(const std::string& FileName, const std::string& Extension)
{
    const std::string Name = UpperCase(ExtractFileName(FileName));
    return SameText(ExtractFilePath(ExpandFileName(FileName)), TemporaryFolder()) && Name.starts_with(kPrefix) &&
        Name.ends_with(UpperCase(Extension));
}

bool DeleteLeftTemporaryFiles(const std::string& Extension)
{
    std::vector<std::string> Left;
    TSearchRec Found;
    for (int32_t Result = FindFirst(TemporaryFolder() + kPrefix + "*" + Extension, 0, Found); Result == 0;
         Result = FindNext(Found))
        Left.push_back(TemporaryFolder() + Found.Name);
    FindClose(Found);
    bool Deleted = false;
    for (const std::string& Name : Left)
        Deleted = DeleteFileA(Name.c_str()) || Deleted;
    return Deleted;
}

TTemporaryFile::TTemporaryFile(const std::string& Extension)
    : name_(NewTemporaryFileName(Extension)), held_(INVALID_HANDLE_VALUE)
{
}

TTemporaryFile::~TTemporaryFile()
{
    Release();
    if (!name_.empty())
        DeleteFileA(name_.c_str());
}

bool TTemporaryFile::Hold()
{
    Release();
    held_ = CreateFileA(name_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    return held_ != INVALID_HANDLE_VALUE;
}

void TTemporaryFile::Release()
{
    if (held_ != INVALID_HANDLE_VALUE)
        CloseHandle(held_);
    held_ = INVALID_HANDLE_VALUE;
}
