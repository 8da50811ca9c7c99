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

    // Decodes into Pixels in file order, storing them as the data reach
    // them; Decoded tells how many came, the rest stays 0.
    TDecodeEnd Run(TGIFPixels& Pixels, size_t& Decoded)
    {
        FPixels = &Pixels;
        FBegin = Pixels.HeldBytes();
        uint8_t* out = FBegin;
        uint8_t* end = FBegin + Pixels.Held();
        Reserve(out, end);
        const TDecodeEnd ended = Decode(out, end);
        // Short strings are copied 16 bytes at a time; what went past the
        // last one is cleared.
        std::fill(out, out + std::min<std::ptrdiff_t>(CopyWidth, end - out), 0);
        Decoded = static_cast<size_t>(out - FBegin);
        return ended;
    }

private:
    static constexpr std::ptrdiff_t CopyWidth = 16;

    // Keeps the longest string and a 16-byte copy stored ahead of Out; the
    // stored part at least doubles each time, up to the whole frame. End is
    // the end of the stored part: short of the frame's end, it lies past
    // any string that can come before the next call. What is stored past
    // the last pixel goes when the caller sets the pixels held.
    void Reserve(uint8_t*& Out, uint8_t*& End)
    {
        const auto at = static_cast<size_t>(Out - FBegin);
        const size_t wanted = at + MaxCodes + CopyWidth;
        if (wanted <= FPixels->Held() || FPixels->Held() == FPixels->size())
            return;
        FPixels->Store(std::max<size_t>(wanted, 2 * FPixels->Held()));
        FBegin = FPixels->HeldBytes();
        Out = FBegin + at;
        End = FBegin + FPixels->Held();
    }

    TDecodeEnd Decode(uint8_t*& Out, uint8_t*& End)
    {
        if (Out == End)
            return TDecodeEnd::Full;
        TDecodeEnd ended = Restart(Out);
        while (ended == TDecodeEnd::Full && Out < End) {
            Reserve(Out, End);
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
    TGIFPixels* FPixels = nullptr;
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

// Codes packed into sub-blocks of 254 bytes, four bytes at a time.
class TCodeWriter {
public:
    explicit TCodeWriter(TStream* Stream) : FStream(Stream) {}

    void Put(int32_t Code, int32_t Width)
    {
        FBuffer |= static_cast<uint64_t>(Code) << FBits;
        FBits += Width;
        if (FBits >= 32) {
            PutWord(static_cast<uint32_t>(FBuffer));
            FBuffer >>= 32;
            FBits -= 32;
        }
    }

    // The pending bits as whole bytes, the last block and the terminator.
    void Finish()
    {
        for (; FBits > 0; FBits -= 8, FBuffer >>= 8)
            PutByte(static_cast<uint8_t>(FBuffer));
        FBuffer = 0;
        FBits = 0;
        WriteBlock();
        detail::GIFWriteByte(FStream, 0);
    }

private:
    void PutWord(uint32_t Word)
    {
        if (FLength + 4 < OutputBlockSize) {
            std::memcpy(FBlock.data() + FLength, &Word, sizeof(Word));
            FLength += 4;
            return;
        }
        for (int32_t i = 0; i < 4; ++i, Word >>= 8)
            PutByte(static_cast<uint8_t>(Word));
    }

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
    uint64_t FBuffer = 0;
    int32_t FBits = 0;
    std::array<uint8_t, OutputBlockSize> FBlock{};
    int32_t FLength = 0;
};

// The pixels of a frame in file order as spans of memory; a span without
// bytes stands for that many zeros past what the frame holds.
struct TPixelSpan {
    const uint8_t* Bytes;
    size_t Count;
};

std::vector<TPixelSpan> FileOrderSpans(const TGIFSubImage& Frame)
{
    const TGIFPixels& data = Frame.Data();
    const size_t held = data.Held();
    std::vector<TPixelSpan> spans;
    const auto add = [&](size_t Start, size_t Count) {
        const size_t inside = Start < held ? std::min(Count, held - Start) : 0;
        if (inside > 0)
            spans.push_back({data.data() + Start, inside});
        if (inside == Count)
            return;
        if (!spans.empty() && !spans.back().Bytes)
            spans.back().Count += Count - inside;
        else
            spans.push_back({nullptr, Count - inside});
    };
    if (!Frame.Interlaced()) {
        add(0, data.size());
        return spans;
    }
    const size_t width = Frame.Width();
    for (int32_t y : RowOrder(Frame.Height(), true))
        add(static_cast<size_t>(y) * width, width);
    return spans;
}

// How many bytes from At on equal Value, 8 at a time.
size_t RunLength(const uint8_t* At, const uint8_t* End, uint8_t Value)
{
    const uint64_t pattern = 0x0101010101010101ull * Value;
    const uint8_t* p = At;
    while (End - p >= 8) {
        uint64_t word = 0;
        std::memcpy(&word, p, sizeof(word));
        if (const uint64_t differ = word ^ pattern; differ != 0)
            return static_cast<size_t>(p - At) + static_cast<size_t>(__builtin_ctzll(differ) / 8);
        p += 8;
    }
    while (p < End && *p == Value)
        ++p;
    return static_cast<size_t>(p - At);
}

// The codes of the strings of one value repeated: a run's codes, the value
// itself first. A run is coded by stepping along these, so its cost is one
// step per code written, not per pixel.
class TRunChains {
public:
    explicit TRunChains(int32_t Values) : FChains(static_cast<size_t>(Values))
    {
        for (size_t value = 0; value < FChains.size(); ++value) {
            FChains[value].assign(1, static_cast<uint16_t>(value));
            FEnd[value] = static_cast<uint16_t>(value);
            FPosition[value] = 1;
        }
    }

    void Clear()
    {
        for (uint8_t value : FGrown) {
            FChains[value].resize(1);
            FEnd[value] = value;
        }
        FGrown.clear();
    }

    const std::vector<uint16_t>& Chain(uint8_t Value) const { return FChains[Value]; }
    // Position of Code (1 for the value itself) when Code is a run of Value,
    // else 0.
    size_t Position(int32_t Code, uint8_t Value) const
    {
        const size_t position = FPosition[static_cast<size_t>(Code)];
        const std::vector<uint16_t>& chain = FChains[Value];
        return position > 0 && position <= chain.size() && chain[position - 1] == Code ? position : 0;
    }

    // Records the new table entry Prefix + Pixel = Code. Inlined: it runs for
    // every code, and most codes extend no run.
    [[gnu::always_inline]] void Added(int32_t Prefix, uint8_t Pixel, int32_t Code)
    {
        if (FEnd[Pixel] != Prefix)
            FPosition[static_cast<size_t>(Code)] = 0;
        else
            Grow(Pixel, Code);
    }

private:
    // The run of Pixel that ends at the prefix gets Code.
    [[gnu::noinline]] void Grow(uint8_t Pixel, int32_t Code)
    {
        const auto code = static_cast<size_t>(Code);
        std::vector<uint16_t>& chain = FChains[Pixel];
        if (chain.size() == 1)
            FGrown.push_back(Pixel);
        chain.push_back(static_cast<uint16_t>(Code));
        FEnd[Pixel] = static_cast<uint16_t>(Code);
        FPosition[code] = static_cast<uint16_t>(chain.size());
    }

    std::vector<std::vector<uint16_t>> FChains;
    // The last code of each chain.
    std::array<uint16_t, 256> FEnd{};
    std::array<uint16_t, MaxCodes> FPosition{};
    // The values whose chains are longer than the value itself.
    std::vector<uint8_t> FGrown;
};

class TLzwEncoder {
public:
    TLzwEncoder(int32_t InitialWidth, TCodeWriter& Writer)
        : FInitialWidth(InitialWidth), FClearCode(1 << (InitialWidth - 1)), FEndCode(FClearCode + 1),
          FWidth(InitialWidth), FMaxCode((1 << InitialWidth) - 1), FRuns(FClearCode), FWriter(Writer)
    {
    }

    void Run(const TGIFSubImage& Frame)
    {
        ClearTable();
        for (const TPixelSpan& span : FileOrderSpans(Frame)) {
            if (span.Bytes)
                Encode(span.Bytes, span.Bytes + span.Count);
            else
                EncodeRun(0, span.Count);
        }
        if (FStarted)
            Emit(FPrefix);
        Emit(FEndCode);
        FWriter.Finish();
    }

private:
    void Encode(const uint8_t* At, const uint8_t* End)
    {
        if (At < End && !FStarted) {
            FPrefix = *At++;
            FStarted = true;
        }
        int32_t prefix = FPrefix;
        while (At < End) {
            const uint8_t pixel = *At++;
            const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | pixel;
            const int32_t slot = FTable.Probe(key);
            const int32_t found = FTable.CodeAt(slot);
            if (found >= 0) {
                prefix = found;
                continue;
            }
            Restart(prefix, pixel, key, slot);
            prefix = pixel;
            if (At < End && *At == pixel) {
                FPrefix = prefix;
                const size_t run = RunLength(At, End, pixel);
                ExtendRun(pixel, 1, run);
                At += run;
                prefix = FPrefix;
            }
        }
        FPrefix = prefix;
    }

    // Count pixels of Value: pixel by pixel until the prefix is a run of
    // Value, then along the chain.
    void EncodeRun(uint8_t Value, size_t Count)
    {
        if (Count > 0 && !FStarted) {
            FPrefix = Value;
            FStarted = true;
            --Count;
        }
        for (; Count > 0; --Count) {
            if (const size_t position = FRuns.Position(FPrefix, Value); position > 0) {
                ExtendRun(Value, position, Count);
                return;
            }
            Step(Value);
        }
    }

    // The prefix, a run of Value at Position of its chain, takes Count more
    // pixels of Value.
    void ExtendRun(uint8_t Value, size_t Position, size_t Count)
    {
        const std::vector<uint16_t>& chain = FRuns.Chain(Value);
        for (;;) {
            const size_t length = chain.size();
            if (Position + Count <= length) {
                FPrefix = chain[Position + Count - 1];
                return;
            }
            // Along to the chain's end, then one pixel more makes a new entry.
            Count -= length - Position + 1;
            const int32_t end = chain[length - 1];
            const uint32_t key = (static_cast<uint32_t>(end) << 8) | Value;
            Restart(end, Value, key, FTable.Probe(key));
            FPrefix = Value;
            Position = 1;
        }
    }

    void Step(uint8_t Pixel)
    {
        const uint32_t key = (static_cast<uint32_t>(FPrefix) << 8) | Pixel;
        const int32_t slot = FTable.Probe(key);
        const int32_t found = FTable.CodeAt(slot);
        if (found >= 0) {
            FPrefix = found;
            return;
        }
        Restart(FPrefix, Pixel, key, slot);
        FPrefix = Pixel;
    }

    // Writes Prefix, which has no entry with Pixel after it, and adds that
    // entry in the free Slot, or clears a full table. Inlined: it runs for
    // every code of the frame.
    [[gnu::always_inline]] void Restart(int32_t Prefix, uint8_t Pixel, uint32_t Key, int32_t Slot)
    {
        Emit(Prefix);
        if (FNextFree >= MaxCodes - 1) {
            ClearTable();
            return;
        }
        FTable.Store(Slot, Key, FNextFree);
        FRuns.Added(Prefix, Pixel, FNextFree);
        ++FNextFree;
    }

    void ClearTable()
    {
        FTable.Clear();
        FRuns.Clear();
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
    bool FStarted = false;
    int32_t FPrefix = 0;
    THashTable FTable;
    TRunChains FRuns;
    TCodeWriter& FWriter;
};

TDecodeEnd DecodeRows(TLzwDecoder& Decoder, TGIFSubImage& Frame)
{
    size_t decoded = 0;
    const TDecodeEnd ended = Decoder.Run(Frame.Data(), decoded);
    Frame.Data().SetHeld(decoded);
    return ended;
}

// The rows are decoded in file order and then moved to their places; the
// frame stores them up to the lowest one reached.
TDecodeEnd DecodeInterlaced(TLzwDecoder& Decoder, TGIFSubImage& Frame)
{
    TGIFPixels fileOrder(Frame.Data().size());
    size_t decoded = 0;
    const TDecodeEnd ended = Decoder.Run(fileOrder, decoded);
    const size_t width = Frame.Width();
    const std::vector<int32_t> rows = RowOrder(Frame.Height(), true);
    size_t held = 0;
    for (size_t i = 0; i * width < decoded; ++i)
        held = std::max(held, static_cast<size_t>(rows[i]) * width + std::min(width, decoded - i * width));
    Frame.Data().Store(held);
    for (size_t i = 0; i * width < decoded; ++i)
        std::copy_n(fileOrder.HeldBytes() + i * width, std::min(width, decoded - i * width),
                    Frame.Data().HeldBytes() + static_cast<size_t>(rows[i]) * width);
    return ended;
}

} // namespace

THashTable::THashTable() : FSlots(Mask + 1, EmptySlot)
{
}

void THashTable::Clear()
{
    std::fill(FSlots.begin(), FSlots.end(), EmptySlot);
}

int32_t THashTable::Probe(uint32_t Key) const
{
    uint32_t slot = (Key * 0x9E3779B1u) >> (32 - SizeBits);
    for (uint32_t entry = FSlots[slot]; entry != EmptySlot && (entry >> 12) != Key; entry = FSlots[slot])
        slot = (slot + 1) & Mask;
    return static_cast<int32_t>(slot);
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
