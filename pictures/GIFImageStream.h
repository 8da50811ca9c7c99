// Byte-level reading and writing shared by every part of the GIF codec.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TStream;

namespace detail {

// Reads exactly Count bytes or raises GIFException "Premature end of data".
void GIFReadCheck(TStream* Stream, void* Buffer, int32_t Count);
// The next byte, or nothing at the end of the stream.
std::optional<uint8_t> GIFReadByte(TStream* Stream);
// The next byte without taking it.
std::optional<uint8_t> GIFPeekByte(TStream* Stream);
// Gives the byte just read back to the stream.
void GIFPutBack(TStream* Stream);
void GIFWriteByte(TStream* Stream, uint8_t Value);
uint16_t GIFWord(const uint8_t* Bytes);
void GIFSetWord(uint8_t* Bytes, uint16_t Value);
// Reads data sub-blocks (each a full read) up to a 0 size byte or the end of
// the stream.
std::vector<std::string> GIFReadSubBlocks(TStream* Stream);
// Writes Data as sub-blocks of up to 255 bytes (nothing for empty data).
void GIFWriteSubBlocks(TStream* Stream, const std::string& Data);
// Skips data sub-blocks up to and including the 0 size byte, or to the end of
// the stream.
void GIFSkipSubBlocks(TStream* Stream);

} // namespace detail
