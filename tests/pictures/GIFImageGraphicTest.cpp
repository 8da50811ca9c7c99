// The GIF image as a graphic: frames rendered to bitmaps with masks, dithering,
// scaled and transparent drawing, bitmaps converted into frames, palettes,
// copies, the picture and clipboard registrations.
#include "GIFTestSupport.h"
#include "tests/support/TemporaryMachine.h"

#include "platform/classes/graphics/Clipboard.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/rtl/Streams.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/GlobalMemory.h"
#include "platform/win/user/ClipboardApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace giftest;

namespace {

// TColor keeps red in the low byte and blue in the high byte, so 0x0000FF is red and 0xFF0000 is
// blue; the giflib check further down reads 0x123456 back as the map bytes 0x56, 0x34, 0x12.
constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;

// One frame filling the screen, global colours Red, Green, Blue.
TGIFSubImage* OneFrame(TGIFImage& Image, uint16_t Width, uint16_t Height, const std::vector<uint8_t>& Pixels)
{
    Image.Header().SetWidth(Width);
    Image.Header().SetHeight(Height);
    // The colours go in this order, so pixel values 0, 1 and 2 stand for Red, Green and Blue in
    // every test that builds its frame here.
    for (TColor color : {Red, Green, Blue})
        Image.Header().ColorMap().Add(color);
    return AddFrame(Image, Width, Height, Pixels);
}

// A screen of the given size with one frame of zeros at Left, Top.
TGIFSubImage* PlacedFrame(TGIFImage& Image, uint16_t ScreenWidth, uint16_t ScreenHeight, uint16_t Left, uint16_t Top,
                          uint16_t Width, uint16_t Height)
{
    Image.Header().SetWidth(ScreenWidth);
    Image.Header().SetHeight(ScreenHeight);
    // The size is widened to size_t before the multiplication: two uint16_t values promote to int,
    // and the product of two values near 65535 would not fit in an int.
    TGIFSubImage* frame = AddFrame(Image, Width, Height, std::vector<uint8_t>(size_t{Width} * Height, 0));
    frame->SetLeft(Left);
    frame->SetTop(Top);
    return frame;
}

void MakeTransparent(TGIFSubImage* Frame, uint8_t Index)
{
    // The list takes ownership through the unique_ptr, while the raw pointer is kept to set the
    // index and flag after the extension joins the frame; the pointer stays valid as long as the
    // frame does.
    auto* control = new TGIFGraphicControlExtension(Frame);
    Frame->Extensions().Add(std::unique_ptr<TGIFItem>(control));
    control->SetTransparentColorIndex(Index);
    control->SetTransparent(true);
}

// The mask's bits, a row of '1' and '.' per pixel row.
std::vector<std::string> MaskRows(TGIFSubImage* Frame)
{
    std::vector<std::string> rows;
    // A frame without a mask gives an empty vector, so a test can compare the result against an
    // empty list.
    if (!Frame->HasMask())
        return rows;
    // The mask bitmap's handle is looked up on the test machine to reach its surface; a nonzero
    // bit prints as '1', meaning a transparent pixel.
    const detail::TSurface& mask = *detail::FindBitmap(Frame->Mask())->surface;
    for (int32_t y = 0; y < mask.Height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < mask.Width(); ++x)
            row += mask.Value(x, y) ? '1' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The message of the GIFException that Work raises ("" when none).
std::string ErrorOf(const std::function<void()>& Work)
{
    // Only GIFException is caught: any other exception leaves the helper and fails the test, and a
    // Work that returns normally yields "".
    try {
        Work();
    } catch (const GIFException& e) {
        return e.what();
    }
    return "";
}

std::unique_ptr<TBitmap> CanvasBitmap(int32_t Width, int32_t Height, TColor Fill)
{
    // The whole bitmap is filled with Fill, so any pixel a drawing leaves untouched still reads
    // Fill.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Width, Height);
    bitmap->Canvas()->Brush()->SetColor(Fill);
    bitmap->Canvas()->FillRect(TRect{0, 0, Width, Height});
    return bitmap;
}

// Each test runs on a machine of its own: drawing reads the machine's screen.
class GIFGraphic : public ::testing::Test {
    // The fixture builds a new machine before each test and destroys it afterwards, so no test
    // sees another test's screen or handles.
    TTemporaryMachine Machine;
};

} // namespace

TEST_F(GIFGraphic, RenderedBitmapHoldsTheIndicesUnderTheFramePalette)
{
    TGIFImage image;
    TGIFSubImage* frame = OneFrame(image, 3, 2, {0, 1, 2, 2, 1, 0});
    // The frame has no local map, so its indices resolve through the header's map: 0, 1, 2 read as
    // Red, Green, Blue at the pixels checked below.
    TBitmap* bitmap = frame->Bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelFormat(), pf8bit);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), Red);
    EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), Green);
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 0), Blue);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 1), Blue);
    // A second call must return the same pointer, which shows the rendering is kept rather than
    // rebuilt.
    EXPECT_EQ(frame->Bitmap(), bitmap) << "rendered once, then cached";
}

TEST_F(GIFGraphic, MaskMarksTheTransparentPixels)
{
    // 17 pixels wide: mask rows of 4 bytes, the 17th pixel in the third.
    std::vector<uint8_t> pixels(17 * 2, 0);
    // Index 1 is made transparent below, so these three pixels are the masked ones: (0,0), (16,0),
    // which is the 17th pixel of row 0, and (8,1) at offset 17 + 8.
    pixels[0] = 1;
    pixels[16] = 1;
    pixels[17 + 8] = 1;
    TGIFImage image;
    TGIFSubImage* frame = OneFrame(image, 17, 2, pixels);
    MakeTransparent(frame, 1);
    EXPECT_EQ(MaskRows(frame), (std::vector<std::string>{"1...............1", "........1........"}));

    // Past the pixels a frame's data give it holds zeros, masked as such.
    TGIFImage early;
    LoadFromString(early, FramesOfLittleData(1, 17, 2));
    // With index 0 transparent, every pixel the data leave at zero is masked; only the first
    // pixel, which the data set to a nonzero value, stays unmasked.
    MakeTransparent(early.Images().SubImages(0), 0);
    EXPECT_EQ(MaskRows(early.Images().SubImages(0)),
              (std::vector<std::string>{".1111111111111111", "11111111111111111"}));

    // A transparent index no pixel has gives no mask.
    TGIFImage other;
    TGIFSubImage* unused = OneFrame(other, 2, 1, {0, 0});
    // Index 2 is a valid entry in the map, but neither pixel holds it, so no mask is built.
    MakeTransparent(unused, 2);
    EXPECT_FALSE(unused->HasMask());
}

TEST_F(GIFGraphic, TransparentPixelsShowTheCanvasOnlyWhenDrawnTransparently)
{
    TGIFImage image;
    TGIFSubImage* frame = OneFrame(image, 2, 1, {0, 1});
    MakeTransparent(frame, 1);
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent);
        auto target = CanvasBitmap(4, 2, Blue);
        // The 2 x 1 frame is stretched over 4 x 2, so pixel (3,1) comes from the frame's second
        // pixel, index 1, the transparent Green, and pixel (0,0) comes from the opaque Red.
        frame->Draw(target->Canvas(), TRect{0, 0, 4, 2}, transparent);
        EXPECT_EQ(target->Canvas()->Pixels(0, 0), Red);
        EXPECT_EQ(target->Canvas()->Pixels(3, 1), transparent ? Blue : Green);
    }
}

TEST_F(GIFGraphic, FramesAreScaledWithTheScreen)
{
    TGIFImage image;
    TGIFSubImage* frame = PlacedFrame(image, 100, 50, 10, 5, 30, 10);
    struct Case {
        TRect Target;
        TRect Expected;
    };
    // The screen is 100 x 50 and the frame covers 10,5 to 40,15. A 200 x 100 target doubles every
    // edge. A 50 x 25 target at 7,3 halves them: left 7 + 5 = 12, right 7 + 20 = 27, top 3 + 2.5
    // and bottom 3 + 7.5, which are expected as 6 and 11.
    const Case cases[] = {
        {{0, 0, 100, 50}, {10, 5, 40, 15}},
        {{0, 0, 200, 100}, {20, 10, 80, 30}},
        {{7, 3, 57, 28}, {12, 6, 27, 11}},
    };
    for (const Case& c : cases) {
        const TRect r = frame->ScaledRect(c.Target);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.Expected.left, c.Expected.top, c.Expected.right, c.Expected.bottom}));
    }

    // A screen of 0 x 0 (frames added in code) takes the frame's extent.
    image.Header().SetWidth(0);
    image.Header().SetHeight(0);
    // The frame reaches 40,15, so the 80 x 30 target is twice that extent and the frame maps to
    // 20,10 to 80,30.
    const TRect r = frame->ScaledRect(TRect{0, 0, 80, 30});
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{20, 10, 80, 30}));
}

TEST_F(GIFGraphic, DitheringDiffusesTheErrorInSerpentineOrder)
{
    // Grey 128 lies between the cube levels 102 and 153: the error carried
    // to the neighbours makes a checkerboard of the two.
    TGIFImage image;
    // Auto-dither is cleared from the default options, and the assertion below confirms that
    // dithering is still on before its output is read.
    image.SetDrawOptions(GIFDefaultDrawOptions & ~goAutoDither);
    ASSERT_TRUE(image.Dithering());
    image.Header().SetWidth(2);
    image.Header().SetHeight(2);
    image.Header().ColorMap().Add(static_cast<TColor>(0x808080));
    TGIFSubImage* frame = AddFrame(image, 2, 2, {0, 0, 0, 0});
    TBitmap* bitmap = frame->Bitmap();
    // The index is r * 36 + g * 6 + b in a 6 x 6 x 6 cube whose levels run 0, 51, 102, 153, 204,
    // 255. Level 3 is 153 (0x99) and level 2 is 102 (0x66). Grey 128 rounds to 153 with an error
    // of -25, and carrying that error pulls the next pixels down to 102.
    constexpr uint8_t level3 = 3 * 36 + 3 * 6 + 3;
    constexpr uint8_t level2 = 2 * 36 + 2 * 6 + 2;
    EXPECT_EQ(bitmap->ScanLine(0)[0], level3);
    EXPECT_EQ(bitmap->ScanLine(0)[1], level2);
    EXPECT_EQ(bitmap->ScanLine(1)[0], level2);
    EXPECT_EQ(bitmap->ScanLine(1)[1], level3);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), static_cast<TColor>(0x999999));
    EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), static_cast<TColor>(0x666666));
}

TEST_F(GIFGraphic, TrueColourBitmapBecomesAFrameOfItsColours)
{
    TBitmap source;
    source.SetPixelFormat(pf24bit);
    source.SetSize(4, 2);
    // The second row holds the colours in reverse, so each colour appears at two different
    // positions.
    const TColor colours[] = {Red, Green, Blue, static_cast<TColor>(0x123456)};
    for (int32_t x = 0; x < 4; ++x) {
        source.Canvas()->SetPixels(x, 0, colours[x]);
        source.Canvas()->SetPixels(x, 1, colours[3 - x]);
    }
    TGIFImage image;
    image.Assign(&source);
    ASSERT_EQ(image.Images().Count(), 1);
    TGIFSubImage* frame = image.Images().SubImages(0);
    EXPECT_EQ(image.Width(), 4);
    EXPECT_EQ(image.Height(), 2);
    // Whatever map the conversion picks must fit a GIF table, and each pixel's entry must give
    // back its original colour exactly.
    EXPECT_LE(frame->ColorMap().Count(), 256);
    for (int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(frame->ColorMap().Colors(frame->Pixels(x, 0)), colours[x]);
        EXPECT_EQ(frame->ColorMap().Colors(frame->Pixels(x, 1)), colours[3 - x]);
    }
    // Saved and read by giflib: the same colours.
    const TOracleImage decoded = GiflibDecode(SaveToString(image));
    ASSERT_EQ(decoded.Frames.size(), 1u);
    const std::vector<uint8_t>& map = decoded.Frames[0].LocalMap;
    // Pixel 3 is (3,0), which holds 0x123456. giflib gives its map as RGB triples, so the entry
    // reads 0x56, 0x34, 0x12, the reverse of TColor's byte order.
    const uint8_t index = decoded.Frames[0].Pixels[3];
    EXPECT_EQ((std::vector<uint8_t>(map.begin() + 3 * index, map.begin() + 3 * index + 3)),
              (std::vector<uint8_t>{0x56, 0x34, 0x12}));
}

TEST_F(GIFGraphic, TrueColourBitmapOfManyColoursIsReducedToOneMap)
{
    TBitmap source;
    source.SetPixelFormat(pf24bit);
    source.SetSize(300, 2);
    for (int32_t x = 0; x < 300; ++x)
        for (int32_t y = 0; y < 2; ++y)
            source.Canvas()->SetPixels(x, y, static_cast<TColor>(x * 0x010203 + y * 0x400000));
    TGIFImage image;
    image.Assign(&source);
    ASSERT_EQ(image.Images().Count(), 1);
    const TGIFSubImage* frame = image.Images().SubImages(0);
    EXPECT_EQ(frame->Width(), 300);
    EXPECT_GT(frame->ColorMap().Count(), 2);
    EXPECT_LE(frame->ColorMap().Count(), 256);
    const std::vector<uint8_t> pixels = PixelsOf(frame);
    // Every index must fall inside the reduced map; an index at or past its count would name no
    // colour.
    EXPECT_LE(*std::max_element(pixels.begin(), pixels.end()), frame->ColorMap().Count() - 1);
}

TEST_F(GIFGraphic, OneBitBitmapGivesTwoColours)
{
    TBitmap source;
    source.SetMonochrome(true);
    // Nine pixels of one-bit data run past the first byte, so the white pixel at x = 8 sits in the
    // second byte; the other pixels stay at the bitmap's default black.
    source.SetSize(9, 1);
    source.Canvas()->SetPixels(8, 0, clWhite);
    TGIFImage image;
    // The frame is added empty, and Assign sets its size, map and pixels from the bitmap.
    TGIFSubImage* converted = AddFrame(image, 0, 0, {});
    converted->Assign(&source);
    EXPECT_EQ(converted->ColorMap().Count(), 2);
    EXPECT_EQ(converted->Width(), 9);
    EXPECT_EQ(converted->ColorMap().Colors(converted->Pixels(0, 0)), clBlack);
    EXPECT_EQ(converted->ColorMap().Colors(converted->Pixels(8, 0)), clWhite);
}

TEST_F(GIFGraphic, DeviceBitmapOfMoreThan256ColoursOverflows)
{
    TBitmap source;
    source.SetSize(257, 1);
    // Colours 0 through 256 are 257 distinct values, one more than a GIF map holds.
    for (int32_t x = 0; x < 257; ++x)
        source.Canvas()->SetPixels(x, 0, static_cast<TColor>(x));
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 0, 0, {});
    EXPECT_EQ(ErrorOf([&] { frame->Assign(&source); }), "Color table overflow");
    // After the failed conversion the frame has no pixels and no local map.
    EXPECT_TRUE(frame->Empty());
    EXPECT_EQ(frame->ColorMap().Count(), 0);
}

TEST_F(GIFGraphic, ImageWithoutAnyColourTableRendersInGreys)
{
    // The header's packed byte cleared and its map taken out.
    std::string file = FileWith(FrameBytes(2, 2, std::string("\x02\x02\x4C\x01\x00", 5)));
    // Offset 10 is the logical screen's packed byte, after the six-byte signature and the two
    // sizes. Clearing it drops the global map flag, and the six bytes after the 13-byte header are
    // the two RGB entries of that map.
    file[10] = '\0';
    file.erase(13, 6);
    TRecordingImage image;
    LoadFromString(image, file);
    ASSERT_EQ(image.Images().Count(), 1);
    ASSERT_EQ(image.Header().ColorMap().Count(), 0);
    // A bitmap is still rendered without any map, while a warning is recorded and a palette is
    // still made for it.
    TBitmap* bitmap = image.Bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(image.Warned("No global or local color table defined"));
    EXPECT_NE(image.Palette(), 0u);
}

TEST_F(GIFGraphic, PicturesTooWideForABitmapRaiseGIFException)
{
    // A legal file whose screen (and frame) is wider than any bitmap.
    TGIFImage image;
    // At 40000 pixels the frame fits a GIF's 16-bit width but is too wide for a bitmap, so both
    // the image's and the frame's rendering must throw rather than return.
    TGIFSubImage* frame = PlacedFrame(image, 40000, 1, 0, 0, 40000, 1);
    EXPECT_EQ(ErrorOf([&] { image.Bitmap(); }), "Image is too large");
    EXPECT_EQ(ErrorOf([&] { frame->Bitmap(); }), "Image is too large");
}

TEST_F(GIFGraphic, ScreenSizeRefusesToCutFrames)
{
    TGIFImage image;
    PlacedFrame(image, 10, 10, 5, 6, 4, 4);
    struct Case {
        bool Width;
        int32_t Value;
        const char* Error;
    };
    const Case cases[] = {{true, 8, "Image width too small for contained frames"},
                          {false, 9, "Image height too small for contained frames"}};
    // The frame covers x 5 to 9 and y 6 to 10, so a width of 8 or a height of 9 would cut it off;
    // the failed setters leave the screen at 10 x 10.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { c.Width ? image.SetWidth(c.Value) : image.SetHeight(c.Value); }), c.Error);
    EXPECT_EQ(image.Width(), 10);
    EXPECT_EQ(image.Height(), 10);
    // A width of 9 still holds the frame's right edge, and a larger height is always accepted.
    image.SetWidth(9);
    image.SetHeight(12);
    EXPECT_EQ(image.Width(), 9);
    EXPECT_EQ(image.Height(), 12);
}

TEST_F(GIFGraphic, AddWidensTheScreenWithWarnings)
{
    TRecordingImage image;
    image.Header().SetWidth(2);
    image.Header().SetHeight(2);
    auto frame = std::make_unique<TGIFSubImage>(&image);
    frame->SetSize(3, 1);
    // Add returns the new frame's index and takes ownership of it. A 3 x 1 frame on a 2 x 2 screen
    // widens the screen to 3 and warns, and the height, already large enough, stays 2 without a
    // warning.
    EXPECT_EQ(image.Add(frame.release()), 0);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_TRUE(image.Warned("Image width too small for contained frames"));
    EXPECT_TRUE(image.Warned("Image exceeds Logical Screen size"));
    EXPECT_FALSE(image.Warned("Image height too small for contained frames"));

    TStringList notAPicture;
    // Add accepts only graphic objects; a string list is refused with a GIFException.
    EXPECT_EQ(ErrorOf([&] { image.Add(&notAPicture); }), "Object type not supported for operation");
}

TEST_F(GIFGraphic, CopyHasTheFramesButNotTheHandlers)
{
    TGIFImage source;
    OneFrame(source, 2, 2, {0, 1, 2, 0});
    AddFrame(source, 1, 1, {2}, 4);
    int sourceChanges = 0;
    int sourceWarnings = 0;
    source.OnChange = [&](TObject*) { ++sourceChanges; };
    source.OnWarning = [&](TObject*, int32_t, const std::string&) { ++sourceWarnings; };
    source.SetDrawOptions(goAnimate);
    source.SetBackgroundColor(Red);

    TGIFImage copy;
    // Assign copies the frames with their pixels and local maps, the global map, the draw options
    // and the background colour.
    copy.Assign(&source);
    ASSERT_EQ(copy.Images().Count(), 2);
    EXPECT_EQ(PixelsOf(copy.Images().SubImages(0)), (std::vector<uint8_t>{0, 1, 2, 0}));
    EXPECT_EQ(MapBytes(copy.Images().SubImages(1)->ColorMap()), MapBytes(source.Images().SubImages(1)->ColorMap()));
    EXPECT_EQ(MapBytes(copy.Header().ColorMap()), MapBytes(source.Header().ColorMap()));
    EXPECT_EQ(copy.DrawOptions(), goAnimate);
    EXPECT_EQ(copy.BackgroundColor(), Red);

    // The counter is reset so that only events after the copy are counted; neither a change nor a
    // warning on the copy may reach the source's handlers.
    sourceChanges = 0;
    copy.SetWidth(5);
    copy.Images().SubImages(0)->Warning(1, "x");
    EXPECT_EQ(sourceChanges, 0);
    EXPECT_EQ(sourceWarnings, 0);
}

// A frame drawn once keeps its rendering only while its colours stay: a new
// local map, a new global map, or another frame's contents, shows in the
// next drawing.
TEST_F(GIFGraphic, FrameDrawsInTheColoursOfItsNewColourMap)
{
    // The frame is drawn opaquely onto white, and both pixels are returned, so the result shows
    // the colours the frame's indices resolve to at that moment.
    const auto colours = [](TGIFSubImage* Frame) {
        auto target = CanvasBitmap(2, 1, clWhite);
        Frame->Draw(target->Canvas(), TRect{0, 0, 2, 1}, false);
        return std::vector<TColor>{target->Canvas()->Pixels(0, 0), target->Canvas()->Pixels(1, 0)};
    };
    const struct {
        const char* Name;
        int32_t LocalColors;
        std::function<void(TGIFImage&, TGIFSubImage*)> Change;
    } Cases[] = {
        {"local map assigned", 2,
         [](TGIFImage& Image, TGIFSubImage* Frame) {
             TGIFSubImage other(&Image);
             for (TColor color : {Blue, Red})
                 other.ColorMap().Add(color);
             Frame->ColorMap().Assign(&other.ColorMap());
         }},
        {"local map imported", 2,
         [](TGIFImage&, TGIFSubImage* Frame) {
             const uint8_t quads[] = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}; // blue, red
             Frame->ColorMap().ImportDIBColors(quads, 2);
         }},
        {"local map added to a frame of the global colours", 0,
         [](TGIFImage&, TGIFSubImage* Frame) {
             for (TColor color : {Blue, Red})
                 Frame->ColorMap().Add(color);
         }},
        {"global map assigned to an image whose frame has none", 0,
         [](TGIFImage& Image, TGIFSubImage*) {
             TGIFImage other;
             for (TColor color : {Blue, Red})
                 other.Header().ColorMap().Add(color);
             Image.Header().ColorMap().Assign(&other.Header().ColorMap());
         }},
        {"another frame assigned", 2,
         [](TGIFImage& Image, TGIFSubImage* Frame) {
             TGIFSubImage other(&Image);
             other.SetSize(2, 1);
             // The new frame's pixels become 0, 1, which read as Blue, Red under its own map.
             other.Data().data()[1] = 1;
             for (TColor color : {Blue, Red})
                 other.ColorMap().Add(color);
             Frame->Assign(&other);
         }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TGIFImage image;
        OneFrame(image, 2, 1, {});
        TGIFSubImage* frame = image.Images().SubImages(0);
        // OneFrame receives no pixels here, so the indices 0 and 1 are written into the frame's
        // data directly.
        std::copy_n(std::vector<uint8_t>{0, 1}.begin(), 2, frame->Data().begin());
        if (Case.LocalColors > 0)
            for (TColor color : {Green, Blue})
                frame->ColorMap().Add(color);
        const TColor first = Case.LocalColors > 0 ? Green : Red;
        const TColor second = Case.LocalColors > 0 ? Blue : Green;
        // This first drawing renders and caches the frame, so the drawing after the change proves
        // that the cache was dropped.
        ASSERT_EQ(colours(frame), (std::vector<TColor>{first, second}));
        Case.Change(image, frame);
        EXPECT_EQ(colours(frame), (std::vector<TColor>{Blue, Red}));
    }
}

// Frames render to bitmaps of their area: those of many large frames of a
// pixel each are not all kept (a bitmap of 160,000 pixels each were 8 MB),
// while frames whose data fill them keep theirs.
TEST_F(GIFGraphic, RenderingsOfFramesOfLittleDataAreNotAllKept)
{
    constexpr int32_t Frames = 50;
    TGIFImage image;
    LoadFromString(image, FramesOfLittleData(Frames, 400, 400));
    const auto draw = [&](int32_t Index) {
        // Each of these frames is 400 x 400, but its data set only the first two pixels: white,
        // then black.
        TBitmap* bitmap = image.Images().SubImages(Index)->Bitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clWhite);
        EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), clBlack);
    };
    draw(0); // the first drawing sets up the canvas's own objects
    const size_t before = AllocatedBytes();
    for (int32_t i = 1; i < Frames; ++i)
        draw(i);
    // The 49 later drawings must together add less than 320,000 bytes, which rules out keeping
    // each frame's 160,000-pixel rendering.
    EXPECT_LT(AllocatedBytes() - before, 2u * 400 * 400);

    TGIFImage filled;
    for (int32_t i = 0; i < 3; ++i)
        OneFrame(filled, 2, 1, {0, 1});
    TBitmap* first = filled.Images().SubImages(0)->Bitmap();
    for (int32_t i = 1; i < 3; ++i)
        filled.Images().SubImages(i)->Bitmap();
    // Frames whose data fill them keep their renderings: drawing the other two frames leaves the
    // first one's bitmap in place.
    EXPECT_EQ(filled.Images().SubImages(0)->Bitmap(), first);
}

TEST_F(GIFGraphic, ImageBitmapIsTheScreenWithTheFirstFrame)
{
    TGIFImage image;
    image.Header().SetWidth(4);
    image.Header().SetHeight(2);
    for (TColor color : {Red, Green})
        image.Header().ColorMap().Add(color);
    // The screen's background is index 0, Red. The frame puts Green, index 1, at (2,1) and (3,1),
    // the bottom-right half of the 4 x 2 screen.
    image.Header().SetBackgroundColorIndex(0);
    TGIFSubImage* frame = AddFrame(image, 2, 1, {1, 1});
    frame->SetLeft(2);
    frame->SetTop(1);
    TBitmap* bitmap = image.Bitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 4);
    EXPECT_EQ(bitmap->Height(), 2);
    EXPECT_EQ(bitmap->Canvas()->Pixels(3, 1), Green);
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 1), Green);

    TBitmap copy;
    // Copying the image into a TBitmap gives the same composed screen, with the frame's Green in
    // place.
    copy.Assign(&image);
    EXPECT_EQ(copy.Canvas()->Pixels(3, 1), Green);
}

TEST_F(GIFGraphic, PictureKnowsTheFormatByExtensionClassAndClipboard)
{
    // The filter string lists the GIF extension under its name, so open dialogs offer .gif files.
    EXPECT_NE(TPicture::GraphicFilter().find("GIF Image (*.gif)|*.gif"), std::string::npos);

    TGIFImage image;
    OneFrame(image, 2, 1, {0, 2});
    TPicture picture;
    picture.SetGraphic(&image);
    // The picture holds a TGIFImage whose frame has the same pixels 0 and 2.
    auto* held = dynamic_cast<TGIFImage*>(picture.Graphic());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(PixelsOf(held->Images().SubImages(0)), (std::vector<uint8_t>{0, 2}));

    // The clipboard gets the bitmap for the caller and the file as "GIF Image".
    Clipboard()->Open();
    Clipboard()->Clear();
    uint16_t format = 0;
    HANDLE data = 0;
    HPALETTE palette = 0;
    image.SaveToClipboardFormat(format, data, palette);
    // The handle returned to the caller is a bitmap, while the file itself is placed on the
    // clipboard under the GIF format and read back from there.
    EXPECT_EQ(format, CF_BITMAP);
    ASSERT_TRUE(Clipboard()->HasFormat(CF_GIF()));
    TPicture pasted;
    pasted.LoadFromClipboardFormat(CF_GIF(), Clipboard()->GetAsHandle(CF_GIF()), 0);
    Clipboard()->Close();
    auto* gif = dynamic_cast<TGIFImage*>(pasted.Graphic());
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(PixelsOf(gif->Images().SubImages(0)), (std::vector<uint8_t>{0, 2}));
    // The returned bitmap and palette handles belong to the caller, so the test deletes them.
    DeleteObject(data);
    if (palette)
        DeleteObject(palette);

    // Any other clipboard format goes through a bitmap.
    TBitmap bitmap;
    bitmap.SetSize(1, 1);
    bitmap.Canvas()->SetPixels(0, 0, Blue);
    bitmap.SaveToClipboardFormat(format, data, palette);
    TGIFImage fromBitmap;
    // The bitmap's clipboard format is not the GIF one, so loading it builds the image from a
    // bitmap: one frame whose single colour, Blue, sits at index 0.
    fromBitmap.LoadFromClipboardFormat(format, data, palette);
    ASSERT_EQ(fromBitmap.Images().Count(), 1);
    EXPECT_EQ(fromBitmap.Images().SubImages(0)->ColorMap().Colors(0), Blue);
    DeleteObject(data);
}
