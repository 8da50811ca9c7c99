// Bounded random access to the bytes of a file or of memory, for the readers
// of executable images: every read says whether all its bytes were there, so
// offsets and sizes taken from a file are checked before anything is copied
// or allocated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TByteSource {
public:
    virtual ~TByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Fills `into` from offset; false when the bytes are not all there.
    virtual bool Read(uint64_t offset, std::span<uint8_t> into) const = 0;

    // Little-endian numbers and byte runs at an offset; nothing past the end.
    std::optional<uint16_t> U16(uint64_t offset) const;
    std::optional<uint32_t> U32(uint64_t offset) const;
    std::optional<uint64_t> U64(uint64_t offset) const;
    std::optional<std::vector<uint8_t>> Bytes(uint64_t offset, uint64_t count) const;
};

class TMemoryByteSource : public TByteSource {
public:
    explicit TMemoryByteSource(std::span<const uint8_t> bytes) : FBytes(bytes) {}
    uint64_t Size() const override { return FBytes.size(); }
    bool Read(uint64_t offset, std::span<uint8_t> into) const override;

private:
    std::span<const uint8_t> FBytes;
};

// A host file opened for reading; Error() is the Windows error code of a
// failed open (0 when open).
class TFileByteSource : public TByteSource {
public:
    explicit TFileByteSource(const std::string& hostPath);
    ~TFileByteSource() override;
    TFileByteSource(const TFileByteSource&) = delete;
    TFileByteSource& operator=(const TFileByteSource&) = delete;

    uint32_t Error() const { return FError; }
    uint64_t Size() const override { return FSize; }
    bool Read(uint64_t offset, std::span<uint8_t> into) const override;

private:
    int FDescriptor = -1;
    uint64_t FSize = 0;
    uint32_t FError = 0;
};

// Little-endian numbers out of memory; the caller has checked the bounds.
uint16_t LoadU16(std::span<const uint8_t> bytes, size_t offset);
uint32_t LoadU32(std::span<const uint8_t> bytes, size_t offset);
uint64_t LoadU64(std::span<const uint8_t> bytes, size_t offset);
