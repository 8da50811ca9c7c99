#include "pictures/GIFImageLzw.h"

#include "pictures/GIFImageFrame.h"
#include "pictures/GIFImageStream.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <array>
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

// Codes from the data sub-blocks.
class TCodeReader {
public:
    TCodeReader(TStream* Stream, TGIFSubImage& Frame) : FStream(Stream), FFrame(Frame) {}

    // The next code of Width bits, or nothing when the data are used up.
    std::optional<int32_t> Read(int32_t Width)
    {
        while (FBits < Width) {
            if (FPosition == FLength && !NextBlock())
                return std::nullopt;
            FBuffer |= static_cast<uint32_t>(FBlock[FPosition++]) << FBits;
            FBits += 8;
        }
        const auto code = static_cast<int32_t>(FBuffer & ((1u << Width) - 1));
        FBuffer >>= Width;
        FBits -= Width;
        return code;
    }

    // Warns once that the pixels ran out before the frame was full.
    void UnderRun()
    {
        if (!FWarned)
            FFrame.Warning(1, "Decoder bit buffer under-run");
        FWarned = true;
    }

    // Moves past the 0 terminator.
    void SkipRest()
    {
        if (!FEnded)
            detail::GIFSkipSubBlocks(FStream);
        FEnded = true;
    }

private:
    bool NextBlock()
    {
        while (!FEnded) {
            const std::optional<uint8_t> size = detail::GIFReadByte(FStream);
            if (!size || *size == 0) {
                FEnded = true;
                return false;
            }
            FLength = FStream->Read(FBlock.data(), *size);
            FPosition = 0;
            if (FLength < *size) {
                FFrame.Warning(1, "Premature end of data");
                FWarned = true;
                FEnded = true;
            }
            if (FLength > 0)
                return true;
        }
        return false;
    }

    TStream* FStream;
    TGIFSubImage& FFrame;
    std::array<uint8_t, 255> FBlock{};
    int32_t FLength = 0;
    int32_t FPosition = 0;
    uint32_t FBuffer = 0;
    int32_t FBits = 0;
    bool FEnded = false;
    bool FWarned = false;
};

// Where decoded pixels go: the frame's rows in file order.
class TPixelSink {
public:
    explicit TPixelSink(TGIFSubImage& Frame)
        : FData(Frame.Data().data()), FWidth(Frame.Width()), FRows(RowOrder(Frame.Height(), Frame.Interlaced()))
    {
        if (!FRows.empty() && FWidth > 0)
            StartRow();
    }

    bool Full() const { return FRow >= FRows.size() || FWidth == 0; }

    // Takes the values from End back to Begin until the frame is full.
    void PutReversed(const uint16_t* Begin, const uint16_t* End)
    {
        while (End != Begin && !Full()) {
            const std::ptrdiff_t count = std::min(End - Begin, FRowEnd - FOut);
            for (std::ptrdiff_t i = 0; i < count; ++i)
                *FOut++ = static_cast<uint8_t>(*--End);
            if (FOut == FRowEnd) {
                ++FRow;
                if (!Full())
                    StartRow();
            }
        }
    }

private:
    void StartRow()
    {
        FOut = FData + static_cast<size_t>(FRows[FRow]) * static_cast<size_t>(FWidth);
        FRowEnd = FOut + FWidth;
    }

    uint8_t* FData;
    int32_t FWidth;
    std::vector<int32_t> FRows;
    size_t FRow = 0;
    uint8_t* FOut = nullptr;
    uint8_t* FRowEnd = nullptr;
};

// The decoder's string table and the expansion of one code.
class TLzwDecoder {
public:
    TLzwDecoder(int32_t MinimumCodeSize, TCodeReader& Reader, TPixelSink& Sink)
        : FClearCode(1 << MinimumCodeSize), FEndCode(FClearCode + 1), FMinimumCodeSize(MinimumCodeSize),
          FReader(Reader), FSink(Sink)
    {
    }

    // True when a code named no entry of the table.
    bool InvalidCode() const { return FInvalid; }

    void Run()
    {
        bool started = false;
        while (!FSink.Full()) {
            const std::optional<int32_t> code = started ? FReader.Read(FWidth) : FClearCode;
            started = true;
            if (!code) {
                FReader.UnderRun();
                return;
            }
            if (*code == FEndCode || !Decode(*code))
                return;
        }
    }

private:
    // False when decoding ends here.
    bool Decode(int32_t Code)
    {
        if (Code == FClearCode)
            return Restart();
        if (Code > FNextFree) {
            FInvalid = true;
            return false;
        }
        const int32_t incoming = Code;
        uint16_t* top = FStack.data();
        if (Code == FNextFree) {
            *top++ = static_cast<uint16_t>(FFirst);
            Code = FOld;
        }
        // Entries only ever point at older ones, so a walk ends within the
        // table; a longer one means the table is broken.
        for (int32_t steps = 0; Code >= FClearCode; ++steps) {
            if (steps >= MaxCodes)
                throw GIFException("Circular decoder table entry");
            *top++ = FSuffix[Code];
            Code = FPrefix[Code];
        }
        FFirst = Code;
        *top++ = static_cast<uint16_t>(FFirst);
        AddEntry();
        FOld = incoming;
        FSink.PutReversed(FStack.data(), top);
        return true;
    }

    // The table is reset; the first code after it is a pixel, or the end.
    bool Restart()
    {
        for (int32_t i = 0; i < MaxCodes; ++i) {
            FPrefix[i] = 0;
            FSuffix[i] = static_cast<uint16_t>(i < FClearCode ? i : 0);
        }
        FWidth = FMinimumCodeSize + 1;
        FLimit = 2 * FClearCode;
        FNextFree = FClearCode + 2;
        std::optional<int32_t> code;
        do
            code = FReader.Read(FWidth);
        while (code && *code == FClearCode);
        if (!code) {
            FReader.UnderRun();
            return false;
        }
        if (*code == FEndCode)
            return false;
        if (*code > FClearCode) {
            FInvalid = true;
            return false;
        }
        FFirst = FOld = *code;
        const auto pixel = static_cast<uint16_t>(*code);
        FSink.PutReversed(&pixel, &pixel + 1);
        return true;
    }

    void AddEntry()
    {
        if (FNextFree >= MaxCodes)
            return;
        FPrefix[FNextFree] = static_cast<uint16_t>(FOld);
        FSuffix[FNextFree] = static_cast<uint16_t>(FFirst);
        ++FNextFree;
        while (FNextFree >= FLimit && FLimit < MaxCodes) {
            FLimit *= 2;
            ++FWidth;
        }
    }

    const int32_t FClearCode;
    const int32_t FEndCode;
    const int32_t FMinimumCodeSize;
    TCodeReader& FReader;
    TPixelSink& FSink;
    int32_t FWidth = 0;
    int32_t FLimit = 0;
    int32_t FNextFree = 0;
    int32_t FFirst = 0;
    int32_t FOld = 0;
    bool FInvalid = false;
    std::array<uint16_t, MaxCodes> FPrefix{};
    std::array<uint16_t, MaxCodes> FSuffix{};
    // One string of at most 4096 values, plus the repeated first value.
    std::array<uint16_t, MaxCodes + 2> FStack{};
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
        const int32_t found = FTable.Lookup(key);
        if (found >= 0)
            return found;
        Emit(Prefix);
        if (FNextFree >= MaxCodes - 1)
            ClearTable();
        else
            FTable.Insert(key, FNextFree++);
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

void THashTable::Insert(uint32_t Key, int32_t Code)
{
    int32_t slot = FirstSlot(Key, Size);
    const int32_t step = slot == 0 ? 1 : Size - slot;
    while (FSlots[static_cast<size_t>(slot)] != EmptySlot) {
        slot -= step;
        if (slot < 0)
            slot += Size;
    }
    FSlots[static_cast<size_t>(slot)] = (Key << 12) | static_cast<uint32_t>(Code);
}

int32_t THashTable::Lookup(uint32_t Key) const
{
    int32_t slot = FirstSlot(Key, Size);
    const int32_t step = slot == 0 ? 1 : Size - slot;
    for (uint32_t entry = FSlots[static_cast<size_t>(slot)]; entry != EmptySlot;
         entry = FSlots[static_cast<size_t>(slot)]) {
        if ((entry >> 12) == Key)
            return static_cast<int32_t>(entry & 0xFFF);
        slot -= step;
        if (slot < 0)
            slot += Size;
    }
    return -1;
}

namespace detail {

void DecodeLzw(TGIFSubImage& Frame, TStream* Stream)
{
    std::fill(Frame.Data().begin(), Frame.Data().end(), 0);
    const std::optional<uint8_t> minimumCodeSize = GIFReadByte(Stream);
    if (!minimumCodeSize)
        return;
    // Wider codes would not fit the 4096-entry table.
    if (*minimumCodeSize > MaxMinimumCodeSize)
        throw GIFException("Invalid GIF data");
    TCodeReader reader(Stream, Frame);
    TPixelSink sink(Frame);
    TLzwDecoder decoder(*minimumCodeSize, reader, sink);
    decoder.Run();
    if (decoder.InvalidCode())
        Frame.Warning(1, "Invalid GIF data");
    reader.SkipRest();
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
