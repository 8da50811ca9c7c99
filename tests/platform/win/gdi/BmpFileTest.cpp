// Bitmap files and device-independent bits: round trips in every depth,
// packed (RLE) data, bad files, and ImageMagick reading what we write.
#include "platform/win/gdi/BmpFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/gdi/Dib.h"
#include "platform/win/gdi/PngWriter.h"
#include "platform/win/gdi/Shapes.h"
#include "tests/support/GdiCanvas.h"
#include "tests/support/OutsideImageTool.h"

#include <fstream>

#include <gtest/gtest.h>

using namespace detail;

namespace {

// A surface whose pixels differ from their neighbours, in the given format.
TSurface Sample(int32_t width, int32_t height, const TSurfaceFormat& format)
{
    TSurface surface(width, height, format);
    const uint32_t mask = surface.ValueMask();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Indexed formats get x + 3y, so neighbours differ by 1 across and by 3 down; other
            // formats spread x and y across several bytes of the value. The mask then cuts each
            // value to what the depth can hold.
            const uint32_t value = format.Indexed() ? uint32_t(x + 3 * y) : uint32_t(x * 0x10305 + y * 0x70B00D);
            surface.SetValue(x, y, value & mask);
        }
    return surface;
}

const std::vector<TSurfaceFormat>& AllFormats()
{
    // The second 1-bit entry carries its own two-colour palette while the first has none; the two
    // 16-bit entries differ only in their boolean flag.
    static const std::vector<TSurfaceFormat> formats = {{1, false, {}},
                                                        {1, false, {RGBQUAD{0, 0, 200, 0}, RGBQUAD{0, 200, 0, 0}}},
                                                        {4, false, StandardColours(4)},
                                                        {8, false, StandardColours(8)},
                                                        {16, false, {}},
                                                        {16, true, {}},
                                                        {24, false, {}},
                                                        {32, false, {}}};
    return formats;
}

class TTempFolder {
public:
    // The name joins the run's random seed with this object's address, so two instances alive at
    // once get different folders.
    TTempFolder()
        : FPath(std::filesystem::temp_directory_path() /
                ("gdi-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this))))
    {
        std::filesystem::create_directories(FPath);
    }
    // Everything written inside is removed when the folder goes out of scope.
    ~TTempFolder() { std::filesystem::remove_all(FPath); }
    std::filesystem::path operator/(const std::string& name) const { return FPath / name; }

private:
    std::filesystem::path FPath;
};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A packed-DIB header for hand-made bits.
std::vector<uint8_t> InfoHeader(int32_t width, int32_t height, int32_t bits, DWORD compression,
                                const std::vector<RGBQUAD>& colours)
{
    // A 0 by 0 surface yields just the header and palette for the depth. The lambda then writes
    // little-endian DWORDs at the BITMAPINFOHEADER offsets of biWidth (4), biHeight (8) and
    // biCompression (16).
    TSurface blank(0, 0, TSurfaceFormat{bits, false, colours});
    std::vector<uint8_t> dib = WritePackedDib(blank);
    auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            dib[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    put(4, uint32_t(width));
    put(8, uint32_t(height));
    put(16, compression);
    return dib;
}

} // namespace

TEST(BmpFile, RoundTripsEveryDepth)
{
    for (const TSurfaceFormat& format : AllFormats()) {
        const TSurface original = Sample(7, 3, format);
        // Each format is written as a BMP and read back; the depth must survive and every pixel's
        // colour must match.
        const TSurface read = ReadBmp(WriteBmp(original));
        EXPECT_EQ(read.BitsPerPixel(), format.bitsPerPixel);
        EXPECT_EQ(Colours(read), Colours(original)) << format.bitsPerPixel << " bits";
    }
}

TEST(BmpFile, ReadsPackedRuns)
{
    const std::vector<RGBQUAD> colours = StandardColours(4);
    const struct {
        const char* name;
        int32_t bits;
        DWORD compression;
        std::vector<uint8_t> data;
        std::vector<uint32_t> indices; // top row first, 4 x 3
    } cases[] = {
        {"RLE8 runs, absolute run, end of line, end of bitmap",
         8,
         BI_RLE8,
         {3, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 4, 0, 0, 1},
         {0, 0, 0, 0, 1, 2, 3, 0, 9, 9, 9, 0}},
        {"RLE8 delta skips pixels", 8, BI_RLE8, {1, 12, 0, 2, 2, 1, 1, 14, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 14, 12, 0, 0, 0}},
        {"RLE4 alternating nibbles",
         4,
         BI_RLE4,
         {4, 0x9C, 0, 0, 0, 3, 0x12, 0x30, 0, 1},
         {0, 0, 0, 0, 1, 2, 3, 0, 9, 12, 9, 12}},
        {"Runs past the width are cut", 8, BI_RLE8, {9, 5, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5, 5}},
    };
    // Rows are stored bottom up, so the first data fills the last row. In the first case, 3,9
    // paints three 9s; 0,0 ends the line; 0,3 starts an absolute run of 1,2,3 padded to an even
    // byte count; 4,0 paints four zeros; and 0,1 ends the bitmap. In the delta case, 0,2,2,1 moves
    // 2 right and 1 row up, which puts 14 at x = 3 of the middle row.
    for (const auto& c : cases) {
        std::vector<uint8_t> dib = InfoHeader(4, 3, c.bits, c.compression, c.bits == 4 ? colours : StandardColours(8));
        dib.insert(dib.end(), c.data.begin(), c.data.end());
        // The surface is read from a packed DIB directly, with no file header.
        const TSurface surface = ReadPackedDib(dib);
        std::vector<uint32_t> indices;
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
                indices.push_back(surface.Value(x, y));
        EXPECT_EQ(indices, c.indices) << c.name;
    }
}

TEST(BmpFile, RejectsBadFilesClearly)
{
    const std::vector<uint8_t> good = WriteBmp(Sample(4, 4, TSurfaceFormat{24, false, {}}));
    // Patched overwrites bytes in a copy of the good file. The offsets follow the BMP layout: 10
    // is the bits offset, 14 the header size, 18 the width, 22 the height, 28 the bit count and 30
    // the compression.
    auto changed = [&](size_t at, const std::vector<uint8_t>& bytes) { return Patched(good, at, bytes); };
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"not BM", changed(0, {'B', 'N'})},
        {"truncated bits", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"huge width", changed(18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"negative width", changed(18, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"most negative height", changed(22, {0, 0, 0, 0x80})},
        {"unknown depth", changed(28, {7, 0})},
        {"unknown compression", changed(30, {9, 0, 0, 0})},
        {"RLE on 24 bits", changed(30, {BI_RLE8, 0, 0, 0})},
        {"bits offset past the end", changed(10, {0xFF, 0xFF, 0, 0})},
        {"header size too small", changed(14, {20, 0, 0, 0})},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ReadBmp(c.file), EInvalidGraphic) << c.name;
    std::vector<uint8_t> endless = InfoHeader(4, 3, 8, BI_RLE8, StandardColours(8));
    // Two runs of two pixels fill part of a row, then the data stops with no end-of-bitmap code.
    endless.insert(endless.end(), {2, 1, 2, 1});
    EXPECT_THROW(ReadPackedDib(endless), EInvalidGraphic) << "packed data without an end";
}

TEST(Dib, GetAndSetBitsUseBottomUpDwordAlignedRows)
{
    TGdiCanvas canvas(3, 2);
    SetPixel(canvas.Dc(), 0, 0, RGB(1, 2, 3));
    SetPixel(canvas.Dc(), 2, 1, RGB(4, 5, 6));
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    // Filling with 0xEE shows which bytes GetDIBits writes: the row padding comes back as zeros.
    std::vector<uint8_t> bits(24, 0xEE);
    // A positive height asks for bottom-up rows; the call returns the number of scan lines copied.
    EXPECT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u) << "rows of 9 bytes padded to 12";
    // The bottom row comes first: its last pixel is (4, 5, 6) in blue-green-red order.
    EXPECT_EQ(std::vector<uint8_t>(bits.begin() + 6, bits.begin() + 12), (std::vector<uint8_t>{6, 5, 4, 0, 0, 0}));
    // Bytes 12 to 14 start the second stored row, the top row, whose first pixel (1, 2, 3) appears
    // with its bytes reversed.
    EXPECT_EQ(std::vector<uint8_t>(bits.begin() + 12, bits.begin() + 15), (std::vector<uint8_t>{3, 2, 1}));

    // A negative height asks for top-down rows, so the first byte is the blue byte of the top-left
    // pixel.
    info.bmiHeader.biHeight = -2;
    std::vector<uint8_t> topDown(24);
    GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 2, topDown.data(), &info, DIB_RGB_COLORS);
    EXPECT_EQ(topDown[0], 3);

    TGdiCanvas copy(3, 2);
    // Writing the top-down bits into a fresh canvas reproduces every pixel.
    EXPECT_EQ(SetDIBits(copy.Dc(), copy.Bitmap(), 0, 2, topDown.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(copy.Rows(canvas.DefaultLegend()), canvas.Rows(canvas.DefaultLegend()));
    EXPECT_EQ(GetPixel(copy.Dc(), 2, 1), RGB(4, 5, 6));
}

TEST(Dib, HeaderQueryAndPaletteDepths)
{
    TGdiCanvas canvas(5, 4, 8);
    SetPixel(canvas.Dc(), 0, 0, RGB(255, 0, 0));
    BITMAPINFO info{};
    // With null bits only the header is filled: the depth of 8, and 32 bytes, because 5-byte rows
    // pad to 8.
    EXPECT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 4, nullptr, &info, DIB_RGB_COLORS), 4);
    EXPECT_EQ(info.bmiHeader.biBitCount, 8);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 32u);
    std::vector<uint8_t> bits(32);
    GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 4, bits.data(), &info, DIB_RGB_COLORS);
    // Offset 24 starts the fourth stored row, which is the top row, so the byte there is the
    // palette index of pixel (0, 0).
    const RGBQUAD top = info.bmiColors[bits[24]];
    EXPECT_EQ(ColorOfQuad(top), RGB(255, 0, 0));
    // A 1-bit copy takes the nearer of black and white: red is nearer black.
    info.bmiHeader.biBitCount = 1;
    // 1-bit rows of 5 pixels pad to 4 bytes, 16 in all; byte 12 holds the top row.
    std::vector<uint8_t> mono(16);
    GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 4, mono.data(), &info, DIB_RGB_COLORS);
    // 0x78 is the bit pattern 0,1,1,1,1: the red pixel gets index 0 and the other four get index
    // 1, which the palette sets to white.
    EXPECT_EQ(mono[12], 0x78);
    EXPECT_EQ(ColorOfQuad(info.bmiColors[1]), RGB(255, 255, 255));
}

TEST(ImageFilesOutside, ImageMagickReadsOurBitmapsAndPng)
{
    // The test needs ImageMagick, which REQUIRE_TOOL checks first.
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    TTempFolder folder;
    for (const TSurfaceFormat& format : AllFormats()) {
        const TSurface original = Sample(9, 5, format);
        const auto file = folder / ("depth" + std::to_string(format.bitsPerPixel) + ".bmp");
        WriteFile(file, WriteBmp(original));
        // Every depth must be identified as BMP3 at the sample's size.
        EXPECT_EQ(outside_tool::Identify(file, "%m %w %h"), "BMP3 9 5");
        EXPECT_EQ(outside_tool::Pixels(file), Colours(original)) << format.bitsPerPixel << " bits";
    }
    const TSurface picture = Sample(6, 4, TSurfaceFormat{32, false, {}});
    const auto png = folder / "picture.png";
    ASSERT_TRUE(SavePng(picture, png.string()));
    EXPECT_EQ(outside_tool::Identify(png, "%m %w %h"), "PNG 6 4");
    EXPECT_EQ(outside_tool::Pixels(png), Colours(picture));
}

TEST(ImageFilesOutside, WeReadImageMagicksPackedBitmaps)
{
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    TTempFolder folder;
    const auto plain = folder / "plain.bmp";
    WriteFile(plain, WriteBmp(Sample(13, 6, TSurfaceFormat{8, false, StandardColours(8)})));
    const auto packed = folder / "packed.bmp";
    // ImageMagick writes an RLE-packed palette bitmap, and the check after it confirms that the
    // output really is compressed.
    ASSERT_TRUE(outside_tool::Convert(plain, "-type Palette -compress RLE", "BMP3:" + packed.string()));
    ASSERT_EQ(outside_tool::Identify(packed, "%C"), "RLE");
    // Our reader must give the same colours that ImageMagick reads from its own file.
    EXPECT_EQ(Colours(ReadBmp(ReadFile(packed))), outside_tool::Pixels(packed));
}
