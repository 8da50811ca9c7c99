// Edges, frame controls and focus rectangles against hand-checked pixel rows,
// in the Windows 95 colours.
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/FrameControls.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "tests/support/GdiCanvas.h"

#include <gtest/gtest.h>

using Rows = std::vector<std::string>;

namespace {

// h highlight (white), l light, f face, s shadow, d dark shadow (black), r the
// red background the canvas starts with.
const std::map<COLORREF, char>& EdgeLegend()
{
    static const std::map<COLORREF, char> legend = {{RGB(255, 255, 255), 'h'}, {RGB(223, 223, 223), 'l'},
                                                    {RGB(192, 192, 192), 'f'}, {RGB(128, 128, 128), 's'},
                                                    {RGB(0, 0, 0), 'd'},       {RGB(255, 0, 0), 'r'}};
    return legend;
}

// Each drawing starts on solid red, so any pixel the call leaves alone reads as r.
Rows Drawn(int32_t width, int32_t height, void (*draw)(HDC, RECT*))
{
    TGdiCanvas canvas(width, height);
    canvas.Fill(RGB(255, 0, 0));
    RECT rect{0, 0, width, height};
    draw(canvas.Dc(), &rect);
    return canvas.Rows(EdgeLegend());
}

} // namespace

TEST(GdiEdges, EdgesOwnTheirCornersAsWindowsDraws)
{
    const struct {
        const char* name;
        int32_t width, height;
        void (*draw)(HDC, RECT*);
        Rows expected;
    } cases[] = {
        {"raised",
         5,
         4,
         [](HDC dc, RECT* r) { DrawEdge(dc, r, EDGE_RAISED, BF_RECT); },
         {"lllld", "lhhsd", "lsssd", "ddddd"}},
        {"sunken with middle",
         6,
         5,
         [](HDC dc, RECT* r) { DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE); },
         {"sssssh", "sdddlh", "sdfflh", "sllllh", "hhhhhh"}},
        {"etched", 4, 4, [](HDC dc, RECT* r) { DrawEdge(dc, r, EDGE_ETCHED, BF_RECT); }, {"sssh", "shsh", "sssh", "hhhh"}},
        {"bottom and right only",
         4,
         3,
         [](HDC dc, RECT* r) { DrawEdge(dc, r, BDR_RAISEDOUTER, BF_BOTTOMRIGHT); },
         {"rrrd", "rrrd", "dddd"}},
        {"flat", 4, 3, [](HDC dc, RECT* r) { DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_FLAT); }, {"ssss", "sffs", "ssss"}},
    };
    // Rows read left to right in EdgeLegend letters. The top-right and bottom-left corner pixels
    // take the bottom/right colours, and BF_MIDDLE fills the inside with face colour.
    for (const auto& c : cases)
        EXPECT_EQ(Drawn(c.width, c.height, c.draw), c.expected) << c.name;
}

TEST(GdiEdges, AdjustLeavesTheInside)
{
    TGdiCanvas canvas(8, 8);
    RECT rect{1, 1, 7, 6};
    // A sunken edge is two pixels on each side, so BF_ADJUST shrinks 1,1,7,6 to 3,3,5,4.
    DrawEdge(canvas.Dc(), &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(rect.left, 3);
    EXPECT_EQ(rect.top, 3);
    EXPECT_EQ(rect.right, 5);
    EXPECT_EQ(rect.bottom, 4);
    RECT outer{0, 0, 8, 8};
    // A single border drawn on the top moves only the top, by one pixel.
    DrawEdge(canvas.Dc(), &outer, BDR_RAISEDINNER, BF_TOP | BF_ADJUST);
    EXPECT_EQ(outer.top, 1);
    EXPECT_EQ(outer.left, 0);
}

TEST(GdiEdges, FrameControls)
{
    const struct {
        const char* name;
        int32_t width, height;
        void (*draw)(HDC, RECT*);
        Rows expected;
    } cases[] = {
        {"scroll up",
         11,
         8,
         [](HDC dc, RECT* r) { DrawFrameControl(dc, r, DFC_SCROLL, DFCS_SCROLLUP); },
         {"lllllllllld", "lhhhhhhhhsd", "lhfffdfffsd", "lhffdddffsd", "lhfdddddfsd", "lhdddddddsd", "lsssssssssd",
          "ddddddddddd"}},
        {"inactive scroll left",
         8,
         11,
         [](HDC dc, RECT* r) { DrawFrameControl(dc, r, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE); },
         // The greyed arrow with its highlight copy one pixel down and right.
         {"llllllld", "lhhhhhsd", "lhfffssd", "lhffsshd", "lhfssshd", "lhsssshd", "lhfssshd", "lhffsshd", "lhfffshd",
          "lssssshd", "dddddddd"}},
        {"checked check box",
         13,
         13,
         [](HDC dc, RECT* r) { DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED); },
         {"ssssssssssssh", "sddddddddddlh", "sdhhhhhhhhhlh", "sdhhhhhhhdhlh", "sdhhhhhhddhlh", "sdhdhhhdddhlh",
          "sdhddhdddhhlh", "sdhdddddhhhlh", "sdhhdddhhhhlh", "sdhhhdhhhhhlh", "sdhhhhhhhhhlh", "slllllllllllh",
          "hhhhhhhhhhhhh"}},
        {"pushed close button",
         12,
         11,
         [](HDC dc, RECT* r) { DrawFrameControl(dc, r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED); },
         // Sunken, the cross one pixel down and right.
         {"sssssssssssh", "sdddddddddlh", "sdfffffffflh", "sdfddffffddh", "sdffddffddlh", "sdfffddddflh",
          "sdffffddfflh", "sdfffddddflh", "sdffddffddlh", "sllddllllddh", "hhhhhhhhhhhh"}},
    };
    // Each control sits on a raised or sunken button frame; the glyph pixels inside are compared
    // row by row.
    for (const auto& c : cases)
        EXPECT_EQ(Drawn(c.width, c.height, c.draw), c.expected) << c.name;
}

TEST(GdiEdges, RadioButtonIsRoundAndCheckedHasADot)
{
    // The corners outside the circle keep the red background.
    const Rows plain = Drawn(12, 12, [](HDC dc, RECT* r) { DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONRADIO); });
    const Rows checked = Drawn(
        12, 12, [](HDC dc, RECT* r) { DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED); });
    EXPECT_EQ(plain[0], "rrrrssssrrrr");
    EXPECT_EQ(plain[11], "rrrrhhhhrrrr");
    EXPECT_EQ(plain[5], "sdhhhhhhhhlh");
    // The dot spans four pixels in row 5 and two in row 4, with the same outline as the unchecked
    // button.
    EXPECT_EQ(checked[5], "sdhhddddhhlh");
    EXPECT_EQ(checked[4], "sdhhhddhhhlh");
}

TEST(GdiEdges, FocusRectangleDotsAndUndoesItself)
{
    TGdiCanvas canvas(6, 4);
    const RECT rect{0, 0, 6, 4};
    DrawFocusRect(canvas.Dc(), &rect);
    // The dots alternate along the border and keep their phase around the corners.
    EXPECT_EQ(canvas.Rows(), (Rows{"#.#.#.", ".....#", "#.....", ".#.#.#"}));
    // Drawing the same rectangle a second time clears it, so a focus rectangle is removed by
    // drawing it again.
    DrawFocusRect(canvas.Dc(), &rect);
    EXPECT_EQ(canvas.Rows(), (Rows{"......", "......", "......", "......"}));
}

TEST(GdiEdges, SystemColourIndexPlusOneServesAsBrush)
{
    TGdiCanvas canvas(2, 1);
    const RECT rect{0, 0, 1, 1};
    // A brush handle equal to a system colour index plus one fills with that system colour.
    FillRect(canvas.Dc(), &rect, HBRUSH(COLOR_ACTIVECAPTION + 1));
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), GetSysColor(COLOR_ACTIVECAPTION));
    // GetSysColorBrush returns the same handle each time, and deleting it succeeds while leaving
    // it a valid brush.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_BTNFACE)), OBJ_BRUSH);
}
