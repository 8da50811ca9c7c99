#include "pictures/GIFImageLzw.h"

#include "pictures/GIFImageFrame.h"
#include "pictures/GIFImageStream.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

constexpr int32_t MaxCodes = 4096;
constexpr int32_t MaxCodeBits = 12;
constexpr int32_t MaxMinimumCodeSize = MaxCodeBits - 1;
constexpr int32_t OutputBlockSize = 254;

// The rows in the order the file stores them: top to bottom, or in the four
// interlace passes (every 8th row from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1).
std::vector<int32_t> RowOrder(int32_t Height, bool Interlaced)
{
    std::vector<int32_t> rows;
    rows.reserve(static_cast<size_t>(Height));
    if (!Interlaced) {
        for (int32_t y = 0; y < Height; ++y)
            rows.push_back(y);
        return rows;
    }
    constexpr std::array<std::pair<int32_t, int32_t>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : passes)
        for (int32_t y = start; y < Height; y += step)
            rows.push_back(y);
    return rows;
}

// The data sub-blocks of one frame, gathered into one buffer, so that codes
// are taken by bit position without looking for block ends.
class TCodeData {
public:
    // Reads sub-blocks up to and including the 0 terminator, or to the end of
    // the stream.
    explicit TCodeData(TStream* Stream)
    {
        std::array<uint8_t, 255> block{};
        for (std::optional<uint8_t> size = detail::GIFReadByte(Stream); size && *size != 0;
             size = detail::GIFReadByte(Stream)) {
            const int32_t length = Stream->Read(block.data(), *size);
            FBytes.insert(FBytes.end(), block.begin(), block.begin() + length);
            if (length < *size) {
                FCut = true;
                break;
            }
        }
        FBitCount = FBytes.size() * 8;
        // Room for reading 8 bytes at any position that holds bits.
        FBytes.resize(FBytes.size() + sizeof(uint64_t), 0);
    }

    // True when a sub-block ended before its size said.
    bool Cut() const { return FCut; }

    // The next code of Width bits, or -1 when the data are used up.
    int32_t Read(int32_t Width)
    {
        if (FBitPosition + static_cast<size_t>(Width) > FBitCount)
            return -1;
        uint64_t bits = 0;
        std::memcpy(&bits, FBytes.data() + FBitPosition / 8, sizeof(bits));
        const auto code = static_cast<int32_t>((bits >> (FBitPosition % 8)) & ((1u << Width) - 1));
        FBitPosition += static_cast<size_t>(Width);
        return code;
    }

private:
    std::vector<uint8_t> FBytes;
    size_t FBitCount = 0;
    size_t FBitPosition = 0;
    bool FCut = false;
};

// How decoding ended.
enum class TDecodeEnd { Full, EndCode, UnderRun, InvalidCode };

// The decoder's string table. An entry's string is its prefix's string and
// one value more, so every string but a single value lies whole in the
// output already: an entry keeps where and how long, and a code's string is
// copied from there.
class TLzwDecoder {
public:
    TLzwDecoder(int32_t MinimumCodeSize, TCodeData& Data)
        : FClearCode(1 << MinimumCodeSize), FEndCode(FClearCode + 1), FMinimumCodeSize(MinimumCodeSize), FData(Data)
    {
        std::fill_n(FLength.begin(), FClearCode, uint16_t{1});
    }

    // Fills the pixels from Out to End in file order; Out ends after the last
    // one decoded and the rest stays 0.
    TDecodeEnd Run(uint8_t*& Out, uint8_t* End)
    {
        FBegin = Out;
        const TDecodeEnd ended = Decode(Out, End);
        // Short strings are copied 16 bytes at a time; what went past the
        // last one is cleared.
        std::fill(Out, Out + std::min<std::ptrdiff_t>(CopyWidth, End - Out), 0);
        return ended;
    }

private:
    static constexpr std::ptrdiff_t CopyWidth = 16;

    TDecodeEnd Decode(uint8_t*& Out, uint8_t* End)
    {
        if (Out == End)
            return TDecodeEnd::Full;
        TDecodeEnd ended = Restart(Out);
        while (ended == TDecodeEnd::Full && Out < End) {
            const int32_t code = FData.Read(FWidth);
            if (code < 0)
                return TDecodeEnd::UnderRun;
            if (code == FClearCode)
                ended = Restart(Out);
            else if (code == FEndCode)
                return TDecodeEnd::EndCode;
            else if (code > FNextFree)
                return TDecodeEnd::InvalidCode;
            else
                Out = Expand(code, Out, End);
        }
        return ended;
    }

    // The table is reset; the first code after it is a pixel, or the end.
    TDecodeEnd Restart(uint8_t*& Out)
    {
        FWidth = FMinimumCodeSize + 1;
        FLimit = 2 * FClearCode;
        FNextFree = FClearCode + 2;
        int32_t code = FData.Read(FWidth);
        while (code == FClearCode)
            code = FData.Read(FWidth);
        if (code < 0)
            return TDecodeEnd::UnderRun;
        if (code == FEndCode)
            return TDecodeEnd::EndCode;
        if (code > FClearCode)
            return TDecodeEnd::InvalidCode;
        FOld = code;
        FOldAt = static_cast<uint32_t>(Out - FBegin);
        *Out++ = static_cast<uint8_t>(code);
        return TDecodeEnd::Full;
    }

    // Writes the string of Code (the previous string and its first value when
    // Code is the next free one), adds the table entry and returns the new end.
    uint8_t* Expand(int32_t Code, uint8_t* Out, uint8_t* End)
    {
        const bool repeat = Code == FNextFree;
        const size_t oldLength = FLength[static_cast<size_t>(FOld)];
        const size_t length = repeat ? oldLength + 1 : FLength[static_cast<size_t>(Code)];
        const auto room = static_cast<size_t>(End - Out);
        if (repeat) {
            CopyString(Out, FBegin + FOldAt, std::min(oldLength, room), End);
            if (length <= room)
                Out[oldLength] = Out[0];
        } else if (length == 1) {
            *Out = static_cast<uint8_t>(Code);
        } else {
            CopyString(Out, FBegin + FOffset[static_cast<size_t>(Code)], std::min(length, room), End);
        }
        // A string past the frame's end keeps only its start.
        if (length > room)
            return End;
        AddEntry(oldLength + 1);
        FOld = Code;
        FOldAt = static_cast<uint32_t>(Out - FBegin);
        return Out + length;
    }

    // Copies Count values from earlier in the output; a short string as 16
    // bytes at once when the output has room for them.
    static void CopyString(uint8_t* Out, const uint8_t* From, size_t Count, const uint8_t* End)
    {
        if (Count <= CopyWidth && End - Out >= CopyWidth) {
            uint64_t low = 0;
            uint64_t high = 0;
            std::memcpy(&low, From, sizeof(low));
            std::memcpy(&high, From + sizeof(low), sizeof(high));
            std::memcpy(Out, &low, sizeof(low));
            std::memcpy(Out + sizeof(low), &high, sizeof(high));
        } else {
            std::memcpy(Out, From, Count);
        }
    }

    // The new entry is the previous string and the first value after it.
    void AddEntry(size_t Length)
    {
        if (FNextFree >= MaxCodes)
            return;
        const auto entry = static_cast<size_t>(FNextFree);
        FOffset[entry] = FOldAt;
        FLength[entry] = static_cast<uint16_t>(Length);
        ++FNextFree;
        // A minimum code size of 0 starts with the next free code past the
        // first limit.
        while (FNextFree >= FLimit && FLimit < MaxCodes) {
            FLimit *= 2;
            ++FWidth;
        }
    }

    const int32_t FClearCode;
    const int32_t FEndCode;
    const int32_t FMinimumCodeSize;
    TCodeData& FData;
    uint8_t* FBegin = nullptr;
    int32_t FWidth = 0;
    int32_t FLimit = 0;
    int32_t FNextFree = 0;
    int32_t FOld = 0;
    // Where the previous code's string begins in the output.
    uint32_t FOldAt = 0;
    std::array<uint32_t, MaxCodes> FOffset{};
    std::array<uint16_t, MaxCodes> FLength{};
};

// Codes packed into sub-blocks of 254 bytes.
class TCodeWriter {
public:
    explicit TCodeWriter(TStream* Stream) : FStream(Stream) {}

    void Put(int32_t Code, int32_t Width)
    {
        FBuffer |= static_cast<uint32_t>(Code) << FBits;
        FBits += Width;
        while (FBits >= 8) {
            PutByte(static_cast<uint8_t>(FBuffer));
            FBuffer >>= 8;
            FBits -= 8;
        }
    }

    // The pending bits as whole bytes, the last block and the terminator.
    void Finish()
    {
        if (FBits > 0)
            PutByte(static_cast<uint8_t>(FBuffer));
        FBuffer = 0;
        FBits = 0;
        WriteBlock();
        detail::GIFWriteByte(FStream, 0);
    }

private:
    void PutByte(uint8_t Value)
    {
        FBlock[static_cast<size_t>(FLength++)] = Value;
        if (FLength == OutputBlockSize)
            WriteBlock();
    }

    void WriteBlock()
    {
        if (FLength == 0)
            return;
        detail::GIFWriteByte(FStream, static_cast<uint8_t>(FLength));
        FStream->WriteBuffer(FBlock.data(), FLength);
        FLength = 0;
    }

    TStream* FStream;
    uint32_t FBuffer = 0;
    int32_t FBits = 0;
    std::array<uint8_t, OutputBlockSize> FBlock{};
    int32_t FLength = 0;
};

class TLzwEncoder {
public:
    TLzwEncoder(int32_t InitialWidth, TCodeWriter& Writer)
        : FInitialWidth(InitialWidth), FClearCode(1 << (InitialWidth - 1)), FEndCode(FClearCode + 1),
          FWidth(InitialWidth), FMaxCode((1 << InitialWidth) - 1), FWriter(Writer)
    {
    }

    void Run(const TGIFSubImage& Frame)
    {
        ClearTable();
        const int32_t width = Frame.Width();
        const uint8_t* data = Frame.Data().data();
        bool first = true;
        int32_t prefix = 0;
        for (int32_t y : RowOrder(Frame.Height(), Frame.Interlaced())) {
            const uint8_t* row = data + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int32_t x = 0; x < width; ++x) {
                if (first) {
                    prefix = row[x];
                    first = false;
                } else {
                    prefix = Next(prefix, row[x]);
                }
            }
        }
        if (!first)
            Emit(prefix);
        Emit(FEndCode);
        FWriter.Finish();
    }

private:
    // The prefix after pixel Pixel.
    int32_t Next(int32_t Prefix, uint8_t Pixel)
    {
        const uint32_t key = (static_cast<uint32_t>(Prefix) << 8) | Pixel;
        const int32_t slot = FTable.Probe(key);
        const int32_t found = FTable.CodeAt(slot);
        if (found >= 0)
            return found;
        Emit(Prefix);
        if (FNextFree >= MaxCodes - 1)
            ClearTable();
        else
            FTable.Store(slot, key, FNextFree++);
        return Pixel;
    }

    void ClearTable()
    {
        FTable.Clear();
        FNextFree = FClearCode + 2;
        FClearPending = true;
        Emit(FClearCode);
    }

    void Emit(int32_t Code)
    {
        FWriter.Put(Code, FWidth);
        if (FClearPending) {
            FWidth = FInitialWidth;
            FMaxCode = (1 << FWidth) - 1;
            FClearPending = false;
        } else if (FNextFree > FMaxCode) {
            ++FWidth;
            FMaxCode = FWidth == MaxCodeBits ? MaxCodes : (1 << FWidth) - 1;
        }
    }

    const int32_t FInitialWidth;
    const int32_t FClearCode;
    const int32_t FEndCode;
    int32_t FWidth;
    int32_t FMaxCode;
    int32_t FNextFree = 0;
    bool FClearPending = false;
    THashTable FTable;
    TCodeWriter& FWriter;
};

TDecodeEnd DecodeRows(TLzwDecoder& Decoder, TGIFSubImage& Frame)
{
    uint8_t* out = Frame.Data().data();
    return Decoder.Run(out, out + Frame.Data().size());
}

// The rows are decoded in file order and then moved to their places.
TDecodeEnd DecodeInterlaced(TLzwDecoder& Decoder, TGIFSubImage& Frame)
{
    TGIFPixels fileOrder(Frame.Data().size());
    uint8_t* out = fileOrder.data();
    const TDecodeEnd ended = Decoder.Run(out, out + fileOrder.size());
    const auto decoded = static_cast<size_t>(out - fileOrder.data());
    const size_t width = Frame.Width();
    const std::vector<int32_t> rows = RowOrder(Frame.Height(), true);
    for (size_t i = 0; i * width < decoded; ++i)
        std::copy_n(fileOrder.data() + i * width, std::min(width, decoded - i * width),
                    Frame.Data().data() + static_cast<size_t>(rows[i]) * width);
    return ended;
}

} // namespace

THashTable::THashTable() : FSlots(Size, EmptySlot)
{
}

void THashTable::Clear()
{
    std::fill(FSlots.begin(), FSlots.end(), EmptySlot);
}

namespace {

int32_t FirstSlot(uint32_t Key, int32_t Size)
{
    return static_cast<int32_t>((Key ^ (Key >> 4)) % static_cast<uint32_t>(Size));
}

} // namespace

int32_t THashTable::Probe(uint32_t Key) const
{
    int32_t slot = FirstSlot(Key, Size);
    const int32_t step = slot == 0 ? 1 : Size - slot;
    for (uint32_t entry = FSlots[static_cast<size_t>(slot)]; entry != EmptySlot && (entry >> 12) != Key;
         entry = FSlots[static_cast<size_t>(slot)]) {
        slot -= step;
        if (slot < 0)
            slot += Size;
    }
    return slot;
}

int32_t THashTable::CodeAt(int32_t Slot) const
{
    const uint32_t entry = FSlots[static_cast<size_t>(Slot)];
    return entry == EmptySlot ? -1 : static_cast<int32_t>(entry & 0xFFF);
}

void THashTable::Store(int32_t Slot, uint32_t Key, int32_t Code)
{
    FSlots[static_cast<size_t>(Slot)] = (Key << 12) | static_cast<uint32_t>(Code);
}

void THashTable::Insert(uint32_t Key, int32_t Code)
{
    Store(Probe(Key), Key, Code);
}

int32_t THashTable::Lookup(uint32_t Key) const
{
    return CodeAt(Probe(Key));
}

namespace detail {

void DecodeLzw(TGIFSubImage& Frame, TStream* Stream)
{
    const std::optional<uint8_t> minimumCodeSize = GIFReadByte(Stream);
    if (!minimumCodeSize)
        return;
    // Wider codes would not fit the 4096-entry table.
    if (*minimumCodeSize > MaxMinimumCodeSize)
        throw GIFException("Invalid GIF data");
    TCodeData data(Stream);
    TLzwDecoder decoder(*minimumCodeSize, data);
    const TDecodeEnd ended = Frame.Interlaced() ? DecodeInterlaced(decoder, Frame) : DecodeRows(decoder, Frame);
    if (data.Cut())
        Frame.Warning(1, "Premature end of data");
    else if (ended == TDecodeEnd::UnderRun)
        Frame.Warning(1, "Decoder bit buffer under-run");
    if (ended == TDecodeEnd::InvalidCode)
        Frame.Warning(1, "Invalid GIF data");
}

void EncodeLzw(const TGIFSubImage& Frame, int32_t ColorBits, TStream* Stream)
{
    const int32_t bits = std::max(ColorBits, 2);
    GIFWriteByte(Stream, static_cast<uint8_t>(bits));
    TCodeWriter writer(Stream);
    TLzwEncoder encoder(bits + 1, writer);
    encoder.Run(Frame);
}

} // namespace detail
