/*
 * DrawFrameControl picks a painter from the control type and the low byte of the state.
 * Button-like parts use DrawEdge for their faces and rings. Glyphs are small text pictures painted
 * one pixel at a time with FillRect and system colour brushes, centred by PaintCentred. An
 * inactive glyph is drawn twice, as a highlight copy one pixel down and right and then a shadow
 * copy, which gives it an embossed look.
 */
#include "platform/win/gdi/FrameControls.h"

#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using TArt = std::vector<const char*>;

// Letters of the pixel pictures: '#' the glyph colour given, the others system
// colours; '.' leaves the pixel.
int32_t ColourOfLetter(char letter, int32_t ink)
{
    // Any letter other than these four, including '#', paints the caller's ink colour; Paint
    // filters out '.' before this is reached.
    switch (letter) {
    case 'S': return COLOR_3DSHADOW;
    case 'D': return COLOR_3DDKSHADOW;
    case 'L': return COLOR_3DLIGHT;
    case 'H': return COLOR_3DHILIGHT;
    default: return ink;
    }
}

void Paint(HDC dc, const TArt& art, int32_t left, int32_t top, int32_t ink)
{
    // Each row is walked up to its terminator, so rows may differ in length; PaintCentred, though,
    // centres by the first row's length.
    for (size_t y = 0; y < art.size(); ++y)
        for (size_t x = 0; art[y][x]; ++x)
            if (art[y][x] != '.') {
                const RECT pixel{left + int32_t(x), top + int32_t(y), left + int32_t(x) + 1, top + int32_t(y) + 1};
                FillRect(dc, &pixel, GetSysColorBrush(ColourOfLetter(art[y][x], ink)));
            }
}

// Centred in `r`, moved by `shift`; greyed art gets a highlight copy beneath.
void PaintCentred(HDC dc, const TArt& art, const RECT& r, int32_t shift, bool inactive, int32_t ink)
{
    const int32_t width = int32_t(std::strlen(art[0])), height = int32_t(art.size());
    // Example: the 8x7 close picture in {0,0,16,14} starts at left (16-8)/2 = 4 and top (14-7)/2 =
    // 3, or at 5 and 4 when shift is 1.
    const int32_t left = r.left + (r.right - r.left - width) / 2 + shift;
    const int32_t top = r.top + (r.bottom - r.top - height) / 2 + shift;
    // The highlight copy is painted first, so the shadow copy covers it except along its
    // lower-right rim.
    if (inactive) {
        Paint(dc, art, left + 1, top + 1, COLOR_3DHILIGHT);
        ink = COLOR_3DSHADOW;
    }
    Paint(dc, art, left, top, ink);
}

const TArt& CaptionArt(UINT kind)
{
    static const TArt close = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
    static const TArt minimize = {"......", "......", "......", "......", "......", "######", "######"};
    static const TArt maximize = {"#########", "#########", "#.......#", "#.......#", "#.......#",
                                  "#.......#", "#.......#", "#.......#", "#########"};
    static const TArt restore = {"...######", "...######", "...#....#", "######..#", "######..#",
                                 "#....####", "#....#...", "#....#...", "######..."};
    static const TArt help = {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."};
    // Kinds are compared exactly; DFCS_CAPTIONCLOSE (0) and any unknown kind draw the close cross.
    switch (kind) {
    case DFCS_CAPTIONMIN: return minimize;
    case DFCS_CAPTIONMAX: return maximize;
    case DFCS_CAPTIONRESTORE: return restore;
    case DFCS_CAPTIONHELP: return help;
    default: return close;
    }
}

const TArt& ScrollArt(UINT kind)
{
    static const TArt up = {"...#...", "..###..", ".#####.", "#######"};
    static const TArt down = {"#######", ".#####.", "..###..", "...#..."};
    static const TArt left = {"...#", "..##", ".###", "####", ".###", "..##", "...#"};
    static const TArt right = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};
    // DFCS_SCROLLUP (0) and unknown kinds fall through to the up arrow, and the combo box arrow
    // reuses the down one.
    switch (kind) {
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX: return down;
    case DFCS_SCROLLLEFT: return left;
    case DFCS_SCROLLRIGHT: return right;
    default: return up;
    }
}

// A raised button face, sunken while pushed (flat: a one-pixel shadow frame).
void DrawButtonFace(HDC dc, RECT r, UINT state)
{
    UINT flags = BF_RECT | BF_MIDDLE;
    if (state & DFCS_FLAT)
        flags |= BF_FLAT;
    if (state & DFCS_MONO)
        flags |= BF_MONO;
    // With no BF_ADJUST, `r` is only read, so the face fills the whole rectangle inside the two
    // rings.
    DrawEdge(dc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, flags);
}

void DrawGlyphButton(HDC dc, const RECT& r, UINT state, const TArt& art)
{
    DrawButtonFace(dc, r, state);
    // While pushed, the glyph moves one pixel right and down, as the sunken face does.
    PaintCentred(dc, art, r, (state & DFCS_PUSHED) ? 1 : 0, state & DFCS_INACTIVE, COLOR_BTNTEXT);
}

// The largest square of `r` at its left, centred from top to bottom.
RECT Square(const RECT& r)
{
    // Example: {0,0,13,20} gives side 13 and top (20-13)/2 = 3, so {0,3,13,16}; {0,0,20,13} gives
    // {0,0,13,13}.
    const int32_t side = std::min(r.right - r.left, r.bottom - r.top);
    const int32_t top = r.top + (r.bottom - r.top - side) / 2;
    return RECT{r.left, top, r.left + side, top + side};
}

// Pushed or disabled, the inside of a check box or radio button shows the
// face colour.
int32_t InsideColour(UINT state)
{
    return (state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_3DFACE : COLOR_WINDOW;
}

void DrawCheckBox(HDC dc, const RECT& r, UINT state)
{
    static const TArt check = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
    RECT box = Square(r);
    // BF_ADJUST shrinks `box` past the two sunken rings, so a 13x13 box leaves a 9x9 inside to
    // fill and centre the check in.
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
    FillRect(dc, &box, GetSysColorBrush(InsideColour(state)));
    if (state & DFCS_CHECKED)
        PaintCentred(dc, check, box, 0, false, (state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT);
}

void DrawRadio(HDC dc, const RECT& r, UINT state)
{
    // The ring is painted in one pass: its S, D, L and H letters take system colours, and its '#'
    // inside takes the ink, which is InsideColour(state).
    static const TArt ring = {"....SSSS....", "..SSDDDDSS..", ".SDD#####LH.", ".SD######LH.",
                              "SD########LH", "SD########LH", "SD########LH", "SD########LH",
                              ".SD######LH.", ".SLL####LLH.", "..HHLLLLHH..", "....HHHH...."};
    static const TArt dot = {".##.", "####", "####", ".##."};
    const RECT box = Square(r);
    PaintCentred(dc, ring, box, 0, false, InsideColour(state));
    if (state & DFCS_CHECKED)
        PaintCentred(dc, dot, box, 0, false, (state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT);
}

} // namespace

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state)
{
    if (!rect)
        return FALSE;
    // For DFC_CAPTION and DFC_SCROLL the low byte is a kind compared exactly; for DFC_BUTTON it is
    // tested as bits. DFCS_BUTTONPUSH comes first, then DFCS_BUTTONRADIO, and DFCS_BUTTONCHECK (0)
    // is what is left.
    const UINT kind = state & 0xFF;
    switch (type) {
    case DFC_CAPTION: DrawGlyphButton(dc, *rect, state, CaptionArt(kind)); return TRUE;
    case DFC_SCROLL: DrawGlyphButton(dc, *rect, state, ScrollArt(kind)); return TRUE;
    case DFC_BUTTON:
        if (kind & DFCS_BUTTONPUSH)
            DrawButtonFace(dc, *rect, state);
        else if (kind & DFCS_BUTTONRADIO)
            DrawRadio(dc, *rect, state);
        else
            DrawCheckBox(dc, *rect, state);
        return TRUE;
    // DFC_MENU and any unknown type draw nothing and return FALSE.
    default: return FALSE;
    }
}
