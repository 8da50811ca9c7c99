/*
 * Draws a picture through a transparency mask with two raster operations, and builds such a mask
 * from one colour. DrawMasked turns the mask into a 1-bit surface and the picture into the display
 * format, blanks the picture wherever the mask is set, then combines both with the canvas.
 * MaskOfColour produces the kind of mask DrawMasked reads.
 */
#include "platform/classes/graphics/MaskedDraw.h"

#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Raster.h"

using detail::TSurface;

// The destination is cleared through the mask where the picture shows, then
// the picture (black where masked) is painted in.
void DrawMasked(TCanvas* Canvas, const TRect& Rect, const TSurface& Picture, const TSurface& Mask)
{
    auto mask = std::make_shared<TSurface>(detail::ConvertSurface(Mask, detail::TSurfaceFormat{1, false, {}}));
    auto shown = std::make_shared<TSurface>(detail::ConvertSurface(Picture, detail::DisplayFormat()));
    // Masked pixels of the picture are set to 0, so the OR pass below leaves the destination
    // unchanged there; Contains skips pixels beyond a mask smaller than the picture.
    for (int32_t y = 0; y < shown->Height(); ++y)
        for (int32_t x = 0; x < shown->Width(); ++x)
            if (mask->Contains(x, y) && mask->Value(x, y))
                shown->SetValue(x, y, 0);
    const HDC dest = Canvas->Handle();
    // With black text and a white background, a monochrome source blits its 1 bits as white and
    // its 0 bits as black, so SRCAND keeps the destination where the mask is 1 and clears it
    // elsewhere; the old colours are restored afterwards.
    const COLORREF oldText = SetTextColor(dest, RGB(0, 0, 0));
    const COLORREF oldBk = SetBkColor(dest, RGB(255, 255, 255));
    const detail::TSurfaceDC maskDc(mask), shownDc(shown);
    const int32_t width = Rect.right - Rect.left, height = Rect.bottom - Rect.top;
    StretchBlt(dest, Rect.left, Rect.top, width, height, maskDc.Dc(), 0, 0, mask->Width(), mask->Height(), SRCAND);
    // SRCPAINT ORs the picture into the cleared area, while the zeroed masked pixels leave the
    // destination as it was.
    StretchBlt(dest, Rect.left, Rect.top, width, height, shownDc.Dc(), 0, 0, shown->Width(), shown->Height(), SRCPAINT);
    SetTextColor(dest, oldText);
    SetBkColor(dest, oldBk);
}

TSurface MaskOfColour(const TSurface& Picture, COLORREF Colour)
{
    TSurface mask(Picture.Width(), Picture.Height(), detail::TSurfaceFormat{1, false, {}});
    // Sets 1 at each pixel whose colour, read through the picture's own format, equals Colour
    // exactly.
    for (int32_t y = 0; y < Picture.Height(); ++y)
        for (int32_t x = 0; x < Picture.Width(); ++x)
            if (Picture.ColorOf(Picture.Value(x, y)) == Colour)
                mask.SetValue(x, y, 1);
    return mask;
}
