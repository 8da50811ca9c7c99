/*
 * Implements the runtime's streams over host descriptors and in-memory strings. TStream builds
 * ReadBuffer, WriteBuffer, Size and CopyFrom on the Read, Write and Seek of each subclass.
 * TFileStream turns a Windows open mode into host open flags and a share claim through RequestOf
 * and OpenShared, so an open that conflicts with another handle fails before the file is touched.
 * TMemoryStream keeps its bytes in a std::string with a position that may lie outside the data,
 * and TStringStream reuses that storage while holding the position inside the string.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/ShareAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Repeats a partial read or write until Count bytes moved, the end is reached
// or an error stops it; gives the bytes moved.
template <class Transfer>
int32_t TransferAll(int32_t count, Transfer transfer)
{
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = transfer(done, static_cast<std::size_t>(count - done));
        // A signal before any byte moved restarts the call; a return of 0 (end of file) or any
        // other error ends the transfer with the bytes moved so far.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

// Where a seek in memory lands; an unknown origin stays put.
int64_t SeekTarget(int64_t position, int64_t size, int32_t offset, uint16_t origin)
{
    // Computing in 64 bits keeps position + offset from overflowing; the caller clamps the result.
    switch (origin) {
    case soFromBeginning: return offset;
    case soFromCurrent: return position + offset;
    case soFromEnd: return size + offset;
    default: return position;
    }
}

struct OpenRequest {
    int flags;
    THostFileAccess access;
};

// The host open flags and the share claim of a mode other than fmCreate;
// false for a mode Windows would refuse.
bool RequestOf(uint16_t mode, OpenRequest& request)
{
    // The access mode lies in bits 0-1 and the share mode in bits 4-7; access mode 3 and share
    // modes above fmShareDenyNone are refused.
    const int accessMode = mode & 0x3;
    const int shareMode = (mode & 0xF0) >> 4;
    if (accessMode > 2 || shareMode > 4)
        return false;
    const bool read = accessMode != fmOpenWrite;
    const bool write = accessMode != fmOpenRead;
    // A write-only handle is opened readable too, so that it can hold its share
    // markers; TFileStream keeps it from reading.
    request.flags = write ? O_RDWR : O_RDONLY;
    // Compat (0) and exclusive (1) share nothing, deny-write (2) shares reading, deny-read (3)
    // shares writing, and deny-none (4) shares both.
    request.access = {read, write, shareMode == 2 || shareMode == 4, shareMode == 3 || shareMode == 4};
    return true;
}

// Opens and claims; -1 on any failure (nothing stays open).
int OpenShared(const std::string& hostPath, int flags, const THostFileAccess& access)
{
    int fd = open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
    // When a write-only request is refused read-write access, the file is opened write-only; such
    // a descriptor cannot hold the share markers and is let through unchecked.
    if (fd < 0 && (flags & O_ACCMODE) == O_RDWR && errno == EACCES && !access.Read)
        fd = open(hostPath.c_str(), (flags & ~O_ACCMODE) | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat st;
    // Directories are refused, and the descriptor is closed on every failure here, so no partial
    // open is left behind.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || !ClaimShareAccess(fd, access)) {
        close(fd);
        return -1;
    }
    return fd;
}

int CreateFile(const std::string& fileName)
{
    // The file is truncated only after the claim succeeds, so a file held by a handle that denies
    // writing is not emptied by a failed create.
    const int fd = OpenShared(HostPathOf(fileName), O_RDWR | O_CREAT, {true, true, false, false});
    if (fd < 0 || ftruncate(fd, 0) != 0) {
        if (fd >= 0)
            close(fd);
        throw EFCreateError("Cannot create file " + fileName);
    }
    return fd;
}

int OpenFile(const std::string& fileName, uint16_t mode)
{
    OpenRequest request;
    // A mode that RequestOf refuses takes the same error path as a failed open.
    const int fd = RequestOf(mode, request) ? OpenShared(HostPathOf(fileName), request.flags, request.access) : -1;
    if (fd < 0)
        throw EFOpenError("Cannot open file " + fileName);
    return fd;
}

} // namespace

void TStream::ReadBuffer(void* Buffer, int32_t Count)
{
    // A Count of 0 never calls Read, so it cannot fail.
    if (Count != 0 && Read(Buffer, Count) != Count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count)
{
    if (Count != 0 && Write(Buffer, Count) != Count)
        throw EWriteError("Stream write error");
}

int32_t TStream::Size()
{
    // The size is found by seeking to the end and back, and the position is then restored.
    const int32_t position = Seek(0, soFromCurrent);
    const int32_t size = Seek(0, soFromEnd);
    Seek(position, soFromBeginning);
    return size;
}

// The base class cannot resize; subclasses that can override this.
void TStream::SetSize(int32_t)
{
}

int32_t TStream::CopyFrom(TStream* Source, int32_t Count)
{
    // A Count of 0 rewinds Source and copies all of it.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    constexpr int32_t kBufferSize = 0xF000;
    // The buffer is never larger than 0xF000 bytes and is empty for a negative Count, in which
    // case the loop does not run and 0 is returned.
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp(Count, 0, kBufferSize)));
    int32_t copied = 0;
    while (copied < Count) {
        // Example: a Count of 100000 is copied in chunks of 61440 and 38560 bytes.
        const int32_t n = std::min(Count - copied, kBufferSize);
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        copied += n;
    }
    return copied;
}

int32_t THandleStream::Read(void* Buffer, int32_t Count)
{
    return TransferAll(
        Count, [&](int32_t done, std::size_t n) { return read(handle_, static_cast<char*>(Buffer) + done, n); });
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count)
{
    return TransferAll(
        Count, [&](int32_t done, std::size_t n) { return write(handle_, static_cast<const char*>(Buffer) + done, n); });
}

int32_t THandleStream::Seek(int32_t Offset, uint16_t Origin)
{
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // An unknown origin returns -1 before indexing kWhence.
    if (Origin > soFromEnd)
        return -1;
    const off_t at = lseek(handle_, Offset, kWhence[Origin]);
    // A position beyond INT32_MAX cannot be reported in 32 bits and also gives -1.
    return at < 0 || at > INT32_MAX ? -1 : static_cast<int32_t>(at);
}

void THandleStream::SetSize(int32_t NewSize)
{
    if (NewSize < 0 || ftruncate(handle_, NewSize) != 0)
        throw EWriteError("Stream write error");
    Seek(NewSize, soFromBeginning);
}

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode)
    : THandleStream(Mode == fmCreate ? CreateFile(FileName) : OpenFile(FileName, Mode)),
      readable_(Mode == fmCreate || (Mode & 0x3) != fmOpenWrite)
{
}

TFileStream::~TFileStream()
{
    // Closing the descriptor also releases its share markers.
    close(handle_);
}

int32_t TFileStream::Read(void* Buffer, int32_t Count)
{
    return readable_ ? THandleStream::Read(Buffer, Count) : 0;
}

int32_t TMemoryStream::Read(void* Buffer, int32_t Count)
{
    // A position before the start or at or past the end reads nothing.
    if (position_ < 0 || Count <= 0 || position_ >= Size())
        return 0;
    const int32_t n = std::min(Count, Size() - position_);
    std::memcpy(Buffer, data_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count)
{
    // The guard keeps position_ + Count within int32, so a write that would overflow writes
    // nothing.
    if (position_ < 0 || Count <= 0 || Count > INT32_MAX - position_)
        return 0;
    const int32_t end = position_ + Count;
    // Growing a std::string fills with NUL bytes, so a gap left by seeking past the end reads as
    // zeros.
    if (end > Size())
        data_.resize(static_cast<std::size_t>(end));
    std::memcpy(data_.data() + position_, Buffer, static_cast<std::size_t>(Count));
    position_ = end;
    return Count;
}

int32_t TMemoryStream::Seek(int32_t Offset, uint16_t Origin)
{
    const int64_t target = SeekTarget(position_, Size(), Offset, Origin);
    // The target is clamped to the int32 range; the position may still be negative or past the
    // end.
    position_ = static_cast<int32_t>(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX));
    return position_;
}

void TMemoryStream::SetSize(int32_t NewSize)
{
    // A negative size empties the stream.
    data_.resize(static_cast<std::size_t>(std::max(NewSize, 0)));
    position_ = std::min(position_, Size());
}

void TMemoryStream::Clear()
{
    data_.clear();
    // shrink_to_fit also asks to release the memory, not just the contents.
    data_.shrink_to_fit();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    Stream->SetPosition(0);
    const int32_t count = Stream->Size();
    // Sizing first lets Stream read straight into data_; SetSize pulls the position back only when
    // it lies past the new end.
    SetSize(count);
    Stream->ReadBuffer(data_.data(), count);
}

void TMemoryStream::LoadFromFile(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead);
    LoadFromStream(&file);
}

void TMemoryStream::SaveToStream(TStream* Stream)
{
    // The whole content is written from the start, whatever the position.
    Stream->WriteBuffer(data_.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

TStringStream::TStringStream(std::string AString)
{
    data_ = std::move(AString);
}

int32_t TStringStream::Seek(int32_t Offset, uint16_t Origin)
{
    // The result of TMemoryStream::Seek is clamped to 0..Size, so a seek before the start lands at
    // 0 and one past the end lands at the end.
    position_ = std::clamp(TMemoryStream::Seek(Offset, Origin), 0, Size());
    return position_;
}

std::string TStringStream::ReadString(int32_t Count)
{
    // A Count larger than what remains gives the rest of the string, and a negative one gives "".
    const int32_t n = std::clamp(Count, 0, Size() - position_);
    std::string result = data_.substr(static_cast<std::size_t>(position_), static_cast<std::size_t>(n));
    position_ += n;
    return result;
}

void TStringStream::WriteString(const std::string& AString)
{
    // Writing at the position overwrites bytes there and extends the string past its end.
    Write(AString.data(), static_cast<int32_t>(AString.size()));
}
