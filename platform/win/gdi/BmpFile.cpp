/*
 * Converts BMP files and packed DIBs to and from TSurface. ReadBmp checks the 14-byte file header
 * and passes the rest to ReadPackedDib, with the bits offset rebased to the DIB. ReadPackedDib
 * reads a core or info header, any bit-field masks and the colour table, then leaves decoding to
 * DibLayout and DecodeDib. WriteBmp prefixes a file header to the output of WritePackedDib. Every
 * malformed read ends in EInvalidGraphic, through Invalid or Need.
 */
#include "platform/win/gdi/BmpFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/gdi/Dib.h"
#include "platform/win/kernel/ByteSource.h"
#include "platform/win/kernel/LittleEndian.h"

#include <cstring>

namespace detail {

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic("Bitmap image is not valid");
}

// A missing read (out of range) becomes an EInvalidGraphic.
uint32_t Need(std::optional<uint32_t> value)
{
    if (!value)
        Invalid();
    return *value;
}

uint16_t Need(std::optional<uint16_t> value)
{
    if (!value)
        Invalid();
    return *value;
}

// The 12-byte core form supplies only 16-bit width, height, planes and bit count. Sizes from 13 to
// 39 are rejected, and larger headers are read for their first 40 bytes.
BITMAPINFOHEADER ReadHeader(const TByteSource& source, uint32_t size)
{
    BITMAPINFOHEADER header;
    if (size == CoreHeaderSize) {
        header.biWidth = Need(source.U16(4));
        header.biHeight = Need(source.U16(6));
        header.biPlanes = Need(source.U16(8));
        header.biBitCount = Need(source.U16(10));
        return header;
    }
    if (size < InfoHeaderSize)
        Invalid();
    header.biWidth = LONG(Need(source.U32(4)));
    header.biHeight = LONG(Need(source.U32(8)));
    header.biPlanes = Need(source.U16(12));
    header.biBitCount = Need(source.U16(14));
    header.biCompression = Need(source.U32(16));
    header.biSizeImage = Need(source.U32(20));
    header.biClrUsed = Need(source.U32(32));
    return header;
}

} // namespace

TSurface ReadPackedDib(std::span<const uint8_t> bytes, uint32_t bitsOffset)
{
    const TMemoryByteSource source(bytes);
    const uint32_t headerSize = Need(source.U32(0));
    const BITMAPINFOHEADER header = ReadHeader(source, headerSize);
    uint64_t offset = headerSize;
    DWORD masks[3] = {};
    if (header.biCompression == BI_BITFIELDS) {
        // Masks follow a plain info header; longer headers hold them inside.
        for (uint64_t i = 0; i < 3; ++i)
            masks[i] = Need(source.U32(InfoHeaderSize + 4 * i));
        if (headerSize == InfoHeaderSize)
            offset += 12;
    }
    std::vector<RGBQUAD> colours;
    if (header.biBitCount <= 8) {
        // The & 15 keeps the shift under 32. For 4 bits with biClrUsed 6 the table has 6 entries,
        // and with biClrUsed 0 it has 16.
        const uint32_t most = 1u << (header.biBitCount & 15);
        const uint32_t count = header.biClrUsed && header.biClrUsed < most ? header.biClrUsed : most;
        // Core tables use 3-byte entries and info tables 4-byte entries; only blue, green and red
        // are read.
        const uint32_t entrySize = headerSize == CoreHeaderSize ? 3 : 4;
        for (uint32_t i = 0; i < count; ++i, offset += entrySize) {
            const auto entry = source.Bytes(offset, 3);
            if (!entry)
                Invalid();
            colours.push_back(RGBQUAD{(*entry)[0], (*entry)[1], (*entry)[2], 0});
        }
    }
    const TDibLayout layout = DibLayout(header, colours, masks);
    const uint64_t start = bitsOffset ? bitsOffset : offset;
    if (start > bytes.size())
        Invalid();
    return DecodeDib(layout, bytes.subspan(size_t(start)));
}

TSurface ReadBmp(std::span<const uint8_t> bytes)
{
    const TMemoryByteSource source(bytes);
    if (bytes.size() < FileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        Invalid();
    const uint32_t bitsOffset = Need(source.U32(10));
    // The offset counts from the file start, so values 1 to 13 would point into the file header.
    // Example: 54 becomes 40, which lies just after a 40-byte info header.
    if (bitsOffset != 0 && bitsOffset < FileHeaderSize)
        Invalid();
    return ReadPackedDib(bytes.subspan(FileHeaderSize), bitsOffset ? bitsOffset - FileHeaderSize : 0);
}

std::vector<uint8_t> WritePackedDib(const TSurface& surface)
{
    // 16-bit 565 surfaces are written as BI_BITFIELDS with the three masks below; other surfaces
    // are written as BI_RGB. Monochrome surfaces get StandardColours(1) as their table.
    const bool bitFields = surface.BitsPerPixel() == 16 && surface.Format().rgb565;
    std::vector<RGBQUAD> colours = surface.Monochrome() ? StandardColours(1) : surface.Format().colours;
    std::vector<uint8_t> out;
    PutU32(out, InfoHeaderSize);
    PutU32(out, uint32_t(surface.Width()));
    PutU32(out, uint32_t(surface.Height()));
    PutU16(out, 1);
    PutU16(out, uint32_t(surface.BitsPerPixel()));
    PutU32(out, bitFields ? BI_BITFIELDS : BI_RGB);
    // biSizeImage is stride times height; both resolutions are written as 0.
    PutU32(out, surface.Stride() * uint32_t(surface.Height()));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, uint32_t(colours.size()));
    PutU32(out, 0);
    if (bitFields) {
        PutU32(out, 0xF800);
        PutU32(out, 0x07E0);
        PutU32(out, 0x001F);
    }
    for (const RGBQUAD& quad : colours) {
        out.push_back(quad.rgbBlue);
        out.push_back(quad.rgbGreen);
        out.push_back(quad.rgbRed);
        out.push_back(0);
    }
    const std::vector<uint8_t> bits = BottomUpBits(surface);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

std::vector<uint8_t> WriteBmp(const TSurface& surface)
{
    const std::vector<uint8_t> dib = WritePackedDib(surface);
    // Everything in the DIB before the bits is the header, masks and table. For 8 bits with 256
    // colours that is 40 + 1024, giving a bits offset of 1078.
    const uint32_t colourBytes = uint32_t(dib.size()) - surface.Stride() * uint32_t(surface.Height());
    std::vector<uint8_t> out{'B', 'M'};
    PutU32(out, FileHeaderSize + uint32_t(dib.size()));
    PutU32(out, 0);
    PutU32(out, FileHeaderSize + colourBytes);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

} // namespace detail
