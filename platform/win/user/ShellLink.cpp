/*
 * Writes and reads shell link files. ShellLinkBytes lays out the header, the link information
 * block and the optional counted strings. ReadShellLink walks the same layout with TLinkReader,
 * which checks every size against the bytes before reading. TShellLinkObject's setters only fill
 * data_. Save turns the UTF-16 file name into Windows-1252, maps it to a host path and writes the
 * bytes through WriteWhole, a temporary file renamed over the target.
 */
#include "platform/win/user/ShellLink.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/LittleEndian.h"
#include "platform/win/kernel/SystemInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

using detail::PutU16;
using detail::PutU32;

constexpr uint32_t kHeaderSize = 0x4C;
constexpr uint8_t kShellLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr uint32_t kVolumeIdHeaderSize = 0x10;

// A null text stores an empty one, which clears the field. 259 characters are accepted; 260 or
// more answer E_INVALIDARG and leave the field as it was.
HRESULT StoreText(const char* Text, std::string& Field)
{
    const std::string value = Text ? Text : "";
    if (value.size() >= MAX_PATH)
        return E_INVALIDARG;
    Field = value;
    return S_OK;
}

void PutZeroTerminated(std::vector<uint8_t>& Out, const std::string& Text)
{
    Out.insert(Out.end(), Text.begin(), Text.end());
    Out.push_back(0);
}

void PutFileTimeZero(std::vector<uint8_t>& Out)
{
    PutU32(Out, 0);
    PutU32(Out, 0);
}

// A counted UTF-16 string of the string data.
void PutCountedString(std::vector<uint8_t>& Out, const std::string& Text)
{
    // The count is in characters, and each byte becomes one UTF-16 unit through CodePointOf, so
    // "ABC" takes 2 + 3 × 2 = 8 bytes.
    PutU16(Out, static_cast<uint32_t>(Text.size()));
    for (const char c : Text)
        PutU16(Out, static_cast<uint32_t>(CodePointOf(static_cast<unsigned char>(c))));
}

uint32_t Flags(const TShellLinkData& Data)
{
    // Each optional flag is set under the same emptiness test ShellLinkBytes uses to write its
    // string. If the two differ, a reader takes later bytes for the wrong field.
    uint32_t flags = SLDF_HAS_LINK_INFO | SLDF_UNICODE;
    if (!Data.WorkingDirectory.empty())
        flags |= SLDF_HAS_WORKINGDIR;
    if (!Data.Arguments.empty())
        flags |= SLDF_HAS_ARGS;
    if (!Data.IconLocation.empty())
        flags |= SLDF_HAS_ICONLOCATION;
    return flags;
}

uint32_t TargetSize(const std::string& Target)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(HostPathOf(Target), error);
    return error ? 0 : static_cast<uint32_t>(size);
}

void PutHeader(std::vector<uint8_t>& Out, const TShellLinkData& Data)
{
    PutU32(Out, kHeaderSize);
    Out.insert(Out.end(), std::begin(kShellLinkClsid), std::end(kShellLinkClsid));
    PutU32(Out, Flags(Data));
    const DWORD attributes = GetFileAttributesA(Data.Path.c_str());
    // A missing target is recorded as FILE_ATTRIBUTE_NORMAL, and TargetSize gives it size 0.
    PutU32(Out, attributes == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : attributes);
    for (int i = 0; i < 3; ++i)
        PutFileTimeZero(Out);
    PutU32(Out, TargetSize(Data.Path));
    PutU32(Out, static_cast<uint32_t>(Data.IconIndex));
    PutU32(Out, static_cast<uint32_t>(Data.ShowCmd));
    PutU16(Out, Data.HotKey);
    // The ten zero bytes here and below end the header: 4 + 16 + 4 + 4 + 24 + 4 + 4 + 4 + 2 + 10 =
    // 76, which is kHeaderSize and what ReadHeader checks.
    PutU16(Out, 0);
    PutU32(Out, 0);
    PutU32(Out, 0);
}

std::vector<uint8_t> VolumeId(const std::string& Target)
{
    const std::string root = ExtractFileDrive(Target) + "\\";
    char label[MAX_PATH] = {};
    DWORD serial = 0;
    // The result is not checked: on failure the label stays empty and the serial stays 0.
    GetVolumeInformationA(root.c_str(), label, sizeof label, &serial, nullptr, nullptr, nullptr, 0);
    std::vector<uint8_t> volume;
    const std::string text = label;
    // The block's size counts its 16-byte header plus the label with its NUL, so a label "DATA"
    // gives 16 + 5 = 21. The label itself starts right after that header.
    PutU32(volume, static_cast<uint32_t>(kVolumeIdHeaderSize + text.size() + 1));
    PutU32(volume, GetDriveTypeA(root.c_str()));
    PutU32(volume, serial);
    PutU32(volume, kVolumeIdHeaderSize);
    PutZeroTerminated(volume, text);
    return volume;
}

void PutLinkInfo(std::vector<uint8_t>& Out, const std::string& Target)
{
    const std::vector<uint8_t> volume = VolumeId(Target);
    const uint32_t volumeOffset = kLinkInfoHeaderSize;
    const uint32_t basePathOffset = volumeOffset + static_cast<uint32_t>(volume.size());
    // Offsets count from the block's start. For "C:\A.TXT" (8 characters) and a 21-byte volume
    // block, the volume starts at 28, the path at 49 and the suffix at 49 + 9 = 58, so the block
    // is 59 bytes, ending in the suffix's lone NUL.
    const uint32_t suffixOffset = basePathOffset + static_cast<uint32_t>(Target.size()) + 1;
    PutU32(Out, suffixOffset + 1);
    PutU32(Out, kLinkInfoHeaderSize);
    PutU32(Out, kVolumeIdAndLocalBasePath);
    PutU32(Out, volumeOffset);
    PutU32(Out, basePathOffset);
    PutU32(Out, 0);
    PutU32(Out, suffixOffset);
    Out.insert(Out.end(), volume.begin(), volume.end());
    PutZeroTerminated(Out, Target);
    Out.push_back(0);
}

std::string AnsiOf(const char16_t* Text)
{
    std::string ansi;
    for (; Text && *Text; ++Text)
        ansi += Win1252Of(*Text);
    return ansi;
}

// Writes Bytes to a new file beside Host and renames it over Host.
DWORD WriteWhole(const std::string& Host, const std::vector<uint8_t>& Bytes)
{
    // The temporary file sits beside Host, so the rename stays within one folder and replaces Host
    // in one step.
    const std::string temporary = Host + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
    // The bytes must go out in one write and reach the disk through fsync before the rename, so
    // Host never holds a partial link.
    const bool whole = ::write(fd, Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // Any failure removes the temporary file and answers ERROR_DISK_FULL, leaving an existing Host
    // as it was.
    if (!whole || !closed || std::rename(temporary.c_str(), Host.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return ERROR_DISK_FULL;
    }
    return 0;
}

// A bounded reader of little-endian fields.
class TLinkReader {
public:
    // Holds a reference, so the bytes must outlive the reader.
    explicit TLinkReader(const std::vector<uint8_t>& Bytes) : bytes_(Bytes) {}
    // at_ may lie past the end after Seek, hence the first test. Comparing Count with the
    // remaining bytes avoids at_ + Count overflowing.
    bool Has(size_t Count) const { return at_ <= bytes_.size() && Count <= bytes_.size() - at_; }
    size_t At() const { return at_; }
    void Seek(size_t To) { at_ = To; }
    bool Skip(size_t Count)
    {
        if (!Has(Count))
            return false;
        at_ += Count;
        return true;
    }
    bool U16(uint32_t& Value)
    {
        if (!Has(2))
            return false;
        Value = bytes_[at_] | bytes_[at_ + 1] << 8;
        at_ += 2;
        return true;
    }
    bool U32(uint32_t& Value)
    {
        uint32_t low = 0, high = 0;
        // Two 16-bit halves are read, low first: the bytes 01 02 03 04 read as 0x04030201.
        if (!Has(4) || !U16(low) || !U16(high))
            return false;
        Value = low | high << 16;
        return true;
    }
    // A NUL-terminated text at Offset, cut to MAX_PATH.
    bool ZeroTerminatedAt(size_t Offset, std::string& Text) const
    {
        // Does not move the position, and answers false when no NUL follows Offset before the end.
        // The scan continues past MAX_PATH characters to find the NUL, but only the first MAX_PATH
        // are kept.
        Text.clear();
        for (size_t i = Offset; i < bytes_.size(); ++i) {
            if (bytes_[i] == 0)
                return true;
            if (Text.size() < MAX_PATH)
                Text += static_cast<char>(bytes_[i]);
        }
        return false;
    }
    bool CountedString(bool Unicode, std::string& Text)
    {
        uint32_t count = 0;
        // The whole string is checked before the loop, so the unchecked reads inside stay in
        // range; 3 UTF-16 units need 6 bytes after the count.
        if (!U16(count) || !Has(count * (Unicode ? 2u : 1u)))
            return false;
        Text.clear();
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t unit = bytes_[at_++];
            if (Unicode)
                unit |= bytes_[at_++] << 8;
            if (Text.size() < MAX_PATH)
                Text += Unicode ? Win1252Of(unit) : static_cast<char>(unit);
        }
        return true;
    }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

bool ReadHeader(TLinkReader& Reader, uint32_t& LinkFlags, TShellLinkData& Data)
{
    uint32_t size = 0, iconIndex = 0, show = 0, hotKey = 0;
    // The 16 bytes after the size are skipped without being compared.
    if (!Reader.U32(size) || size != kHeaderSize || !Reader.Skip(16) || !Reader.U32(LinkFlags))
        return false;
    // Skips the attributes, the three times and the file size: 4 + 24 + 4 bytes.
    if (!Reader.Skip(4 + 24 + 4) || !Reader.U32(iconIndex) || !Reader.U32(show) || !Reader.U16(hotKey))
        return false;
    Data.IconIndex = static_cast<int32_t>(iconIndex);
    Data.ShowCmd = static_cast<int32_t>(show);
    Data.HotKey = static_cast<WORD>(hotKey);
    // The 10 trailing bytes bring the position to 76, where the next block begins.
    return Reader.Skip(10);
}

bool ReadLinkInfo(TLinkReader& Reader, std::string& Path)
{
    const size_t start = Reader.At();
    uint32_t size = 0, headerSize = 0, flags = 0, volumeOffset = 0, basePathOffset = 0;
    // The size includes its own 4 bytes, so size - 4 more must be present, and it must cover at
    // least the 28-byte header.
    if (!Reader.U32(size) || size < kLinkInfoHeaderSize || !Reader.Has(size - 4))
        return false;
    if (!Reader.U32(headerSize) || !Reader.U32(flags) || !Reader.U32(volumeOffset) || !Reader.U32(basePathOffset))
        return false;
    // The path's offset counts from the block's start and must lie inside the block; without the
    // flag, the path stays empty.
    if ((flags & kVolumeIdAndLocalBasePath) &&
        (basePathOffset >= size || !Reader.ZeroTerminatedAt(start + basePathOffset, Path)))
        return false;
    // Jumps past the whole block, so the volume data and the suffix are never parsed.
    Reader.Seek(start + size);
    return true;
}

} // namespace

std::u16string AnsiToWide(const std::string& Text)
{
    std::u16string wide;
    for (const char c : Text)
        wide += static_cast<char16_t>(CodePointOf(static_cast<unsigned char>(c)));
    return wide;
}

bool ReadShellLink(const std::vector<uint8_t>& Bytes, TShellLinkData& Data)
{
    TLinkReader reader(Bytes);
    uint32_t flags = 0;
    // Data is reset first, so a field the file lacks keeps its default, such as ShowCmd 1.
    Data = TShellLinkData{};
    if (!ReadHeader(reader, flags, Data))
        return false;
    uint32_t idListSize = 0;
    // Flag bit 0x1 marks a block led by a 16-bit size, which is skipped unread.
    if ((flags & 0x1) && (!reader.U16(idListSize) || !reader.Skip(idListSize)))
        return false;
    if ((flags & SLDF_HAS_LINK_INFO) && !ReadLinkInfo(reader, Data.Path))
        return false;
    const bool unicode = flags & SLDF_UNICODE;
    std::string ignored;
    // Bits 0x4 and 0x8 each mark a counted string stored before the working folder. Both are read
    // and dropped to reach the fields after them; ShellLinkBytes never sets them.
    if ((flags & 0x4) && !reader.CountedString(unicode, ignored))
        return false;
    if ((flags & 0x8) && !reader.CountedString(unicode, ignored))
        return false;
    // The three strings are read in the order ShellLinkBytes writes them, and a short one fails
    // the whole read.
    return (!(flags & SLDF_HAS_WORKINGDIR) || reader.CountedString(unicode, Data.WorkingDirectory)) &&
        (!(flags & SLDF_HAS_ARGS) || reader.CountedString(unicode, Data.Arguments)) &&
        (!(flags & SLDF_HAS_ICONLOCATION) || reader.CountedString(unicode, Data.IconLocation));
}

HRESULT TShellLinkObject::SetPath(const char* File)
{
    return StoreText(File, data_.Path);
}

HRESULT TShellLinkObject::SetArguments(const char* Arguments)
{
    return StoreText(Arguments, data_.Arguments);
}

HRESULT TShellLinkObject::SetWorkingDirectory(const char* Dir)
{
    return StoreText(Dir, data_.WorkingDirectory);
}

HRESULT TShellLinkObject::SetIconLocation(const char* IconPath, int32_t Index)
{
    // The index is stored even when the path is refused.
    data_.IconIndex = Index;
    return StoreText(IconPath, data_.IconLocation);
}

HRESULT TShellLinkObject::SetHotkey(WORD HotKey)
{
    data_.HotKey = HotKey;
    return S_OK;
}

HRESULT TShellLinkObject::SetShowCmd(int32_t ShowCmd)
{
    data_.ShowCmd = ShowCmd;
    return S_OK;
}

HRESULT TShellLinkObject::Save(const char16_t* FileName, BOOL Remember)
{
    const std::string name = AnsiOf(FileName);
    // The length is checked on the converted text: 259 characters pass and 260 fail.
    if (name.empty() || name.size() >= MAX_PATH)
        return E_INVALIDARG;
    // ExpandFileName makes the name full before it is mapped; an empty host path means it maps to
    // no host folder.
    const std::string host = HostPathOf(ExpandFileName(name));
    if (host.empty())
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    if (const DWORD error = WriteWhole(host, ShellLinkBytes(data_)))
        return HRESULT_FROM_WIN32(error);
    // The current file changes only after a successful write.
    if (Remember)
        curFile_ = name;
    return S_OK;
}

std::vector<uint8_t> ShellLinkBytes(const TShellLinkData& Data)
{
    std::vector<uint8_t> bytes;
    PutHeader(bytes, Data);
    PutLinkInfo(bytes, Data.Path);
    if (!Data.WorkingDirectory.empty())
        PutCountedString(bytes, Data.WorkingDirectory);
    if (!Data.Arguments.empty())
        PutCountedString(bytes, Data.Arguments);
    if (!Data.IconLocation.empty())
        PutCountedString(bytes, Data.IconLocation);
    // Four zero bytes end the link; ReadShellLink stops before reaching them.
    PutU32(bytes, 0);
    return bytes;
}
