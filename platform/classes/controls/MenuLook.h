// How menus look, in the Windows 95 style: where the items of a drop-down
// and of a form's menu bar go, and how they are painted (the menu font, bold
// for default items; checks, radio dots and sub-menu arrows; disabled items
// embossed; separators and column breaks as etched lines).
#pragma once

#include "platform/win/gdi/GdiTypes.h"

#include <vector>

class TMenuItem;

namespace detail {

// The width of a drop-down's raised frame.
constexpr int32_t PopupBorder = 3;

// Where a drop-down's items go: their rectangles (client coordinates; empty
// for hidden items), the lines between columns, and the window's size.
struct TPopupLayout {
    std::vector<RECT> Items;
    std::vector<int32_t> BarBreaks;
    SIZE Size{};
};

// The drop-down of Parent's items.
TPopupLayout LayoutPopup(const TMenuItem& Parent);
// Paints the drop-down on its window's context, Selected highlighted (-1:
// none).
void PaintPopup(HDC DC, const TMenuItem& Parent, const TPopupLayout& Layout, int32_t Selected);

// The rectangles of Root's items along Bar (empty ones for hidden items).
std::vector<RECT> LayoutMenuBar(const TMenuItem& Root, const RECT& Bar);
// Paints the bar with its items at Items, Selected highlighted (-1: none).
void PaintMenuBar(HDC DC, const RECT& Bar, const TMenuItem& Root, const std::vector<RECT>& Items, int32_t Selected);

} // namespace detail
