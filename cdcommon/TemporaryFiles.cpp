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
// Names of the player's files tried before giving up: each number is free
// among the ".TMP" names, so only leftovers of the same kind can clash.
constexpr int kNameTries = 64;

std::string TemporaryFolder()
{
    char Folder[MAX_PATH] = {};
    GetTempPathA(sizeof(Folder), Folder);
    return Folder;
}

} // namespace

// Each try takes a free number from the system's temporary names and creates
// the name with Extension only if nobody has it yet (another instance may
// have taken that name with a number whose ".TMP" file is gone since).
std::string NewTemporaryFileName(const std::string& Extension)
{
    for (int Try = 0; Try < kNameTries; ++Try) {
        char Reserved[MAX_PATH] = {};
        if (GetTempFileNameA(TemporaryFolder().c_str(), kPrefix, 0, Reserved) == 0)
            return "";
        const std::string Name = ChangeFileExt(Reserved, Extension);
        const HANDLE File = CreateFileA(Name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, 0);
        const DWORD Error = GetLastError();
        DeleteFileA(Reserved);
        if (File != INVALID_HANDLE_VALUE) {
            CloseHandle(File);
            return Name;
        }
        if (Error != ERROR_FILE_EXISTS && Error != ERROR_ACCESS_DENIED)
            return "";
    }
    return "";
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
