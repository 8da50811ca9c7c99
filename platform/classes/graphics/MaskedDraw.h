// Drawing pixels through a mask: where the mask is 1 the destination stays,
// elsewhere the picture shows (stretched to the rectangle).
#pragma once

#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/win/gdi/Surface.h"

#include <memory>

class TCanvas;

// `mask`: a monochrome surface of the picture's size, 1 where transparent.
void DrawMasked(TCanvas* Canvas, const TRect& Rect, const detail::TSurface& Picture, const detail::TSurface& Mask);
// A mask of the pixels of one colour.
detail::TSurface MaskOfColour(const detail::TSurface& Picture, COLORREF Colour);
