/*
 * Lays out and paints the drop-downs and the menu bar with GDI. LayoutPopup splits a parent's
 * visible items into columns at each break. It sizes every column from its widest caption and
 * widest shortcut text, measured in the font they are drawn in, and stacks item rectangles down
 * each column; LayoutMenuBar lines bar items up left to right. The paint functions take those
 * rectangles back, skip empty ones, and draw each item in colours chosen from its look. Layout and
 * painting share the column constants: a caption's room is its rectangle less the check and arrow
 * columns.
 */
#include "platform/classes/controls/MenuLook.h"

#include "platform/classes/controls/Menus.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/SystemMetrics.h"

#include <algorithm>

namespace detail {

namespace {

// Popups: a column for the check left of the text and one for the sub-menu
// arrow right of it.
constexpr int32_t CheckColumn = 18;
constexpr int32_t ArrowColumn = 16;
// Room between a column's widest caption and its widest shortcut text, added only when some
// shortcut text in the column has width.
constexpr int32_t ShortCutGap = 12;
// Height of a separator row, used instead of the system menu item height.
constexpr int32_t SeparatorHeight = 8;
// Room a bar break adds before its column; the etched line sits inside it at X + 4 / 2 - 1, one
// pixel right of the gap's start.
constexpr int32_t BarBreakGap = 4;
// Bar items: the text with this much room on each side.
constexpr int32_t BarItemPadding = 6;

// Height of every non-separator popup row, from the system metric, so it follows the system's menu
// height.
int32_t PopupItemHeight()
{
    return GetSystemMetrics(SM_CYMENU);
}

// The menu font: MS Sans Serif 8, bold for default items.
class TMenuFont {
public:
    // A negative height asks GDI for that character height in logical units; weight 700 is bold
    // and 400 normal.
    explicit TMenuFont(bool Bold)
        : handle_(CreateFontA(-11, 0, 0, 0, Bold ? 700 : 400, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"))
    {
    }
    // Owns the font and deletes it on destruction, so copying is disabled to keep a single owner.
    ~TMenuFont() { DeleteObject(handle_); }
    TMenuFont(const TMenuFont&) = delete;
    TMenuFont& operator=(const TMenuFont&) = delete;
    HFONT Handle() const { return handle_; }

private:
    HFONT handle_;
};

// The menu font selected into a paint's context while it lives.
class TMenuFontSelection {
public:
    // Members initialise in declaration order: the font exists before it is selected, and the
    // object it replaces is kept to restore.
    TMenuFontSelection(HDC DC, bool Bold) : dc_(DC), font_(Bold), old_(SelectObject(DC, font_.Handle())) {}
    // Puts the old object back in the body, before font_ is destroyed, so the context never keeps
    // a deleted font selected.
    ~TMenuFontSelection() { SelectObject(dc_, old_); }
    TMenuFontSelection(const TMenuFontSelection&) = delete;
    TMenuFontSelection& operator=(const TMenuFontSelection&) = delete;

private:
    HDC dc_;
    TMenuFont font_;
    HGDIOBJ old_;
};

// Measures menu texts as they are drawn, in the plain or the bold menu font.
class TMenuMeasurer {
public:
    int32_t Width(const std::string& Text, bool Bold) const { return (Bold ? bold_ : plain_).LineWidth(Text); }

private:
    // Both fonts are made for each measurer; the measurers are declared after them so the handles
    // exist when they are built.
    TMenuFont plainFont_{false};
    TMenuFont boldFont_{true};
    TTextMeasurer plain_{plainFont_.Handle()};
    TTextMeasurer bold_{boldFont_.Handle()};
};

enum class TItemLook { Normal, Selected, Disabled, DisabledSelected };

// Disabled is decided before selection: a disabled selected item is drawn grey on the highlight
// instead of embossed.
TItemLook LookOf(const TMenuItem& Item, bool Selected)
{
    if (Item.Enabled())
        return Selected ? TItemLook::Selected : TItemLook::Normal;
    return Selected ? TItemLook::DisabledSelected : TItemLook::Disabled;
}

// Draws with Draw(colour, offset) in the look's colours: disabled items not
// selected are embossed.
template <class F>
void InLook(TItemLook Look, F Draw)
{
    switch (Look) {
    case TItemLook::Normal: Draw(GetSysColor(COLOR_MENUTEXT), 0); break;
    case TItemLook::Selected: Draw(GetSysColor(COLOR_HIGHLIGHTTEXT), 0); break;
    case TItemLook::DisabledSelected: Draw(GetSysColor(COLOR_GRAYTEXT), 0); break;
    // The light copy goes one pixel down and right first, then the shadow at the exact place over
    // it, leaving a light edge below and to the right.
    case TItemLook::Disabled:
        Draw(GetSysColor(COLOR_BTNHIGHLIGHT), 1);
        Draw(GetSysColor(COLOR_BTNSHADOW), 0);
        break;
    }
}

void DrawMenuText(HDC DC, RECT R, const std::string& Text, UINT Format, TItemLook Look, bool Bold)
{
    // The font stays selected across both embossed passes and is restored when Font leaves scope.
    const TMenuFontSelection Font(DC, Bold);
    // Transparent background lets the second pass overlap the first and lets a selection fill show
    // through.
    SetBkMode(DC, TRANSPARENT);
    InLook(Look, [&](COLORREF Colour, int32_t Offset) {
        RECT At = R;
        OffsetRect(&At, Offset, Offset);
        SetTextColor(DC, Colour);
        // Length -1 lets DrawText stop at the terminator; single line with vertical centring fits
        // the text into its row.
        DrawTextA(DC, Text.c_str(), -1, &At, Format | DT_SINGLELINE | DT_VCENTER);
    });
}

// Small glyphs as rows of pixels ('X' drawn), centred at (X, Y).
void DrawGlyph(HDC DC, std::initializer_list<const char*> Rows, int32_t X, int32_t Y, TItemLook Look)
{
    const int32_t Height = int32_t(Rows.size());
    // Width comes from the first row, so Rows must not be empty and each row must be at least that
    // long. Even sizes lean right and down: a width 6 glyph at X = 9 covers 6 to 11.
    const int32_t Width = int32_t(std::char_traits<char>::length(*Rows.begin()));
    InLook(Look, [&](COLORREF Colour, int32_t Offset) {
        int32_t Row = 0;
        for (const char* Line : Rows) {
            for (int32_t Column = 0; Column < Width; ++Column)
                if (Line[Column] == 'X')
                    SetPixel(DC, X - Width / 2 + Column + Offset, Y - Height / 2 + Row + Offset, Colour);
            ++Row;
        }
    });
}

void DrawCheck(HDC DC, int32_t X, int32_t Y, bool Radio, TItemLook Look)
{
    if (Radio)
        DrawGlyph(DC, {".XXXX.", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", ".XXXX."}, X, Y, Look);
    else
        DrawGlyph(DC, {"......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X...."}, X, Y, Look);
}

void DrawSubMenuArrow(HDC DC, int32_t X, int32_t Y, TItemLook Look)
{
    DrawGlyph(DC, {"X...", "XX..", "XXX.", "XXXX", "XXX.", "XX..", "X..."}, X, Y, Look);
}

void EtchedLine(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    // Direction comes from the box's shape: wider than tall means horizontal. E.g. (5, 10, 6, 200)
    // is vertical: dark at x = 5, light at x = 6.
    const bool Horizontal = Right - Left > Bottom - Top;
    const RECT Dark{Left, Top, Horizontal ? Right : Left + 1, Horizontal ? Top + 1 : Bottom};
    RECT Light = Dark;
    OffsetRect(&Light, Horizontal ? 0 : 1, Horizontal ? 1 : 0);
    FillRect(DC, &Dark, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(DC, &Light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

// Items holds indexes into the parent's items, not positions among visible ones; BarBreak asks for
// a line before the column.
struct TColumn {
    std::vector<int32_t> Items;
    bool BarBreak = false;
};

// Hidden items are skipped and get no rectangle. A break opens a new column only when the current
// one has items, so a break on the first visible item or two breaks in a row make no empty column.
std::vector<TColumn> ColumnsOf(const TMenuItem& Parent)
{
    std::vector<TColumn> Columns(1);
    for (int32_t I = 0; I < Parent.Count(); ++I) {
        const TMenuItem* Item = Parent.Items(I);
        if (!Item->Visible())
            continue;
        if (Item->Break() != mbNone && !Columns.back().Items.empty())
            Columns.push_back(TColumn{{}, Item->Break() == mbBarBreak});
        Columns.back().Items.push_back(I);
    }
    return Columns;
}

int32_t ColumnWidth(const TMenuMeasurer& Measurer, const TMenuItem& Parent, const TColumn& Column)
{
    int32_t Text = 0;
    int32_t Keys = 0;
    for (int32_t I : Column.Items) {
        const TMenuItem* Item = Parent.Items(I);
        if (Item->IsLine())
            continue;
        Text = std::max(Text, Measurer.Width(Item->Caption(), Item->Default()));
        Keys = std::max(Keys, Measurer.Width(ShortCutToText(Item->ShortCut()), false));
    }
    // E.g. widest caption 60 and widest shortcut 40 give 18 + 60 + 12 + 40 + 16 = 146; with no
    // shortcut width it is 18 + 60 + 16 = 94.
    return CheckColumn + Text + (Keys ? ShortCutGap + Keys : 0) + ArrowColumn;
}

} // namespace

// Items gets a slot for every child, so its indexes match the parent's; hidden ones stay empty
// rects that painting and hit tests skip. The tallest column sets the height.
TPopupLayout LayoutPopup(const TMenuItem& Parent)
{
    const TMenuMeasurer Measurer;
    TPopupLayout Layout;
    Layout.Items.assign(std::size_t(Parent.Count()), RECT{});
    int32_t X = PopupBorder;
    int32_t Bottom = PopupBorder;
    for (const TColumn& Column : ColumnsOf(Parent)) {
        if (Column.BarBreak) {
            // E.g. at X = 150 the line is recorded at 151 and the column starts at 154.
            Layout.BarBreaks.push_back(X + BarBreakGap / 2 - 1);
            X += BarBreakGap;
        }
        const int32_t Width = ColumnWidth(Measurer, Parent, Column);
        int32_t Y = PopupBorder;
        for (int32_t I : Column.Items) {
            const int32_t Height = Parent.Items(I)->IsLine() ? SeparatorHeight : PopupItemHeight();
            Layout.Items[std::size_t(I)] = RECT{X, Y, X + Width, Y + Height};
            Y += Height;
        }
        Bottom = std::max(Bottom, Y);
        X += Width;
    }
    Layout.Size = SIZE{X + PopupBorder, Bottom + PopupBorder};
    return Layout;
}

namespace {

void PaintPopupItem(HDC DC, const TMenuItem& Item, const RECT& R, bool Selected)
{
    if (Item.IsLine()) {
        // One above the centre so the two-pixel groove straddles it: top 20 and bottom 28 put the
        // dark line at 23 and the light one at 24.
        const int32_t Middle = (R.top + R.bottom) / 2 - 1;
        EtchedLine(DC, R.left + 1, Middle, R.right - 1, Middle + 1);
        return;
    }
    // The fill comes first so the check, text and arrow are drawn over it.
    if (Selected)
        FillRect(DC, &R, GetSysColorBrush(COLOR_HIGHLIGHT));
    const TItemLook Look = LookOf(Item, Selected);
    const int32_t Middle = (R.top + R.bottom) / 2;
    if (Item.Checked())
        DrawCheck(DC, R.left + CheckColumn / 2, Middle, Item.RadioItem(), Look);
    const RECT Text{R.left + CheckColumn, R.top, R.right - ArrowColumn, R.bottom};
    // Without DT_NOPREFIX, DrawText underlines the character after an ampersand in the caption;
    // the shortcut text below turns that off.
    DrawMenuText(DC, Text, Item.Caption(), DT_LEFT, Look, Item.Default());
    if (const std::string Keys = ShortCutToText(Item.ShortCut()); !Keys.empty())
        DrawMenuText(DC, Text, Keys, DT_RIGHT | DT_NOPREFIX, Look, false);
    // Any item with children gets the arrow, drawn in its look even when disabled.
    if (Item.Count() > 0)
        DrawSubMenuArrow(DC, R.right - ArrowColumn / 2, Middle, Look);
}

} // namespace

// Paints the whole window each time: background, raised frame, column lines, then items. Selected
// is compared by index, so -1 matches no item.
void PaintPopup(HDC DC, const TMenuItem& Parent, const TPopupLayout& Layout, int32_t Selected)
{
    RECT Client{0, 0, Layout.Size.cx, Layout.Size.cy};
    FillRect(DC, &Client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(DC, &Client, EDGE_RAISED, BF_RECT);
    for (int32_t X : Layout.BarBreaks)
        EtchedLine(DC, X, PopupBorder, X + 1, Layout.Size.cy - PopupBorder);
    for (int32_t I = 0; I < Parent.Count(); ++I)
        if (!IsRectEmpty(&Layout.Items[std::size_t(I)]))
            PaintPopupItem(DC, *Parent.Items(I), Layout.Items[std::size_t(I)], I == Selected);
}

// Items go end to end from Bar.left without wrapping, each caption plus 6 on each side: a caption
// 30 wide gets 42. Hidden items take no room.
std::vector<RECT> LayoutMenuBar(const TMenuItem& Root, const RECT& Bar)
{
    std::vector<RECT> Rects(std::size_t(Root.Count()), RECT{});
    const TMenuMeasurer Measurer;
    int32_t X = Bar.left;
    for (int32_t I = 0; I < Root.Count(); ++I) {
        const TMenuItem* Item = Root.Items(I);
        if (!Item->Visible())
            continue;
        const int32_t Width = Measurer.Width(Item->Caption(), Item->Default()) + 2 * BarItemPadding;
        Rects[std::size_t(I)] = RECT{X, Bar.top, X + Width, Bar.bottom};
        X += Width;
    }
    return Rects;
}

// Items must hold at least Root.Count() rects, as LayoutMenuBar returns; captions are centred.
void PaintMenuBar(HDC DC, const RECT& Bar, const TMenuItem& Root, const std::vector<RECT>& Items, int32_t Selected)
{
    FillRect(DC, &Bar, GetSysColorBrush(COLOR_MENU));
    for (int32_t I = 0; I < Root.Count(); ++I) {
        const RECT& R = Items[std::size_t(I)];
        if (IsRectEmpty(&R))
            continue;
        if (I == Selected)
            FillRect(DC, &R, GetSysColorBrush(COLOR_HIGHLIGHT));
        const TMenuItem* Item = Root.Items(I);
        DrawMenuText(DC, R, Item->Caption(), DT_CENTER, LookOf(*Item, I == Selected), Item->Default());
    }
}

} // namespace detail
