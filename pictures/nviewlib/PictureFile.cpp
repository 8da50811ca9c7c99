/*
 * Reads and writes whole files through CreateFileA handles. TOpenFile closes each handle when it
 * leaves scope, on every return path.
 */
#include "pictures/nviewlib/PictureFile.h"

#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/HandleTable.h"

namespace {

class TOpenFile {
public:
    // FILE_SHARE_READ lets other readers keep the file open at the same time.
    TOpenFile(const char* FileName, DWORD Access, DWORD Disposition)
        : handle_(CreateFileA(FileName, Access, FILE_SHARE_READ, nullptr, Disposition, FILE_ATTRIBUTE_NORMAL, 0))
    {
    }
    ~TOpenFile()
    {
        if (Opened())
            CloseHandle(handle_);
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;

    bool Opened() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace

std::optional<std::vector<uint8_t>> ReadPictureFile(const char* FileName)
{
    TOpenFile File(FileName, GENERIC_READ, OPEN_EXISTING);
    if (!File.Opened())
        return std::nullopt;
    DWORD High = 0;
    const DWORD Size = GetFileSize(File.Handle(), &High);
    // A nonzero high word means 4 GiB or more. Either limit gives none before any buffer is
    // allocated.
    if (High != 0 || Size > MaxPictureFileSize)
        return std::nullopt;
    std::vector<uint8_t> Bytes(Size);
    DWORD Read = 0;
    // A short read also counts as failure, so a file truncated in the meantime yields none.
    if (!ReadFile(File.Handle(), Bytes.data(), Size, &Read, nullptr) || Read != Size)
        return std::nullopt;
    return Bytes;
}

bool WritePictureFile(const char* FileName, const std::vector<uint8_t>& Bytes)
{
    // CREATE_ALWAYS replaces the contents of an existing file.
    TOpenFile File(FileName, GENERIC_WRITE, CREATE_ALWAYS);
    if (!File.Opened())
        return false;
    DWORD Written = 0;
    return WriteFile(File.Handle(), Bytes.data(), DWORD(Bytes.size()), &Written, nullptr) && Written == Bytes.size();
}
