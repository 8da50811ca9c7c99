/*
 * Reads little-endian numbers and byte runs from bounded byte sources. The number and byte-run
 * readers all go through the virtual Read, and each source checks the offset against its own size
 * before it touches memory or the file. TMemoryByteSource copies from a span it does not own.
 * TFileByteSource opens a host file once, records a Windows error when that fails, and reads with
 * pread at absolute offsets, so reads share no file position. The Load functions decode memory
 * whose bounds the caller has already checked.
 */
#include "platform/win/kernel/ByteSource.h"

#include "platform/win/kernel/LastError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The number of `Width` bytes at offset, least significant first.
template <size_t Width>
std::optional<uint64_t> LittleEndianAt(const TByteSource& source, uint64_t offset)
{
    uint8_t bytes[Width];
    if (!source.Read(offset, bytes))
        return std::nullopt;
    uint64_t value = 0;
    // The bytes are folded from the highest index down: for Width 2 and bytes 0x34, 0x12 the value
    // becomes 0x12, then 0x1234.
    for (size_t i = Width; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

bool InBounds(uint64_t size, uint64_t offset, uint64_t count)
{
    // Testing offset first keeps size - offset from wrapping, and nothing adds offset and count.
    // With size 10 and offset 8, a count of 2 passes and a count of 3 fails.
    return offset <= size && count <= size - offset;
}

} // namespace

std::optional<uint16_t> TByteSource::U16(uint64_t offset) const
{
    const auto value = LittleEndianAt<2>(*this, offset);
    return value ? std::optional<uint16_t>(static_cast<uint16_t>(*value)) : std::nullopt;
}

std::optional<uint32_t> TByteSource::U32(uint64_t offset) const
{
    const auto value = LittleEndianAt<4>(*this, offset);
    return value ? std::optional<uint32_t>(static_cast<uint32_t>(*value)) : std::nullopt;
}

std::optional<uint64_t> TByteSource::U64(uint64_t offset) const
{
    return LittleEndianAt<8>(*this, offset);
}

std::optional<std::vector<uint8_t>> TByteSource::Bytes(uint64_t offset, uint64_t count) const
{
    // The range is checked before the vector is made, so a huge count read from a file never
    // allocates.
    if (!InBounds(Size(), offset, count))
        return std::nullopt;
    std::vector<uint8_t> bytes(count);
    if (!Read(offset, bytes))
        return std::nullopt;
    return bytes;
}

bool TMemoryByteSource::Read(uint64_t offset, std::span<uint8_t> into) const
{
    if (!InBounds(FBytes.size(), offset, into.size()))
        return false;
    // An empty span's data may be null, and memcpy must not get a null pointer even for zero
    // bytes.
    if (!into.empty())
        std::memcpy(into.data(), FBytes.data() + offset, into.size());
    return true;
}

TFileByteSource::TFileByteSource(const std::string& hostPath)
{
    // Non-blocking, so that a FIFO is refused below instead of waiting for a
    // writer.
    FDescriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (FDescriptor < 0 || ::fstat(FDescriptor, &status) != 0) {
        FError = ErrnoToWindowsError(errno);
        return;
    }
    // Directories, devices and FIFOs are refused with access denied. FSize stays 0, and Read then
    // fails on FError.
    if (!S_ISREG(status.st_mode)) {
        FError = ERROR_ACCESS_DENIED;
        return;
    }
    FSize = static_cast<uint64_t>(status.st_size);
}

TFileByteSource::~TFileByteSource()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);
}

bool TFileByteSource::Read(uint64_t offset, std::span<uint8_t> into) const
{
    // Bounds are checked against the size fstat gave at open time.
    if (FError != 0 || !InBounds(FSize, offset, into.size()))
        return false;
    size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::pread(FDescriptor, into.data() + done, into.size() - done,
                                    static_cast<off_t>(offset + done));
        // A read interrupted by a signal is retried from the same place.
        if (got < 0 && errno == EINTR)
            continue;
        // A zero return means the file ended early, for example if it shrank after it was opened.
        // The read fails rather than returning short data.
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

uint16_t LoadU16(std::span<const uint8_t> bytes, size_t offset)
{
    // Each byte is promoted to int before the shift, so the high byte is not lost.
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

uint32_t LoadU32(std::span<const uint8_t> bytes, size_t offset)
{
    return static_cast<uint32_t>(LoadU16(bytes, offset)) | (static_cast<uint32_t>(LoadU16(bytes, offset + 2)) << 16);
}

uint64_t LoadU64(std::span<const uint8_t> bytes, size_t offset)
{
    return uint64_t{LoadU32(bytes, offset)} | (uint64_t{LoadU32(bytes, offset + 4)} << 32);
}
