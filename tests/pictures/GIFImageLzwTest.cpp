// The LZW coding of frames: our encoder's output read back by our decoder and
// by giflib, hand-made code streams for the decoder's edge cases.
#include "GIFTestSupport.h"

#include "pictures/GIFImageLzw.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace giftest;

namespace {

// Codes of the given widths packed least significant bit first into one
// sub-block after the minimum code size, then the terminator.
std::string PackCodes(uint8_t MinimumCodeSize, const std::vector<std::pair<int, int>>& Codes, bool Terminator = true)
{
    std::string data;
    uint32_t buffer = 0;
    int bits = 0;
    for (const auto& [code, width] : Codes) {
        buffer |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            data += static_cast<char>(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        data += static_cast<char>(buffer & 0xFF);
    std::string bytes(1, static_cast<char>(MinimumCodeSize));
    bytes += static_cast<char>(data.size());
    bytes += data;
    if (Terminator)
        bytes += '\0';
    return bytes;
}

std::vector<uint8_t> RandomPixels(size_t Count, int Colors, unsigned Seed)
{
    std::mt19937 random(Seed);
    std::vector<uint8_t> pixels(Count);
    for (auto& p : pixels)
        p = static_cast<uint8_t>(random() % static_cast<unsigned>(Colors));
    return pixels;
}

// The sizes of the data sub-blocks of the first frame of a file we wrote
// (global map of ColorBits, no extensions).
std::vector<int> SubBlockSizes(const std::string& File, size_t DataStart)
{
    std::vector<int> sizes;
    for (size_t at = DataStart + 1; at < File.size() && File[at] != 0; at += static_cast<uint8_t>(File[at]) + 1)
        sizes.push_back(static_cast<uint8_t>(File[at]));
    return sizes;
}

} // namespace

TEST(GIFLzw, EncoderOutputDecodesToTheSamePixelsHereAndInGiflib)
{
    struct Case {
        uint16_t Width, Height;
        int Colors;
        bool Interlaced;
    };
    const Case cases[] = {
        {1, 1, 2, false},       {7, 3, 2, false},      {64, 64, 4, false}, {33, 17, 16, true},
        {300, 200, 256, false}, {301, 199, 256, true}, {1, 5, 256, true},  {500, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Width << "x" << c.Height << " colours " << c.Colors);
        TRecordingImage image;
        image.Header().SetWidth(c.Width);
        image.Header().SetHeight(c.Height);
        FillMap(image.Header().ColorMap(), c.Colors);
        const std::vector<uint8_t> pixels = RandomPixels(size_t{c.Width} * c.Height, c.Colors, c.Width);
        AddFrame(image, c.Width, c.Height, pixels)->SetInterlaced(c.Interlaced);
        const std::string file = SaveToString(image);

        TRecordingImage again;
        LoadFromString(again, file);
        ASSERT_EQ(again.Images().Count(), 1);
        EXPECT_EQ(PixelsOf(again.Images().SubImages(0)), pixels);
        EXPECT_EQ(again.Images().SubImages(0)->Interlaced(), c.Interlaced);
        EXPECT_TRUE(again.Warnings.empty());

        const TOracleImage oracle = GiflibDecode(file);
        ASSERT_EQ(oracle.Frames.size(), 1u);
        EXPECT_EQ(oracle.Frames[0].Pixels, pixels);
    }
}

TEST(GIFLzw, LongRunsReachTwelveBitCodesAndClearTheTable)
{
    // Random 8-bit noise fills the table many times over.
    TGIFImage image;
    FillMap(image.Header().ColorMap(), 256);
    const std::vector<uint8_t> pixels = RandomPixels(512 * 512, 256, 7);
    AddFrame(image, 512, 512, pixels);
    const std::string file = SaveToString(image);
    EXPECT_EQ(file[13 + 768 + 10], 8) << "minimum code size";
    const std::vector<int> sizes = SubBlockSizes(file, 13 + 768 + 10);
    ASSERT_GT(sizes.size(), 2u);
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        ASSERT_EQ(sizes[i], 254);
    EXPECT_LE(sizes.back(), 254);
    EXPECT_EQ(GiflibDecode(file).Frames.at(0).Pixels, pixels);
}

TEST(GIFLzw, SmallFramesUseCodeSizeTwo)
{
    // 1 x 1 with two colours: size 2, then clear (4), pixel 1, end (5) in 3
    // bits each, least significant first: 0x4C 0x01.
    TGIFImage image;
    FillMap(image.Header().ColorMap(), 2);
    AddFrame(image, 1, 1, {1});
    const std::string file = SaveToString(image);
    EXPECT_EQ(file.substr(13 + 6 + 10), std::string("\x02\x02\x4C\x01\x00;", 6));
}

TEST(GIFLzw, PixelsAboveTheColourTableWidenTheCodes)
{
    // A 2-colour map but pixel 9: the codes must be wide enough for it, or
    // the pixel would read as a control code.
    TGIFImage image;
    FillMap(image.Header().ColorMap(), 2);
    const std::vector<uint8_t> pixels{0, 9, 1, 9, 9, 0};
    AddFrame(image, 3, 2, pixels);
    const std::string file = SaveToString(image);
    EXPECT_EQ(file[13 + 6 + 10], 4);
    EXPECT_EQ(GiflibDecode(file).Frames.at(0).Pixels, pixels);
    TGIFImage again;
    LoadFromString(again, file);
    EXPECT_EQ(PixelsOf(again.Images().SubImages(0)), pixels);
}

TEST(GIFLzw, InterlacedFramesOfEveryShortHeightKeepTheirRows)
{
    for (uint16_t height = 1; height <= 9; ++height) {
        SCOPED_TRACE(height);
        TGIFImage image;
        FillMap(image.Header().ColorMap(), 16);
        std::vector<uint8_t> pixels;
        for (uint8_t y = 0; y < height; ++y)
            pixels.insert(pixels.end(), {y, y, static_cast<uint8_t>(15 - y)});
        AddFrame(image, 3, height, pixels)->SetInterlaced(true);
        const std::string file = SaveToString(image);
        EXPECT_EQ(GiflibDecode(file).Frames.at(0).Pixels, pixels);
        TGIFImage again;
        LoadFromString(again, file);
        EXPECT_EQ(PixelsOf(again.Images().SubImages(0)), pixels);
    }
}

TEST(GIFLzw, DecoderEdgeCases)
{
    struct Case {
        const char* Name;
        std::string Data;
        std::vector<uint8_t> Pixels;
        const char* Warning; // nullptr: none
    };
    const Case cases[] = {
        // clear, 1, 0, 1 (new entry 6 = "1 0"), end.
        {"plain", PackCodes(2, {{4, 3}, {1, 3}, {0, 3}, {1, 3}, {5, 3}}), {1, 0, 1, 0}, nullptr},
        // clear, 1, 6 before it exists ("1 1"), end.
        {"code equal to next free", PackCodes(2, {{4, 3}, {1, 3}, {6, 3}, {5, 3}}), {1, 1, 1, 0}, nullptr},
        {"first code after a clear is the end", PackCodes(2, {{4, 3}, {5, 3}, {1, 3}}), {0, 0, 0, 0}, nullptr},
        // The last string runs past the frame: only its start is kept.
        {"string past the frame's end", PackCodes(2, {{4, 3}, {1, 3}, {6, 3}, {6, 3}, {5, 3}}), {1, 1, 1, 1}, nullptr},
        {"codes after the end are ignored", PackCodes(2, {{4, 3}, {1, 3}, {5, 3}, {1, 3}, {1, 3}}), {1, 0, 0, 0}, nullptr},
        {"several clears",
         PackCodes(2, {{4, 3}, {4, 3}, {1, 3}, {4, 3}, {0, 3}, {1, 3}, {1, 3}, {5, 3}}),
         {1, 0, 1, 1},
         nullptr},
        // clear, 1, then 7: above the next free code 6.
        {"code above next free", PackCodes(2, {{4, 3}, {1, 3}, {7, 3}, {1, 3}, {5, 3}}), {1, 0, 0, 0}, "Invalid GIF data"},
        {"first code after a clear names no pixel",
         PackCodes(2, {{4, 3}, {6, 3}, {5, 3}}),
         {0, 0, 0, 0},
         "Invalid GIF data"},
        {"terminator before the pixels", PackCodes(2, {{4, 3}, {1, 3}}), {1, 0, 0, 0}, "Decoder bit buffer under-run"},
        {"cut inside a sub-block", std::string("\x02\x05\x0C", 3), {1, 0, 0, 0}, "Premature end of data"},
        {"no data at all", std::string(), {0, 0, 0, 0}, nullptr},
        {"minimum code size 0", PackCodes(0, {{1, 1}, {0, 1}, {0, 2}, {2, 2}}), {0, 0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingImage image;
        LoadFromString(image, FileWith(FrameBytes(2, 2, c.Data), !c.Data.empty() && c.Data.back() == '\0'));
        ASSERT_EQ(image.Images().Count(), 1);
        EXPECT_EQ(PixelsOf(image.Images().SubImages(0)), c.Pixels);
        if (c.Warning)
            EXPECT_TRUE(image.Warned(c.Warning));
        else
            EXPECT_TRUE(image.Warnings.empty()) << image.Warnings.front().Message;
    }
}

TEST(GIFLzw, InterlacedFrameCutShortKeepsItsRowsInPlace)
{
    // Rows of a 2 x 4 frame come as 0, 2, 1, 3; the data hold two of them.
    TRecordingImage image;
    LoadFromString(
        image, FileWith(FrameBytes(2, 4, PackCodes(2, {{4, 3}, {1, 3}, {0, 3}, {1, 3}, {0, 4}}), 0x40), true, 2, 4));
    ASSERT_EQ(image.Images().Count(), 1);
    EXPECT_EQ(PixelsOf(image.Images().SubImages(0)), (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(image.Warned("Decoder bit buffer under-run"));
}

TEST(GIFLzw, DataAfterTheTerminatorIsTheNextBlock)
{
    // The end code is followed by more sub-blocks: the decoder skips them and
    // the following frame is read.
    const std::string data = PackCodes(2, {{4, 3}, {1, 3}, {5, 3}});
    std::string skipped = data.substr(0, data.size() - 1) + std::string("\x03xyz\x00", 5);
    TRecordingImage image;
    LoadFromString(image, FileWith(FrameBytes(2, 2, skipped) + FrameBytes(2, 2, data)));
    EXPECT_EQ(image.Images().Count(), 2);
    EXPECT_TRUE(image.Warnings.empty());
}

TEST(GIFLzw, MinimumCodeSizeAboveElevenIsRefused)
{
    for (uint8_t size : {12, 13, 255}) {
        TGIFImage image;
        std::string data(1, static_cast<char>(size));
        data += std::string("\x02\xFF\xFF\x00", 4);
        EXPECT_THROW(LoadFromString(image, FileWith(FrameBytes(2, 2, data))), GIFException);
    }
}

TEST(GIFLzw, HashTableFindsWhatWasInserted)
{
    // 4095 keys of 20 bits in 8192 slots: many share a first slot and probe on.
    THashTable table;
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < 4095; ++i)
        keys.push_back((i * 2654435761u) >> 12);
    for (size_t i = 0; i < keys.size(); ++i)
        table.Insert(keys[i], static_cast<int32_t>(i));
    for (size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(table.Lookup(keys[i]), static_cast<int32_t>(i));
    EXPECT_EQ(table.Lookup(0xFFFFE), -1);
    table.Clear();
    EXPECT_EQ(table.Lookup(keys[5]), -1);
}

namespace {

// A plain LZW coder, pixel by pixel with a map for the table, with the same
// code widths and table clearing as ours: the codes of Pixels (in file order)
// packed as in the file, without the sub-block sizes.
std::string PlainLzwCodes(const std::vector<uint8_t>& Pixels, int ColorBits)
{
    const int clear = 1 << ColorBits;
    const int initialWidth = ColorBits + 1;
    int width = initialWidth, maxCode = (1 << width) - 1, nextFree = 0;
    bool clearPending = false;
    std::map<std::pair<int, int>, int> table;
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    const auto emit = [&](int code) {
        buffer |= static_cast<uint32_t>(code) << bits;
        for (bits += width; bits >= 8; bits -= 8, buffer >>= 8)
            out += static_cast<char>(buffer & 0xFF);
        if (clearPending) {
            width = initialWidth;
            maxCode = (1 << width) - 1;
            clearPending = false;
        } else if (nextFree > maxCode) {
            ++width;
            maxCode = width == 12 ? 4096 : (1 << width) - 1;
        }
    };
    const auto clearTable = [&] {
        table.clear();
        nextFree = clear + 2;
        clearPending = true;
        emit(clear);
    };
    clearTable();
    int prefix = Pixels.at(0);
    for (size_t i = 1; i < Pixels.size(); ++i) {
        const auto found = table.find({prefix, Pixels[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (nextFree >= 4095)
            clearTable();
        else
            table[{prefix, Pixels[i]}] = nextFree++;
        prefix = Pixels[i];
    }
    emit(prefix);
    emit(clear + 1);
    if (bits > 0)
        out += static_cast<char>(buffer & 0xFF);
    return out;
}

// The frame's pixels in the order the file stores its rows.
std::vector<uint8_t> FileOrder(const std::vector<uint8_t>& Pixels, size_t Width, bool Interlaced)
{
    if (!Interlaced)
        return Pixels;
    std::vector<uint8_t> ordered;
    const size_t height = Pixels.size() / Width;
    for (const auto& [start, step] : std::vector<std::pair<size_t, size_t>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (size_t y = start; y < height; y += step)
            ordered.insert(ordered.end(), Pixels.begin() + static_cast<std::ptrdiff_t>(y * Width),
                           Pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * Width));
    return ordered;
}

// Runs of random lengths up to MaxRun of random values below Colors.
std::vector<uint8_t> RunsOfPixels(size_t Count, int Colors, size_t MaxRun, unsigned Seed)
{
    std::mt19937 random(Seed);
    std::vector<uint8_t> pixels;
    while (pixels.size() < Count)
        pixels.insert(pixels.end(), std::min<size_t>(1 + random() % MaxRun, Count - pixels.size()),
                      static_cast<uint8_t>(random() % static_cast<unsigned>(Colors)));
    return pixels;
}

// The first frame's code bytes (sub-blocks joined) of a file with a global
// map of 2 ^ ColorBits colours and no extensions.
std::string FirstFrameCodes(const std::string& File, int ColorBits)
{
    size_t at = 13 + (3u << ColorBits) + 10 + 1;
    std::string codes;
    for (; File.at(at) != 0; at += static_cast<uint8_t>(File[at]) + 1)
        codes += File.substr(at + 1, static_cast<uint8_t>(File[at]));
    return codes;
}

} // namespace

TEST(GIFLzw, RunsAndPlainPixelsGiveTheCodesOfAPlainCoder)
{
    struct Case {
        const char* Name;
        uint16_t Width;
        std::vector<uint8_t> Pixels;
        int ColorBits;
        bool Interlaced;
    };
    std::vector<uint8_t> mixedPrefix = RandomPixels(2000, 4, 3);
    mixedPrefix.insert(mixedPrefix.end(), 30000, 2);
    const Case cases[] = {
        {"one colour, the table fills and clears within the run", 600, std::vector<uint8_t>(600 * 500, 0), 2, false},
        {"one colour interlaced", 37, std::vector<uint8_t>(37 * 91, 3), 2, true},
        {"short and long runs across rows", 123, RunsOfPixels(123 * 400, 4, 700, 1), 2, false},
        {"runs interlaced", 50, RunsOfPixels(50 * 333, 16, 90, 2), 4, true},
        {"runs of 256 colours", 256, RunsOfPixels(256 * 256, 256, 40, 3), 8, false},
        {"noise", 300, RandomPixels(300 * 200, 256, 4), 8, false},
        {"a run after mixed pixels", 1000, mixedPrefix, 2, false},
        {"columns of one pixel", 1, RunsOfPixels(3000, 2, 50, 5), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGIFImage image;
        const auto height = static_cast<uint16_t>(c.Pixels.size() / c.Width);
        FillMap(image.Header().ColorMap(), 1 << c.ColorBits);
        AddFrame(image, c.Width, height, c.Pixels)->SetInterlaced(c.Interlaced);
        const std::string file = SaveToString(image);
        EXPECT_TRUE(FirstFrameCodes(file, c.ColorBits) ==
                    PlainLzwCodes(FileOrder(c.Pixels, c.Width, c.Interlaced), std::max(c.ColorBits, 2)));
        EXPECT_EQ(GiflibDecode(file).Frames.at(0).Pixels, c.Pixels);
    }
}

TEST(GIFLzw, FramesLargerThanTheirDataWriteTheirZerosAsAPlainCoderDoes)
{
    // Three pixels of data for a frame of 700,000: the rest stays 0 and is
    // written without being read.
    const std::string data("\x02\x02\x4C\x01\x00", 5);
    for (const uint8_t packed : {uint8_t{0}, uint8_t{0x40}}) {
        SCOPED_TRACE(packed ? "interlaced" : "progressive");
        TRecordingImage image;
        LoadFromString(image, FileWith(FrameBytes(1000, 700, data, packed)));
        ASSERT_EQ(image.Images().Count(), 1);
        const std::vector<uint8_t> pixels = PixelsOf(image.Images().SubImages(0));
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 700000 - 1);

        const std::string file = SaveToString(image);
        EXPECT_TRUE(FirstFrameCodes(file, 1) == PlainLzwCodes(FileOrder(pixels, 1000, packed != 0), 2));
        EXPECT_EQ(GiflibDecode(file).Frames.at(0).Pixels, pixels);
    }
}
