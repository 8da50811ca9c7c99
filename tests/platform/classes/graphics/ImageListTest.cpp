// Image lists: strips cut into images, masks from bitmaps or one colour,
// drawing with and without masks, disabled images, and index errors.
#include "platform/classes/graphics/ImageList.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/core/FormReader.h"
#include "platform/classes/core/FormWriter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/gdi/SysColors.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

class ImageListTest : public ::testing::Test {
protected:
    ImageListTest() : list(nullptr)
    {
        list.SetWidth(2);
        list.SetHeight(2);
        back.SetSize(4, 2);
    }

    // Rows of the background after drawing: r red, b blue, y yellow, w white,
    // s shadow, h highlight.
    std::vector<std::string> Rows()
    {
        const std::map<TColor, char> names = {
            {clRed, 'r'}, {clBlue, 'b'}, {clYellow, 'y'}, {clWhite, 'w'}, {TColor(GetSysColor(COLOR_BTNSHADOW)), 's'}};
        std::vector<std::string> rows;
        for (int32_t y = 0; y < back.Height(); ++y) {
            std::string row;
            for (int32_t x = 0; x < back.Width(); ++x) {
                auto it = names.find(back.Canvas()->Pixels(x, y));
                row += it == names.end() ? '?' : it->second;
            }
            rows.push_back(row);
        }
        return rows;
    }

    void Clear()
    {
        back.Canvas()->Brush()->SetColor(clYellow);
        back.Canvas()->FillRect(Rect(0, 0, 4, 2));
    }

    TTemporaryMachine machine;
    TImageList list;
    TBitmap back;
};

// A 4 x 2 strip: red with a blue top-left pixel, then white with a red
// bottom-right pixel.
std::unique_ptr<TBitmap> Strip()
{
    auto strip = std::make_unique<TBitmap>();
    strip->SetSize(4, 2);
    TCanvas* canvas = strip->Canvas();
    const char* rows[] = {"brww", "rrwr"};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
            canvas->SetPixels(x, y, rows[y][x] == 'r' ? clRed : rows[y][x] == 'b' ? clBlue : clWhite);
    return strip;
}

} // namespace

TEST_F(ImageListTest, StripsAreCutIntoImagesOfTheListsWidth)
{
    std::unique_ptr<TBitmap> strip = Strip();
    EXPECT_EQ(list.Add(strip.get(), nullptr), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.AddMasked(strip.get(), clWhite), 2);
    EXPECT_EQ(list.Count(), 4);
    TBitmap second;
    list.GetBitmap(1, &second);
    EXPECT_EQ(second.Width(), 2);
    EXPECT_EQ(second.Canvas()->Pixels(1, 1), clRed);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.Delete(3), EInvalidOperation);
    list.SetWidth(3);
    EXPECT_EQ(list.Count(), 0) << "a new size empties the list";
}

TEST_F(ImageListTest, MasksLeaveTheBackground)
{
    std::unique_ptr<TBitmap> strip = Strip();
    list.AddMasked(strip.get(), clWhite);
    Clear();
    list.Draw(back.Canvas(), 0, 0, 0);
    list.Draw(back.Canvas(), 2, 0, 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"bryy", "rryr"}));

    TBitmap mask;
    mask.SetSize(2, 2);
    mask.Canvas()->SetPixels(1, 0, clWhite);
    mask.Canvas()->SetPixels(0, 0, clBlack);
    mask.Canvas()->SetPixels(0, 1, clBlack);
    mask.Canvas()->SetPixels(1, 1, clBlack);
    list.Clear();
    list.Add(strip.get(), &mask);
    Clear();
    list.Draw(back.Canvas(), 0, 0, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"byyy", "rryy"}));

    list.SetMasked(false);
    Clear();
    list.Draw(back.Canvas(), 0, 0, 0);
    EXPECT_EQ(Rows()[0], "bryy") << "unmasked";
    list.SetMasked(true);
    list.SetBkColor(clWhite);
    Clear();
    list.Draw(back.Canvas(), 0, 0, 0);
    EXPECT_EQ(Rows()[0], "bwyy") << "masked pixels in the background colour";
    Clear();
    list.Draw(back.Canvas(), 0, 0, 7);
    EXPECT_EQ(Rows()[0], "yyyy") << "no such image: nothing";
}

TEST_F(ImageListTest, DisabledImagesAreEmbossed)
{
    std::unique_ptr<TBitmap> strip = Strip();
    list.AddMasked(strip.get(), clWhite);
    Clear();
    list.Draw(back.Canvas(), 0, 0, 1, false);
    // The shape (one pixel at 1,1) in shadow; its highlight copy falls off the image.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"yyyy", "ysyy"}));
    Clear();
    list.Draw(back.Canvas(), 1, 0, 0, false);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"yssy", "yssw"})) << "highlight one pixel down and right";
}

TEST_F(ImageListTest, FormFilesKeepTheImagesAndTheirMasks)
{
    std::unique_ptr<TBitmap> strip = Strip();
    for (int i = 0; i < 3; ++i) // six images: a second row of the stream's strips
        list.AddMasked(strip.get(), clWhite);
    list.SetName("Images");
    const std::string text = WriteFormText(&list);
    EXPECT_NE(text.find("Bitmap = {\n    494C0101060006000400020002"), std::string::npos) << text;

    TImageList copy(nullptr);
    ReadFormText(&copy, text);
    ASSERT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(copy.BkColor(), clNone);
    Clear();
    copy.Draw(back.Canvas(), 0, 0, 4);
    copy.Draw(back.Canvas(), 2, 0, 5);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"bryy", "rryr"}));
}

TEST_F(ImageListTest, BrokenImageDataIsRefused)
{
    std::unique_ptr<TBitmap> strip = Strip();
    list.AddMasked(strip.get(), clWhite);
    list.SetName("Images");
    const std::string good = WriteFormText(&list);
    const size_t data = good.find("494C");
    ASSERT_NE(data, std::string::npos);
    const auto Patched = [&](size_t at, const std::string& hex) {
        return std::string(good).replace(data + at, hex.size(), hex);
    };
    std::string cut = good; // the mask strip's last 20 bytes gone
    for (size_t at = cut.find('}'), digits = 0; digits < 40; --at)
        if (std::isxdigit(static_cast<unsigned char>(cut[at - 1])))
            cut.erase(at - 1, 1), ++digits;
    const std::string Cases[] = {
        Patched(0, "4A4C"),  // not an image list stream
        Patched(20, "0000"), // images of no width
        Patched(8, "FF00"),  // 255 images in a strip of two
        Patched(60, "FFFF"), // the picture strip's size runs past the data
        cut,                 // cut short in the mask strip
    };
    for (const std::string& text : Cases) {
        TImageList target(nullptr);
        try {
            ReadFormText(&target, text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const EReadError& E) {
            EXPECT_NE(std::string(E.what()).find("not valid"), std::string::npos) << E.what();
        }
    }
}
