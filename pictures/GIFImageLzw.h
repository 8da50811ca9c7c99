// The LZW coding of a frame's pixels: variable-length codes of up to 12 bits,
// least significant bit first, in data sub-blocks.
#pragma once

#include <cstdint>
#include <vector>

class TGIFSubImage;
class TStream;

// The encoder's string table: an open-addressing hash of 8192 slots with
// linear probing, each slot holding key x 4096 + code (key = prefix code x
// 256 + pixel). At most 4096 codes keep it at most half full.
class THashTable {
public:
    THashTable();
    void Clear();
    void Insert(uint32_t Key, int32_t Code);
    // The code stored for Key, or -1.
    int32_t Lookup(uint32_t Key) const;
    // The slot that holds Key, or the free slot where it goes.
    int32_t Probe(uint32_t Key) const;
    // The code in a probed slot, or -1 when it is free.
    int32_t CodeAt(int32_t Slot) const;
    // Fills the free slot that Probe gave for Key.
    void Store(int32_t Slot, uint32_t Key, int32_t Code);

private:
    static constexpr int32_t SizeBits = 13;
    static constexpr uint32_t Mask = (1u << SizeBits) - 1;
    static constexpr uint32_t EmptySlot = 0xFFFFFFFF;

    std::vector<uint32_t> FSlots;
};

namespace detail {

// Reads the minimum code size and the data sub-blocks up to and including the
// 0 terminator into the frame's pixel buffer (width x height, filled with 0).
// Data that end early or go wrong keep the pixels decoded so far, with a
// warning through the frame.
void DecodeLzw(TGIFSubImage& Frame, TStream* Stream);
// Writes the minimum code size (ColorBits, at least 2), the data sub-blocks
// and the 0 terminator. ColorBits must index every pixel value.
void EncodeLzw(const TGIFSubImage& Frame, int32_t ColorBits, TStream* Stream);

} // namespace detail
