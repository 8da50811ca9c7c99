// Colour maps: capacity, bits, adding and finding colours, reading past the
// count, optimisation, and how they are written.
#include "GIFTestSupport.h"

#include "platform/win/gdi/GdiObjects.h"

#include <gtest/gtest.h>

using namespace giftest;

namespace {

// Packs the channels red in the low byte, green in the next and blue in the third. For example,
// Rgb(1, 2, 3) gives 0x030201.
TColor Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}

} // namespace

TEST(GIFColorMap, CapacityGrowsInSteps)
{
    // Capacity rounds up to 16, 32, 64 and so on, but stops at 256: 17 gives 32 and 300 gives 256.
    // Asking for less later keeps what was allocated.
    const std::pair<int32_t, int32_t> cases[] = {{1, 16}, {16, 16}, {17, 32}, {33, 64}, {255, 256}, {300, 256}};
    for (const auto& [request, capacity] : cases) {
        TGIFImage image;
        TGIFColorMap& map = image.Header().ColorMap();
        map.SetCapacity(request);
        EXPECT_EQ(map.Capacity(), capacity) << request;
        map.SetCapacity(1);
        EXPECT_EQ(map.Capacity(), capacity) << "never shrinks";
    }
}

TEST(GIFColorMap, BitsPerPixelIndexEveryEntry)
{
    // The smallest bit count whose 2^bits covers the entries, with no entries giving 0. For
    // example, 3 entries need 2 bits and 17 need 5.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 3}, {16, 4}, {17, 5}, {256, 8}};
    for (const auto& [count, bits] : cases) {
        TGIFImage image;
        FillMap(image.Header().ColorMap(), count);
        EXPECT_EQ(image.Header().ColorMap().BitsPerPixel(), bits) << count;
    }
}

TEST(GIFColorMap, AddKeepsColoursDistinctAndStopsAt256)
{
    TGIFImage image;
    TGIFColorMap& map = image.Header().ColorMap();
    // Add returns the index the colour now has.
    EXPECT_EQ(map.Add(Rgb(1, 2, 3)), 0);
    EXPECT_EQ(map.Add(Rgb(4, 5, 6)), 1);
    // A colour already present returns its first index and is not added again.
    EXPECT_EQ(map.Add(Rgb(1, 2, 3)), 0);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.IndexOf(Rgb(4, 5, 6)), 1);
    EXPECT_EQ(map.IndexOf(Rgb(6, 5, 4)), -1);
    EXPECT_EQ(map.Colors(1), Rgb(4, 5, 6));

    map.Clear();
    FillMap(map, 256);
    // At 256 entries, a colour already in the map is still found instead of overflowing.
    EXPECT_EQ(map.Add(map.Colors(17)), 17) << "a colour present is found at 256 entries";
    try {
        map.Add(Rgb(250, 250, 251));
        FAIL() << "a 257th colour was taken";
    } catch (const GIFException& e) {
        // A new colour at 256 entries raises the overflow and leaves the count unchanged.
        EXPECT_STREQ(e.what(), "Color table overflow");
    }
    EXPECT_EQ(map.Count(), 256);
}

TEST(GIFColorMap, ReadingPastTheCountWarnsAndGivesBlack)
{
    TRecordingImage image;
    TGIFColorMap& map = image.Header().ColorMap();
    map.Add(Rgb(9, 9, 9));
    map.Add(Rgb(200, 100, 50));
    // Clear drops the count to zero, and the Add below refills only index 0. The stale colour at
    // index 1 must not show through.
    map.Clear();
    map.Add(Rgb(9, 9, 9));
    // Negative indexes, indexes at or past the count, and indexes past 255 all read black with a
    // warning.
    for (int32_t index : {-1, 1, 255, 256, 100000}) {
        image.Warnings.clear();
        EXPECT_EQ(map.Colors(index), clBlack) << index;
        EXPECT_TRUE(image.Warned("Invalid color index")) << index;
    }
}

TEST(GIFColorMap, EntriesPastTheCountAreBlack)
{
    // Pixels past a frame's map read their colour this way when dithering.
    TGIFImage image;
    TGIFColorMap& map = image.Header().ColorMap();
    // After Clear, entries 1 and 2 that FillMap had set read zero again, like every index outside
    // the count.
    FillMap(map, 3);
    map.Clear();
    map.Add(Rgb(9, 8, 7));
    for (int32_t index : {-1, 1, 2, 255}) {
        const TGIFColor& entry = map.Entry(index);
        EXPECT_EQ(entry.Red + entry.Green + entry.Blue, 0) << index;
    }
    // Index 0 holds the colour added after Clear, with blue 7 from Rgb(9, 8, 7).
    EXPECT_EQ(map.Entry(0).Blue, 7);
}

TEST(GIFColorMap, WrittenPaddedToAPowerOfTwo)
{
    // A map is written with 2^(n+1) entries, so counts are padded up to 2, 4, 8 and so on, with
    // 129 padded to 256.
    const std::pair<int32_t, int32_t> cases[] = {{1, 2}, {2, 2}, {3, 4}, {5, 8}, {129, 256}};
    for (const auto& [count, written] : cases) {
        TGIFImage image;
        FillMap(image.Header().ColorMap(), count);
        AddFrame(image, 1, 1, {0});
        const std::string file = SaveToString(image);
        // Byte 10 is the packed field of the logical screen descriptor after the 6-byte header.
        // Its low three bits are n. The lambda inverts 2 << n: for 8 written entries, b goes 0 (2
        // < 8), 1 (4 < 8), then stops at 2.
        EXPECT_EQ(static_cast<uint8_t>(file[10]) & 7, [written = written] {
            int b = 0;
            while ((2 << b) < written)
                ++b;
            return b;
        }());
        // The map, then zero entries, then the descriptor.
        EXPECT_EQ(file[13 + 3 * written], ',') << count;
        // The padding between the real entries and the descriptor is all zero bytes. For count 5
        // that is 9 bytes from offset 28.
        EXPECT_EQ(file.substr(13 + 3 * count, 3 * (written - count)), std::string(3 * (written - count), '\0'));
    }
}

TEST(GIFColorMap, OptimizeSortsByUseAndRenumbersThePixels)
{
    TRecordingImage image;
    // The frame gets a local map of 4 colours. Pixels use colour 2 four times and colour 0 twice,
    // while 1 and 3 go unused.
    TGIFSubImage* frame = AddFrame(image, 6, 1, {2, 2, 2, 0, 2, 0}, 4);
    const TGIFColor two = frame->ColorMap().Entry(2);
    const TGIFColor zero = frame->ColorMap().Entry(0);
    // The frame's extension list takes ownership of the control. The raw pointer stays valid for
    // the checks after Optimize.
    auto* control = new TGIFGraphicControlExtension(frame);
    frame->Extensions().Add(std::unique_ptr<TGIFItem>(control));
    control->SetTransparent(true);
    control->SetTransparentColorIndex(2);

    // Sorted by use, colour 2 becomes index 0 and colour 0 becomes index 1. The pixels are
    // renumbered to match, and the transparent index follows from 2 to 0.
    ASSERT_TRUE(frame->ColorMap().Optimize());
    EXPECT_TRUE(frame->ColorMap().Optimized());
    EXPECT_EQ(PixelsOf(frame), (std::vector<uint8_t>{0, 0, 0, 1, 0, 1}));
    EXPECT_EQ(frame->ColorMap().Count(), 2) << "unused entries go";
    EXPECT_EQ(frame->ColorMap().Entry(0).Green, two.Green);
    EXPECT_EQ(frame->ColorMap().Entry(1).Green, zero.Green);
    EXPECT_EQ(control->TransparentColorIndex(), 0);

    TGIFImage single;
    FillMap(single.Header().ColorMap(), 1);
    AddFrame(single, 1, 1, {0});
    // A map of fewer than 2 entries has nothing to reorder, so Optimize returns false.
    EXPECT_FALSE(single.Header().ColorMap().Optimize()) << "fewer than 2 entries";
}

TEST(GIFColorMap, GlobalOptimizeOnlyForOneFrame)
{
    TGIFImage image;
    FillMap(image.Header().ColorMap(), 3);
    // The global map is only optimised when exactly one frame uses it: with no frames it refuses.
    EXPECT_FALSE(image.Header().ColorMap().Optimize()) << "no frames";
    AddFrame(image, 3, 1, {1, 1, 2});
    // The only frame uses colours 1, 1 and 2, so 1 becomes 0 and 2 becomes 1. Unused colour 0 is
    // dropped, leaving 2 entries.
    ASSERT_TRUE(image.Header().ColorMap().Optimize());
    EXPECT_EQ(PixelsOf(image.Images().SubImages(0)), (std::vector<uint8_t>{0, 0, 1}));
    EXPECT_EQ(image.Header().ColorMap().Count(), 2);
    AddFrame(image, 1, 1, {0});
    // With a second frame, the global map's order is no longer one frame's business, and Optimize
    // refuses.
    EXPECT_FALSE(image.Header().ColorMap().Optimize());
}

TEST(GIFColorMap, TransparentIndexIsCheckedAgainstTheFramesColours)
{
    TRecordingImage image;
    FillMap(image.Header().ColorMap(), 4);
    TGIFSubImage* frame = AddFrame(image, 1, 1, {0});
    TGIFGraphicControlExtension control(frame);
    // An index inside the frame's 4 colours is kept without a warning.
    control.SetTransparentColorIndex(3);
    EXPECT_EQ(control.TransparentColorIndex(), 3);
    EXPECT_TRUE(image.Warnings.empty());
    // Index 4 lies past the 4 colours, so it is replaced by 0 and a warning is recorded.
    control.SetTransparentColorIndex(4);
    EXPECT_EQ(control.TransparentColorIndex(), 0);
    EXPECT_TRUE(image.Warned("Invalid color index"));
}

TEST(GIFColorMap, ImportAndExport)
{
    TGIFImage image;
    TGIFColorMap& map = image.Header().ColorMap();
    // An empty map gives no palette handle.
    EXPECT_EQ(map.ExportPalette(), 0u);
    // Two DIB colour quads in blue, green, red, reserved order. The second therefore imports as
    // Rgb(60, 50, 40).
    const uint8_t quads[] = {10, 20, 30, 0, 40, 50, 60, 0};
    map.ImportDIBColors(quads, 2);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Colors(1), Rgb(60, 50, 40));
    const HPALETTE palette = map.ExportPalette();
    ASSERT_NE(palette, 0u);
    PALETTEENTRY entries[2] = {};
    EXPECT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 30);
    EXPECT_EQ(entries[1].peBlue, 40);
    // The exported palette is a GDI object that the caller here deletes itself.
    DeleteObject(palette);

    TGIFImage other;
    // Assign copies the entries, so both maps write the same bytes.
    other.Header().ColorMap().Assign(&map);
    EXPECT_EQ(MapBytes(other.Header().ColorMap()), MapBytes(map));
}
