/*
 * Encodes a surface as an 8-bit RGB PNG. RawRows flattens each row to a filter byte of 0 followed
 * by red, green and blue per pixel. zlib's compress2 deflates those rows, and PutChunk frames the
 * signature's IHDR, IDAT and IEND chunks with their lengths and CRCs. SavePng writes the encoded
 * bytes to a host file.
 */
#include "platform/win/gdi/PngWriter.h"

#include "platform/rtl/Exceptions.h"

#include <fstream>

#include <zlib.h>

namespace detail {

namespace {

// Big-endian, as PNG stores every integer.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutU32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the chunk type and data but not the length.
    PutU32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Each row: filter type 0, then red, green, blue of each pixel.
std::vector<uint8_t> RawRows(const TSurface& surface)
{
    std::vector<uint8_t> raw;
    raw.reserve(size_t(surface.Height()) * (1 + size_t(surface.Width()) * 3));
    for (int32_t y = 0; y < surface.Height(); ++y) {
        raw.push_back(0);
        for (int32_t x = 0; x < surface.Width(); ++x) {
            const COLORREF color = surface.ColorOf(surface.Value(x, y));
            raw.push_back(GetRValue(color));
            raw.push_back(GetGValue(color));
            raw.push_back(GetBValue(color));
        }
    }
    return raw;
}

} // namespace

std::vector<uint8_t> EncodePng(const TSurface& surface)
{
    const std::vector<uint8_t> raw = RawRows(surface);
    // compressBound gives the worst-case output size, so one compress2 call always has room. Any
    // failure is reported as out of memory.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_SPEED) != Z_OK)
        throw EOutOfMemory("Out of memory");
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, uint32_t(surface.Width()));
    PutU32(header, uint32_t(surface.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter choice, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

bool SavePng(const TSurface& surface, const std::string& hostPath)
{
    const std::vector<uint8_t> bytes = EncodePng(surface);
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The result is false when the file could not be opened or written, since the stream's failure
    // state carries through to flush.
    return bool(out.flush());
}

} // namespace detail
