// The stock icons: what each shows through its mask, unknown numbers, and
// shared icons surviving DestroyIcon.
#include "platform/win/kernel/LastError.h"
#include "platform/win/user/Icons.h"
#include "tests/support/GdiCanvas.h"

#include <gtest/gtest.h>

namespace {

// One pixel to check, at column X and row Y of the drawn rows, with the letter the canvas should
// show there.
struct PixelCase {
    int32_t X;
    int32_t Y;
    char Letter; // as TGdiCanvas's legend: '.' white, '#' black, 'r' red, 'b' blue, 'y' yellow, 'g' green
};

// Draws the icon over green, so that transparent pixels show green.
std::vector<std::string> DrawnOverGreen(HICON icon)
{
    // 32 by 32, so 31,31 is the far corner checked by the cases.
    TGdiCanvas canvas(32, 32);
    canvas.Fill(RGB(0, 255, 0));
    EXPECT_TRUE(DrawIcon(canvas.Dc(), 0, 0, icon));
    return canvas.Rows();
}

} // namespace

// Each stock icon is loaded by number and sampled at a few pixels: corners must show green through
// the mask, inner pixels the icon's own colours.
TEST(StockIconsTest, EachStockIconShowsItsPictureAndLetsTheCornersThrough)
{
    struct Case {
        WORD Id;
        const char* Name;
        std::vector<PixelCase> Pixels;
    };
    const Case Cases[] = {
        {IDI_APPLICATION, "application", {{0, 0, 'g'}, {16, 20, '.'}, {16, 4, '#'}}},
        {IDI_HAND, "hand", {{0, 0, 'g'}, {31, 31, 'g'}, {16, 4, 'r'}, {16, 10, 'r'}, {16, 16, '.'}, {22, 10, '.'}}},
        {IDI_QUESTION,
         "question",
         {{0, 31, 'g'}, {31, 0, 'g'}, {16, 3, '.'}, {14, 6, 'b'}, {16, 17, 'b'}, {16, 15, '.'}}},
        {IDI_EXCLAMATION,
         "exclamation",
         {{0, 0, 'g'}, {31, 0, 'g'}, {16, 27, 'y'}, {15, 12, '#'}, {16, 21, 'y'}, {16, 23, '#'}}},
        {IDI_ASTERISK, "asterisk", {{31, 31, 'g'}, {16, 3, '.'}, {16, 6, 'b'}, {16, 8, '.'}, {13, 15, 'b'}}},
    };
    for (const Case& C : Cases) {
        const HICON icon = LoadIconA(0, C.Id);
        ASSERT_NE(icon, 0u) << C.Name;
        const std::vector<std::string> rows = DrawnOverGreen(icon);
        for (const PixelCase& P : C.Pixels)
            EXPECT_EQ(rows[P.Y][P.X], P.Letter) << C.Name << " at " << P.X << "," << P.Y;
    }
}

TEST(StockIconsTest, AnUnknownNumberOrANameLoadsNoStockIcon)
{
    // Two numbers outside the stock set and a string name each fail with
    // ERROR_RESOURCE_NAME_NOT_FOUND.
    for (const TResourceName& name : {TResourceName(WORD(32517)), TResourceName(WORD(1)), TResourceName("HAND")}) {
        SetLastError(0);
        EXPECT_EQ(LoadIconA(0, name), 0u);
        EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    }
}

// Stock icons are shared. DestroyIcon reports success, yet LoadIconA returns the same handle,
// which still draws its blue pixel at 14,6.
TEST(StockIconsTest, DestroyingASharedIconLeavesItForEveryone)
{
    const HICON icon = LoadIconA(0, IDI_QUESTION);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIconA(0, IDI_QUESTION), icon);
    EXPECT_EQ(DrawnOverGreen(icon)[6][14], 'b') << "still drawable";
}
