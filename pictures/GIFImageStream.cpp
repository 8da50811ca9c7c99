/*
 * Reads and writes GIF data over a TStream as single bytes, little-endian words and chains of
 * length-prefixed sub-blocks. Short reads either throw (GIFReadCheck) or come back empty
 * (GIFReadByte), and the sub-block routines build on both.
 */
#include "pictures/GIFImageStream.h"

#include "pictures/GIFImageItems.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

namespace detail {

void GIFReadCheck(TStream* Stream, void* Buffer, int32_t Count)
{
    if (Stream->Read(Buffer, Count) != Count)
        throw GIFException("Premature end of data");
}

std::optional<uint8_t> GIFReadByte(TStream* Stream)
{
    uint8_t value = 0;
    if (Stream->Read(&value, 1) != 1)
        return std::nullopt;
    return value;
}

std::optional<uint8_t> GIFPeekByte(TStream* Stream)
{
    const std::optional<uint8_t> value = GIFReadByte(Stream);
    if (value)
        GIFPutBack(Stream);
    return value;
}

void GIFPutBack(TStream* Stream)
{
    // Needs a stream that can seek backwards.
    Stream->Seek(-1, soFromCurrent);
}

void GIFWriteByte(TStream* Stream, uint8_t Value)
{
    Stream->WriteBuffer(&Value, 1);
}

uint16_t GIFWord(const uint8_t* Bytes)
{
    // Little-endian: {0x34, 0x12} gives 0x1234.
    return static_cast<uint16_t>(Bytes[0] | (Bytes[1] << 8));
}

void GIFSetWord(uint8_t* Bytes, uint16_t Value)
{
    Bytes[0] = static_cast<uint8_t>(Value);
    Bytes[1] = static_cast<uint8_t>(Value >> 8);
}

std::vector<std::string> GIFReadSubBlocks(TStream* Stream)
{
    std::vector<std::string> blocks;
    // A block cut short throws through GIFReadCheck, while a missing size byte just ends the list.
    for (std::optional<uint8_t> size = GIFReadByte(Stream); size && *size != 0; size = GIFReadByte(Stream)) {
        std::string block(*size, '\0');
        GIFReadCheck(Stream, block.data(), *size);
        blocks.push_back(std::move(block));
    }
    return blocks;
}

void GIFWriteSubBlocks(TStream* Stream, const std::string& Data)
{
    // 600 bytes go out as blocks of 255, 255 and 90; no closing 0 byte is written here.
    for (size_t start = 0; start < Data.size(); start += 255) {
        const auto size = static_cast<uint8_t>(std::min<size_t>(255, Data.size() - start));
        GIFWriteByte(Stream, size);
        Stream->WriteBuffer(Data.data() + start, size);
    }
}

void GIFSkipSubBlocks(TStream* Stream)
{
    for (std::optional<uint8_t> size = GIFReadByte(Stream); size && *size != 0; size = GIFReadByte(Stream))
        Stream->Seek(*size, soFromCurrent);
}

} // namespace detail
