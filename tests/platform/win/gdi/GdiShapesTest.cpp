// Geometry of the drawing calls: right and bottom edges are exclusive, lines
// leave out their last point, pens frame the inside of rectangles.
#include "platform/win/gdi/Shapes.h"
#include "tests/support/GdiCanvas.h"

#include <functional>

#include <gtest/gtest.h>

using Rows = std::vector<std::string>;

namespace {

// Checks shape geometry pixel by pixel: each table case draws into a fresh white 6 x 4 canvas, and
// its rows are compared with a pattern where '#' is black, 'r' red, 'b' blue and '.' white. The
// loop brackets each draw with SaveDC and RestoreDC, so clip regions and selections don't carry
// over. It then deletes whatever pen and brush the case left selected. Later tests cover ellipses,
// round rectangles, pen styles and widths, and pixel access outside the bitmap.
struct TShapeCase {
    const char* name;
    std::function<void(HDC)> draw;
    Rows expected;
};

// The new pen and brush stay selected with no handle kept. The case loop fetches them with
// GetCurrentObject and deletes them after RestoreDC.
void UseRedPenBlueBrush(HDC dc)
{
    SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    SelectObject(dc, CreateSolidBrush(RGB(0, 0, 255)));
}

} // namespace

TEST(GdiShapes, DrawsWithinExclusiveEdges)
{
    const TShapeCase cases[] = {
        {"FillRect",
         [](HDC dc) {
             // Right and bottom are exclusive: {1, 1, 4, 3} fills columns 1 to 3 of rows 1 and 2.
             const RECT r{1, 1, 4, 3};
             FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         },
         {"......", ".###..", ".###..", "......"}},
        {"FrameRect",
         [](HDC dc) {
             const RECT r{0, 0, 5, 4};
             // The one-pixel border lies inside the rectangle: columns 0 to 4 and rows 0 to 3.
             FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         },
         {"#####.", "#...#.", "#...#.", "#####."}},
        {"InvertRect",
         [](HDC dc) {
             const RECT r{2, 1, 3, 4};
             InvertRect(dc, &r);
         },
         {"......", "..#...", "..#...", "..#..."}},
        {"Rectangle with pen and brush",
         [](HDC dc) {
             UseRedPenBlueBrush(dc);
             // The pen outlines the inside of the box, and the brush fills the 3 x 2 that remains.
             Rectangle(dc, 0, 0, 5, 4);
         },
         {"rrrrr.", "rbbbr.", "rbbbr.", "rrrrr."}},
        {"Rectangle with null pen is one smaller",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // With no pen the fill loses one pixel on the right and bottom: columns 0 to 3, rows
             // 0 to 2.
             Rectangle(dc, 0, 0, 5, 4);
         },
         {"####..", "####..", "####..", "......"}},
        {"Horizontal line leaves out its end",
         [](HDC dc) {
             MoveToEx(dc, 1, 1, nullptr);
             // The end point (4, 1) is not drawn, so the line covers columns 1 to 3.
             LineTo(dc, 4, 1);
         },
         {"......", ".###..", "......", "......"}},
        {"Diagonal line",
         [](HDC dc) {
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 4, 4);
         },
         {"#.....", ".#....", "..#...", "...#.."}},
        {"Polyline",
         [](HDC dc) {
             const POINT points[] = {{0, 3}, {0, 0}, {3, 0}};
             // Each segment omits its last point, but the next segment starts there, so only the
             // final point (3, 0) is left out.
             Polyline(dc, points, 3);
         },
         {"###...", "#.....", "#.....", "#....."}},
        {"Clipped outside the bitmap",
         [](HDC dc) {
             // Parts off the bitmap are dropped; only columns 0 and 1 of rows 0 and 1 remain.
             const RECT r{-3, -3, 2, 2};
             FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         },
         {"##....", "##....", "......", "......"}},
        {"IntersectClipRect",
         [](HDC dc) {
             // Of the full-canvas fill, the clip keeps only columns 2 and 3 of rows 1 and 2.
             IntersectClipRect(dc, 2, 1, 4, 3);
             const RECT r{0, 0, 6, 4};
             FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         },
         {"......", "..##..", "..##..", "......"}},
    };
    for (const TShapeCase& c : cases) {
        TGdiCanvas canvas(6, 4);
        const int32_t saved = SaveDC(canvas.Dc());
        c.draw(canvas.Dc());
        const HGDIOBJ pen = GetCurrentObject(canvas.Dc(), OBJ_PEN);
        const HGDIOBJ brush = GetCurrentObject(canvas.Dc(), OBJ_BRUSH);
        // RestoreDC must come before DeleteObject, because it reselects the saved pen and brush,
        // and a selected object cannot be deleted.
        RestoreDC(canvas.Dc(), saved);
        DeleteObject(pen);
        DeleteObject(brush);
        EXPECT_EQ(canvas.Rows(), c.expected) << c.name;
    }
}

TEST(GdiShapes, EllipseIsSymmetricAndInsideItsBox)
{
    TGdiCanvas canvas(8, 8);
    SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    // With a null pen the fill stays inside the 8 x 6 box, leaving rows 6 and 7 blank.
    Ellipse(canvas.Dc(), 0, 0, 8, 6);
    const Rows expected = {"..####..", ".######.", "########", "########",
                           ".######.", "..####..", "........", "........"};
    EXPECT_EQ(canvas.Rows(), expected);
}

TEST(GdiShapes, RoundRectCornersAreEllipseQuarters)
{
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        Rows expected;
    };
    // Width and height are those of the corner ellipses. 0 gives a plain rectangle, 8 x 6 matches
    // the Ellipse of the same box, and 50 x 50 is held to the box.
    const Case cases[] = {
        {"corners 4 x 4", 4, 4, {".######.", "########", "########", "########", "########", ".######."}},
        {"no corners", 0, 0, {"########", "########", "########", "########", "########", "########"}},
        {"corners as big as the box", 8, 6, {"..####..", ".######.", "########", "########", ".######.", "..####.."}},
        {"corners past the box are the box",
         50,
         50,
         {"..####..", ".######.", "########", "########", ".######.", "..####.."}},
    };
    for (const Case& c : cases) {
        TGdiCanvas canvas(8, 6);
        SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));
        SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
        RoundRect(canvas.Dc(), 0, 0, 8, 6, c.width, c.height);
        EXPECT_EQ(canvas.Rows(), c.expected) << c.name;
    }
}

TEST(GdiShapes, EllipseOutlineWithPen)
{
    TGdiCanvas canvas(7, 7);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(canvas.Dc(), pen);
    SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
    Ellipse(canvas.Dc(), 0, 0, 7, 7);
    // The stock pen goes in first, so the created pen is deselected and can be deleted.
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    const Rows rows = canvas.Rows();
    EXPECT_EQ(rows[3], "r.....r");
    EXPECT_EQ(rows[0][3], 'r');
    EXPECT_EQ(rows[6][3], 'r');
    // Every row must read the same reversed, because the ellipse is symmetric about its vertical
    // axis.
    for (const std::string& row : rows)
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend()));
}

TEST(GdiShapes, DottedPenLeavesGapsTransparentOrInBackground)
{
    for (int32_t mode : {TRANSPARENT, OPAQUE}) {
        TGdiCanvas canvas(8, 1);
        const HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        SelectObject(canvas.Dc(), pen);
        SetBkMode(canvas.Dc(), mode);
        SetBkColor(canvas.Dc(), RGB(255, 0, 0));
        MoveToEx(canvas.Dc(), 0, 0, nullptr);
        // The dotted pen gives 3 pixels on and 3 off. With the end point at 8, all 8 columns are
        // drawn, and the gap takes the background colour only in OPAQUE mode.
        LineTo(canvas.Dc(), 8, 0);
        SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
        DeleteObject(pen);
        EXPECT_EQ(canvas.Rows()[0], mode == OPAQUE ? "###rrr##" : "###...##");
    }
}

TEST(GdiShapes, WidePenIsCentredOnTheLine)
{
    TGdiCanvas canvas(6, 5);
    const HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(canvas.Dc(), pen);
    MoveToEx(canvas.Dc(), 1, 2, nullptr);
    LineTo(canvas.Dc(), 4, 2);
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    // The 3-pixel pen covers rows 1 to 3 around y 2 and columns 0 to 4. It reaches one pixel
    // beyond the start and takes in the end point that a 1-pixel line leaves out.
    EXPECT_EQ(canvas.Rows(), (Rows{"......", "#####.", "#####.", "#####.", "......"}));
}

TEST(GdiShapes, PixelsOutsideTheBitmapAreInvalid)
{
    TGdiCanvas canvas(2, 2);
    // SetPixel returns the colour it stored, which on this colour canvas is the exact value given.
    EXPECT_EQ(SetPixel(canvas.Dc(), 1, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 1), RGB(1, 2, 3));
    // Coordinates off the 2 x 2 bitmap give CLR_INVALID, as does a handle that is not a DC.
    EXPECT_EQ(SetPixel(canvas.Dc(), 2, 0, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.Dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(0xDEAD, 0, 0), CLR_INVALID);
}
