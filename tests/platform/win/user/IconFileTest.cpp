// Icon files and icon handles: round trips, the image a file offers first,
// bad files, ImageMagick reading ours, and drawing through the mask.
#include "platform/win/gdi/IconFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/user/Icons.h"
#include "tests/support/GdiCanvas.h"
#include "tests/support/OutsideImageTool.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

using namespace detail;

namespace {

// A square icon: red with a blue diagonal; the top-left quarter transparent.
TIconImage SampleIcon(int32_t side, const TSurfaceFormat& format)
{
    // A mask bit of 1 lets the background show through. Those pixels also get colour 0, so drawing
    // leaves them untouched.
    TIconImage image{TSurface(side, side, format), TSurface(side, side, TSurfaceFormat{1, false, {}})};
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const bool hidden = x < side / 2 && y < side / 2;
            image.colour.SetValue(x, y, image.colour.ValueOf(hidden ? 0 : x == y ? RGB(0, 0, 255) : RGB(255, 0, 0)));
            image.mask.SetValue(x, y, hidden ? 1 : 0);
        }
    return image;
}

} // namespace

TEST(IconFile, RoundTripsColourAndMask)
{
    // Both indexed depths take their palettes from StandardColours. A mismatch prints the depth
    // that failed.
    for (const TSurfaceFormat& format :
         {TSurfaceFormat{4, false, StandardColours(4)}, TSurfaceFormat{8, false, StandardColours(8)},
          TSurfaceFormat{24, false, {}}, TSurfaceFormat{32, false, {}}}) {
        const TIconImage original = SampleIcon(16, format);
        const std::vector<TIconImage> read = ReadIconFile(WriteIconFile(original));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(Colours(read[0].colour), Colours(original.colour)) << format.bitsPerPixel;
        EXPECT_EQ(Colours(read[0].mask), Colours(original.mask)) << format.bitsPerPixel;
    }
}

TEST(IconFile, PrefersTheImageNearest32AndDeepest)
{
    std::vector<TIconImage> images;
    images.push_back(SampleIcon(16, TSurfaceFormat{32, false, {}}));
    images.push_back(SampleIcon(32, TSurfaceFormat{4, false, StandardColours(4)}));
    images.push_back(SampleIcon(32, TSurfaceFormat{8, false, StandardColours(8)}));
    // Size counts before depth: both 32-pixel images outrank the 32-bit 16-pixel one, and of those
    // two the 8-bit one beats the 4-bit one.
    EXPECT_EQ(PreferredIconImage(images).colour.BitsPerPixel(), 8);
    EXPECT_EQ(PreferredIconImage(images).colour.Width(), 32);
}

TEST(IconFile, RejectsBadFiles)
{
    const std::vector<uint8_t> good = WriteIconFile(SampleIcon(16, TSurfaceFormat{8, false, StandardColours(8)}));
    auto changed = [&](size_t at, const std::vector<uint8_t>& bytes) { return Patched(good, at, bytes); };
    // After a 6-byte header and one 16-byte entry, offset 2 is the type, 4 the count, 14 the
    // image's byte size, 18 its offset, and 22 its DIB header, whose height lies 8 bytes in. That
    // height counts both colour and mask rows, 32 for side 16, so an odd 33 cannot be split.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"a cursor's type", changed(2, {2, 0})},
        {"no images", changed(4, {0, 0})},
        {"more images than entries", changed(4, {9, 0})},
        {"image past the end", changed(18, {0xFF, 0xFF, 0, 0})},
        {"size past the end", changed(14, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"odd DIB height", changed(22 + 8, {33, 0, 0, 0})},
        {"mask cut off", std::vector<uint8_t>(good.begin(), good.end() - 4)},
    };
    // Cutting 4 bytes removes the mask's last row, since a 16-pixel 1-bit row is padded to 4
    // bytes.
    for (const auto& c : cases)
        EXPECT_THROW(ReadIconFile(c.file), EInvalidGraphic) << c.name;
}

TEST(IconFile, ImageMagickReadsOurIcons)
{
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    const auto file = std::filesystem::temp_directory_path() / "gdi-icon-test.ico";
    const std::vector<uint8_t> bytes = WriteIconFile(SampleIcon(16, TSurfaceFormat{8, false, StandardColours(8)}));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // identify must report the format as ICO and the size as 16 by 16.
    EXPECT_EQ(outside_tool::Identify(file, "%m %w %h"), "ICO 16 16");
    // The transparent quarter has no opacity.
    EXPECT_EQ(outside_tool::Run("convert '" + file.string() + "' -format '%[fx:p{0,0}.a] %[fx:p{15,15}.a]' info:"),
              "0 1");
    std::filesystem::remove(file);
}

TEST(IconHandles, DrawThroughTheMask)
{
    const HBITMAP colour = CreateCompatibleBitmap(0, 2, 1);
    const HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
    {
        const HDC dc = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(dc, colour);
        SetPixel(dc, 1, 0, RGB(255, 0, 0));
        SelectObject(dc, mask);
        // White sets mask bit 1, so pixel 0 lets the canvas through, while pixel 1, with bit 0,
        // shows its red.
        SetPixel(dc, 0, 0, RGB(255, 255, 255));
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ICONINFO info;
    info.hbmColor = colour;
    info.hbmMask = mask;
    const HICON icon = CreateIconIndirect(&info);
    // The bitmaps are deleted before the icon is drawn, so the icon must hold bitmaps of its own.
    DeleteObject(colour);
    DeleteObject(mask);
    ASSERT_NE(icon, 0u);
    TGdiCanvas canvas(3, 1);
    canvas.Fill(RGB(0, 0, 255));
    EXPECT_TRUE(DrawIcon(canvas.Dc(), 0, 0, icon));
    // On the blue 3 by 1 canvas, pixel 0 stays blue through the mask, pixel 1 turns red, and pixel
    // 2 lies past the icon's width.
    EXPECT_EQ(canvas.Rows()[0], "brb");
    ICONINFO copy;
    ASSERT_TRUE(GetIconInfo(icon, &copy));
    BITMAP bitmap;
    GetObjectA(copy.hbmMask, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmBitsPixel, 1);
    // GetIconInfo returns new bitmaps, which the caller deletes.
    DeleteObject(copy.hbmMask);
    DeleteObject(copy.hbmColor);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(canvas.Dc(), 0, 0, icon));
}
