// What painting a control needs from the GDI: a device context for a control
// drawn inside its parent's window, a canvas lent a paint's context with the
// control's font and colour, and which notifications change a control's look.
#pragma once

#include "platform/classes/controls/ControlMessages.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/GdiTypes.h"

#include <functional>
#include <string>

class TControl;

namespace detail {

// A context drawing where `parentDC` draws, with logical (0, 0) at the top
// left of `bounds` (parent coordinates), clipped to `bounds` and to the
// parent's clipping. Released with DeleteDC; 0 when `parentDC` is no context.
HDC ChildPaintDC(HDC parentDC, const RECT& bounds);

// Runs `Paint` with `Canvas` drawing on `dc` in the control's font, its
// colour as the brush; the canvas lets the context go afterwards.
void PaintOnCanvas(TCanvas& Canvas, HDC dc, const TControl& Control, const std::function<void()>& Paint);

// Draws a control's text with DrawTextA in the canvas font's colour, or, when
// disabled, embossed: in the highlight colour one pixel down and right, then
// in the shadow colour.
void DrawControlText(TCanvas& Canvas, RECT R, const std::string& Text, UINT Format, bool Enabled);

// The size of a line of text in Font, measured outside any paint on a copy of
// the font, as a canvas given the font would measure it.
SIZE MeasureText(TFont* Font, const std::string& Text);

// Whether a notification changes how a control looks (text, enabling, font,
// colour), so that it must paint again.
bool ChangesLook(UINT Msg);

} // namespace detail
