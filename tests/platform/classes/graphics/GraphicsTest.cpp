// The graphics classes: fonts, pens and brushes with their published
// properties, canvases over bitmaps, bitmaps in every pixel format and in
// files, and pictures by file extension and in form files.
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/classes/core/PropertyAccess.h"
#include "platform/classes/graphics/Bitmap.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/rtl/Streams.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/FontFaces.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/IconFile.h"
#include "platform/win/gdi/Shapes.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

class GraphicsTest : public ::testing::Test {
protected:
    TTemporaryMachine machine;
};

// A 4 x 2 bitmap: red, green, blue, white on top; black below.
std::unique_ptr<TBitmap> SampleBitmap()
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(4, 2);
    TCanvas* canvas = bitmap->Canvas();
    const TColor top[] = {clRed, clLime, clBlue, clWhite};
    for (int32_t x = 0; x < 4; ++x) {
        canvas->SetPixels(x, 0, top[x]);
        canvas->SetPixels(x, 1, clBlack);
    }
    return bitmap;
}

// Reads pixels through the canvas, row by row from the top, so bitmaps of any pixel format compare
// by colour.
std::vector<TColor> PixelsOf(TBitmap& bitmap)
{
    std::vector<TColor> pixels;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(bitmap.Canvas()->Pixels(x, y));
    return pixels;
}

// Publishes a picture and a font as object properties, so form text can address their
// sub-properties, such as Font.Height or Picture.Data.
class TPictureHolder : public TComponent {
public:
    using TComponent::TComponent;
    static const TMetaClass& StaticClass()
    {
        static const TMetaClass Class = TClassBuilder<TPictureHolder>("TPictureHolder", &TComponent::StaticClass())
                                            .Object("Picture", &TPictureHolder::Picture)
                                            .Object("Font", &TPictureHolder::Font)
                                            .Build();
        return Class;
    }
    const TMetaClass& ClassType() const override { return StaticClass(); }
    // The members are mutable so these const getters can return non-const pointers.
    TPicture* Picture() const { return &FPicture; }
    TFont* Font() const { return &FFont; }

private:
    mutable TPicture FPicture;
    mutable TFont FFont;
};

} // namespace

TEST_F(GraphicsTest, FontSizeAndHeightFollowEachOther)
{
    const struct {
        int32_t pixelsPerInch, size, height;
    } cases[] = {{96, 8, -11}, {96, 10, -13}, {96, 12, -16}, {96, 9, -12}, {120, 8, -13}, {120, 10, -17}};
    for (const auto& c : cases) {
        TFont font;
        font.SetPixelsPerInch(c.pixelsPerInch);
        font.SetSize(c.size);
        EXPECT_EQ(font.Height(), c.height) << c.size << " points at " << c.pixelsPerInch;
        font.SetHeight(c.height);
        EXPECT_EQ(font.Size(), c.size) << c.height << " pixels at " << c.pixelsPerInch;
    }
    TFont font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Color(), clWindowText);
}

TEST_F(GraphicsTest, FontChangesReachOnChangeAndANewHandle)
{
    TFont font;
    int32_t changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    const HFONT before = font.Handle();
    font.SetStyle(FontStyle(fsBold) | FontStyle(fsItalic));
    font.SetStyle(FontStyle(fsBold) | FontStyle(fsItalic));
    EXPECT_EQ(changes, 1) << "an equal value is no change";
    EXPECT_EQ(GetObjectType(before), 0u) << "the old font object is gone";
    LOGFONTA log;
    ASSERT_GT(GetObjectA(font.Handle(), sizeof(log), &log), 0);
    EXPECT_EQ(log.lfWeight, 700);
    EXPECT_EQ(log.lfItalic, 1);
    // lfHeight -11 is the default 8 points at 96 pixels per inch, from the size table; bold shows
    // as weight 700.
    EXPECT_EQ(log.lfHeight, -11);
}

TEST_F(GraphicsTest, OnChangeReadsTheHandleOfTheNewProperties)
{
    TFont font;
    const HFONT before = font.Handle();
    HFONT seen = 0;
    // Reading Handle inside OnChange already builds the font from the new height, so the
    // properties are updated before the event fires.
    font.OnChange = [&](TObject*) { seen = font.Handle(); };
    font.SetHeight(-20);
    EXPECT_NE(seen, before);
    EXPECT_EQ(font.Handle(), seen) << "the handle made during OnChange is kept";
    LOGFONTA log;
    ASSERT_GT(GetObjectA(seen, sizeof(log), &log), 0);
    EXPECT_EQ(log.lfHeight, -20);
    EXPECT_EQ(GetObjectType(before), 0u) << "the old font object is gone";
}

TEST_F(GraphicsTest, FormFilesSetFontPropertiesByName)
{
    TPictureHolder holder(nullptr);
    holder.SetName("Holder");
    // Dotted names reach the Font object's own properties. 255 is $0000FF, which StringToColor
    // also maps to clRed below.
    ReadFormText(&holder,
                 "object Holder: TPictureHolder\n"
                 "  Font.Color = 255\n"
                 "  Font.Height = -13\n"
                 "  Font.Name = 'Arial'\n"
                 "  Font.Style = [fsBold, fsUnderline]\n"
                 "end\n");
    EXPECT_EQ(holder.Font()->Name(), "Arial");
    // -13 pixels reads back as 10 points, the 96 pixels-per-inch pair in the size table. Only
    // Height is written out, not the derived Size.
    EXPECT_EQ(holder.Font()->Size(), 10);
    EXPECT_EQ(holder.Font()->Color(), clRed);
    EXPECT_EQ(holder.Font()->Style(), FontStyle(fsBold) | FontStyle(fsUnderline));
    const std::string written = WriteFormText(&holder);
    EXPECT_NE(written.find("Font.Height = -13"), std::string::npos) << written;
    EXPECT_EQ(written.find("Font.Size"), std::string::npos) << "the size is not stored";
}

TEST_F(GraphicsTest, ColoursByNameAndSystemColours)
{
    // System colours resolve through ColorToRGB, here to grey 192 for clBtnFace. Colours without a
    // name print as $ and eight hex digits, and StringToColor takes names in any case as well as
    // that hex form.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(StringToColor("clinfobk"), clInfoBk);
    EXPECT_EQ(StringToColor("$0000FF"), clRed);
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
}

TEST_F(GraphicsTest, CanvasDrawsWithItsPenBrushAndFont)
{
    TBitmap bitmap;
    bitmap.SetSize(20, 10);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clYellow);
    canvas->FillRect(Rect(0, 0, 20, 10));
    EXPECT_EQ(canvas->Pixels(19, 9), clYellow);
    canvas->Pen()->SetColor(clBlue);
    canvas->MoveTo(0, 0);
    canvas->LineTo(5, 0);
    // LineTo stops short of its end point: pixel 4 is blue, pixel 5 keeps the fill, and the pen
    // position moves to 5.
    EXPECT_EQ(canvas->Pixels(4, 0), clBlue);
    EXPECT_EQ(canvas->Pixels(5, 0), clYellow);
    EXPECT_EQ(canvas->PenPos().x, 5);

    canvas->Font()->SetName(detail::TestFontName);
    canvas->Font()->SetHeight(4);
    canvas->Font()->SetColor(clBlack);
    // With the test face at height 4, the expectations work out to 2 pixels per letter: "abc" is 6
    // wide, and TextOut of "ab" at x 10 leaves the pen at 14.
    EXPECT_EQ(canvas->TextWidth("abc"), 6);
    EXPECT_EQ(canvas->TextHeight("abc"), 4);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(10, 5, "ab");
    EXPECT_EQ(canvas->Pixels(10, 6), clBlack);
    EXPECT_EQ(canvas->Pixels(11, 6), clYellow) << "a clear brush leaves the background";
    EXPECT_EQ(canvas->PenPos().x, 14) << "TextOut moves the pen past the text";
    canvas->Brush()->SetColor(clRed);
    // TextRect fills with the red brush but clips to Rect(0,5,3,9), whose right edge at x 3 lies
    // outside.
    canvas->TextRect(Rect(0, 5, 3, 9), 0, 5, "abc");
    EXPECT_EQ(canvas->Pixels(1, 6), clRed);
    EXPECT_EQ(canvas->Pixels(3, 6), clYellow) << "clipped to the rectangle";
}

TEST_F(GraphicsTest, BitmapSizeKeepsTheSharedPartAndScanLinesAreTheCanvasPixels)
{
    std::unique_ptr<TBitmap> bitmap = SampleBitmap();
    // Shrinking the width to 2 and growing the height to 3 keeps the top-left 2 × 2 (red and lime
    // over black and black) and fills the new row with black.
    bitmap->SetSize(2, 3);
    EXPECT_EQ(PixelsOf(*bitmap), (std::vector<TColor>{clRed, clLime, clBlack, clBlack, clBlack, clBlack}));
    bitmap->SetPixelFormat(pf24bit);
    uint8_t* row = bitmap->ScanLine(2);
    row[0] = 0xFF; // blue, in blue-green-red order
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 2), clBlue);
    // ScanLine accepts rows 0 to Height - 1 only, so with height 3 both 3 and -1 throw.
    EXPECT_THROW(bitmap->ScanLine(3), EInvalidGraphic);
    EXPECT_THROW(bitmap->ScanLine(-1), EInvalidGraphic);
}

TEST_F(GraphicsTest, PixelFormatsConvertByColour)
{
    const std::vector<TColor> original = PixelsOf(*SampleBitmap());
    // Each of these formats keeps the sample's pure colours exactly, so the pixel list matches the
    // original one for one.
    for (TPixelFormat format : {pf32bit, pf24bit, pf16bit, pf15bit, pf8bit, pf4bit}) {
        std::unique_ptr<TBitmap> bitmap = SampleBitmap();
        bitmap->SetPixelFormat(format);
        EXPECT_EQ(bitmap->PixelFormat(), format);
        EXPECT_EQ(PixelsOf(*bitmap), original) << "format " << format;
    }
    std::unique_ptr<TBitmap> bitmap = SampleBitmap();
    bitmap->SetPixelFormat(pf8bit);
    PALETTEENTRY entries[256];
    EXPECT_GT(GetPaletteEntries(bitmap->Palette(), 0, 256, entries), 200u) << "a full palette for later drawing";
    const PALETTEENTRY first = entries[0];
    EXPECT_EQ(RGB(first.peRed, first.peGreen, first.peBlue), RGB(255, 0, 0)) << "its own colours come first";
    // Five colours do not fit one bit: each becomes the nearer of black and white.
    bitmap->SetPixelFormat(pf1bit);
    EXPECT_EQ(PixelsOf(*bitmap),
              (std::vector<TColor>{clBlack, clBlack, clBlack, clWhite, clBlack, clBlack, clBlack, clBlack}));
}

TEST_F(GraphicsTest, BitmapStreamsRoundTripInTheirFormat)
{
    // Saving and loading keep the pixel format as well as the pixels, down to 1 bit.
    for (TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
        std::unique_ptr<TBitmap> bitmap = SampleBitmap();
        bitmap->SetPixelFormat(format);
        TMemoryStream stream;
        bitmap->SaveToStream(&stream);
        stream.SetPosition(0);
        TBitmap read;
        read.LoadFromStream(&stream);
        EXPECT_EQ(read.PixelFormat(), format);
        EXPECT_EQ(PixelsOf(read), PixelsOf(*bitmap)) << "format " << format;
    }
    TMemoryStream junk;
    // The data starts with the BM signature but is cut short, so loading has to fail on the
    // content and raises EInvalidGraphic.
    junk.WriteBuffer("BMjunk", 6);
    junk.SetPosition(0);
    TBitmap read;
    EXPECT_THROW(read.LoadFromStream(&junk), EInvalidGraphic);
}

TEST_F(GraphicsTest, TransparentBitmapsKeepWhatIsUnderTheirTransparentColour)
{
    std::unique_ptr<TBitmap> sprite = SampleBitmap(); // bottom-left black: the transparent colour
    sprite->SetTransparent(true);
    EXPECT_EQ(sprite->TransparentColor(), clBlack);
    TBitmap back;
    back.SetSize(8, 4);
    back.Canvas()->Brush()->SetColor(clYellow);
    back.Canvas()->FillRect(Rect(0, 0, 8, 4));
    // StretchDraw doubles each pixel onto 8 × 4. (0,0) maps to red, and (7,1) to the white at
    // sprite (3,0). (3,3) maps to the black at sprite (1,1), which is transparent and leaves the
    // yellow.
    back.Canvas()->StretchDraw(Rect(0, 0, 8, 4), sprite.get());
    EXPECT_EQ(back.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(back.Canvas()->Pixels(7, 1), clWhite);
    EXPECT_EQ(back.Canvas()->Pixels(3, 3), clYellow);
    // Now red is transparent and black draws. Drawn unscaled, the sprite's red at (0,0) leaves
    // what was already there, while its black at (0,1) covers the background.
    sprite->SetTransparentColor(clRed);
    back.Canvas()->Draw(0, 0, sprite.get());
    EXPECT_EQ(back.Canvas()->Pixels(0, 0), clRed) << "the red was there before";
    EXPECT_EQ(back.Canvas()->Pixels(0, 1), clBlack);
}

TEST_F(GraphicsTest, ReleasedHandleKeepsItsPixelsApart)
{
    std::unique_ptr<TBitmap> bitmap = SampleBitmap();
    // After ReleaseHandle, the caller owns the returned bitmap object and deletes it. The TBitmap
    // draws on a separate image, so the blue at (0,0) does not reach the released one, which still
    // holds red.
    const HBITMAP released = bitmap->ReleaseHandle();
    bitmap->Canvas()->SetPixels(0, 0, clBlue);
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, released);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(released));
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clBlue);
}

TEST_F(GraphicsTest, PicturesLoadByExtension)
{
    std::unique_ptr<TBitmap> bitmap = SampleBitmap();
    // The file is saved as .BMP and loaded as .bmp, so the name and extension match without regard
    // to case.
    bitmap->SaveToFile("C:\\Sample.BMP");
    TPicture picture;
    int32_t changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.LoadFromFile("C:\\sample.bmp");
    EXPECT_GT(changes, 0);
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(PixelsOf(*picture.Bitmap()), PixelsOf(*bitmap));
    EXPECT_EQ(picture.Width(), 4);
    try {
        picture.LoadFromFile("C:\\sample.xyz");
        ADD_FAILURE();
    } catch (const EInvalidGraphic& error) {
        EXPECT_EQ(error.Message(), "Unknown picture file extension (.xyz)");
    }
    EXPECT_EQ(picture.Width(), 4) << "a failed load keeps the picture";
    // A missing file raises EFOpenError, not EInvalidGraphic.
    EXPECT_THROW(picture.LoadFromFile("C:\\missing.bmp"), EFOpenError);
    EXPECT_EQ(TPicture::GraphicFilter(), "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico");
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(2));
}

TEST_F(GraphicsTest, PictureDataRoundTripsThroughAFormFile)
{
    TPictureHolder holder(nullptr);
    holder.SetName("Holder");
    holder.Picture()->SetGraphic(SampleBitmap().get());
    const std::string text = WriteFormText(&holder);
    // The picture is written as a binary Data property in braces, then read back into a second
    // holder with the same name.
    EXPECT_NE(text.find("Picture.Data = {"), std::string::npos) << text;
    TPictureHolder read(nullptr);
    read.SetName("Holder");
    ReadFormText(&read, text);
    ASSERT_NE(read.Picture()->Graphic(), nullptr);
    EXPECT_EQ(PixelsOf(*read.Picture()->Bitmap()), PixelsOf(*holder.Picture()->Bitmap()));
}

TEST_F(GraphicsTest, IconsLoadThroughPicturesAndDrawThroughTheirMask)
{
    // A 2 x 2 icon file: top-left transparent, the others red.
    detail::TIconImage image{detail::TSurface(2, 2, detail::TSurfaceFormat{24, false, {}}),
                             detail::TSurface(2, 2, detail::TSurfaceFormat{1, false, {}})};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            image.colour.SetValue(x, y, x + y == 0 ? 0 : image.colour.ValueOf(RGB(255, 0, 0)));
    image.mask.SetValue(0, 0, 1);
    const std::vector<uint8_t> file = detail::WriteIconFile(image);
    {
        TFileStream out("C:\\App.ico", fmCreate);
        out.WriteBuffer(file.data(), int32_t(file.size()));
    }
    TPicture picture;
    picture.LoadFromFile("C:\\APP.ICO");
    ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 2);
    // An icon refuses a new width with EInvalidGraphic.
    EXPECT_THROW(picture.Icon()->SetWidth(3), EInvalidGraphic);
    TBitmap back;
    back.SetSize(2, 2);
    back.Canvas()->Brush()->SetColor(clLime);
    back.Canvas()->FillRect(Rect(0, 0, 2, 2));
    back.Canvas()->Draw(0, 0, picture.Graphic());
    EXPECT_EQ(PixelsOf(back), (std::vector<TColor>{clLime, clRed, clRed, clRed}));
    TMemoryStream saved;
    picture.Graphic()->SaveToStream(&saved);
    EXPECT_EQ(saved.Size(), int32_t(file.size())) << "saved as it was read";
    TIcon copy;
    copy.Assign(picture.Graphic());
    EXPECT_EQ(copy.Height(), 2);
    // Assign gives the copy a handle of its own, distinct from the source's.
    EXPECT_NE(copy.Handle(), picture.Icon()->Handle());
}
