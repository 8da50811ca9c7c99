/*
 * Reads and writes icon files. ReadIconFile checks the 6-byte header, walks the 16-byte directory
 * entries and passes each entry's byte range to ReadIconImage. ReadIconImage halves the DIB's
 * doubled height in a copy so ReadPackedDib decodes only the colour image, then copies the one-bit
 * mask rows that follow. WriteIconFile does the reverse for a single image. PreferredIconImage
 * picks one image from what ReadIconFile returns.
 */
#include "platform/win/gdi/IconFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/gdi/BmpFile.h"
#include "platform/win/kernel/ByteSource.h"
#include "platform/win/kernel/LittleEndian.h"

#include <cstdlib>
#include <cstring>

namespace detail {

namespace {

// Reserved, type and count, two bytes each. Each directory entry that follows is 16 bytes.
constexpr uint32_t DirectorySize = 6;
constexpr uint32_t EntrySize = 16;
constexpr uint16_t MaxImages = 256;

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic("Icon image is not valid");
}

// Each read returns an empty optional when it falls outside the data, and that turns into the same
// EInvalidGraphic.
template <typename T>
T Need(std::optional<T> value)
{
    if (!value)
        Invalid();
    return *value;
}

} // namespace

// The DIB's colour image (top half of its rows) and mask (the rows after the
// colour bits, one bit each).
TIconImage ReadIconImage(std::span<const uint8_t> dib)
{
    const TMemoryByteSource source(dib);
    const uint32_t headerSize = Need(source.U32(0));
    if (headerSize < 40 || dib.size() < 16)
        Invalid();
    // The header counts both halves; the colour image is the first.
    std::vector<uint8_t> colourDib(dib.begin(), dib.end());
    const int32_t fullHeight = int32_t(Need(source.U32(8)));
    const int32_t width = int32_t(Need(source.U32(4)));
    // An odd, zero or negative (top-down) height cannot split into two equal halves.
    if (fullHeight <= 0 || fullHeight % 2 != 0)
        Invalid();
    const int32_t height = fullHeight / 2;
    const uint32_t half = uint32_t(height);
    std::memcpy(colourDib.data() + 8, &half, 4);
    TSurface colour = ReadPackedDib(colourDib);
    TSurface mask(width, height, TSurfaceFormat{1, false, {}});
    // The mask follows the colour bits: bottom-up rows of one bit.
    const uint16_t bitCount = Need(source.U16(14));
    const uint32_t used = Need(source.U32(32));
    // Images of 8 bits or fewer have a colour table of biClrUsed entries, or 2^bitCount entries
    // when that is zero. For example, 4 bits with used 0 gives 16 entries, which is 64 bytes.
    const uint64_t colours = bitCount <= 8 ? (used ? used : (uint64_t(1) << bitCount)) : 0;
    // The mask starts after the header, the colour table and every colour row. 64-bit arithmetic
    // keeps large header values from wrapping.
    const uint64_t maskStart = headerSize + colours * 4 + uint64_t(RowStride(width, bitCount)) * uint64_t(height);
    const uint32_t maskStride = RowStride(width, 1);
    for (int32_t y = 0; y < height && maskStride > 0; ++y) {
        // Stored rows run bottom-up, so surface row y comes from stored row height-1-y. A row past
        // the end of the data throws.
        const auto row = source.Bytes(maskStart + uint64_t(height - 1 - y) * maskStride, maskStride);
        if (!row)
            Invalid();
        std::memcpy(mask.Row(y), row->data(), maskStride);
    }
    return TIconImage{std::move(colour), std::move(mask)};
}

std::vector<TIconImage> ReadIconFile(std::span<const uint8_t> bytes)
{
    const TMemoryByteSource source(bytes);
    if (Need(source.U16(0)) != 0 || Need(source.U16(2)) != 1)
        Invalid();
    const uint16_t count = Need(source.U16(4));
    if (count == 0 || count > MaxImages)
        Invalid();
    std::vector<TIconImage> images;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t entry = DirectorySize + uint64_t(i) * EntrySize;
        const uint32_t size = Need(source.U32(entry + 8));
        const uint32_t offset = Need(source.U32(entry + 12));
        // The bounds are checked without adding offset and size, so a huge pair cannot wrap around
        // and pass.
        if (offset > bytes.size() || size > bytes.size() - offset)
            Invalid();
        images.push_back(ReadIconImage(bytes.subspan(offset, size)));
    }
    return images;
}

std::vector<uint8_t> WriteIconFile(const TIconImage& image)
{
    std::vector<uint8_t> dib = WritePackedDib(image.colour);
    // The directory's DIB header records twice the colour height, to match the mask rows appended
    // below.
    const uint32_t fullHeight = uint32_t(image.colour.Height()) * 2;
    std::memcpy(dib.data() + 8, &fullHeight, 4);
    const uint32_t maskStride = RowStride(image.mask.Width(), 1);
    for (int32_t y = image.mask.Height() - 1; y >= 0; --y)
        dib.insert(dib.end(), image.mask.Row(y), image.mask.Row(y) + maskStride);
    // The size field at offset 20 receives the byte count after the 40-byte header.
    const uint32_t imageBytes = uint32_t(dib.size()) - 40;
    std::memcpy(dib.data() + 20, &imageBytes, 4);

    std::vector<uint8_t> out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    const uint32_t colours = image.colour.Format().Indexed() ? uint32_t(image.colour.Format().colours.size()) : 0;
    // One byte cannot hold 256 or more, so those sizes are written as 0.
    out.push_back(uint8_t(image.colour.Width() >= 256 ? 0 : image.colour.Width()));
    out.push_back(uint8_t(image.colour.Height() >= 256 ? 0 : image.colour.Height()));
    out.push_back(uint8_t(colours >= 256 ? 0 : colours));
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, uint32_t(image.colour.BitsPerPixel()));
    PutU32(out, uint32_t(dib.size()));
    // With a single directory entry, the image data starts at 6 + 16 = 22.
    PutU32(out, DirectorySize + EntrySize);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

// The images must not be empty, because front() is read first. The distance is |w-32| + |h-32|, so
// 48x48 and 16x16 both score 16. On a tie the deeper image wins; at equal depth the earlier one is
// kept.
const TIconImage& PreferredIconImage(const std::vector<TIconImage>& images)
{
    const TIconImage* best = &images.front();
    auto distance = [](const TIconImage& image) {
        return std::abs(image.colour.Width() - 32) + std::abs(image.colour.Height() - 32);
    };
    for (const TIconImage& image : images) {
        const int32_t d = distance(image), bestD = distance(*best);
        if (d < bestD || (d == bestD && image.colour.BitsPerPixel() > best->colour.BitsPerPixel()))
            best = &image;
    }
    return *best;
}

} // namespace detail
