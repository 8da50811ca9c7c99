/*
 * Helpers a control's painting relies on: a device context carved out of its parent's, a canvas
 * lent a context for one paint, text drawn plain or embossed, text measured without a paint, and
 * the test for notifications that need a repaint.
 */
#include "platform/classes/controls/ControlPaint.h"

#include "platform/classes/controls/Control.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/SysColors.h"

namespace detail {

HDC ChildPaintDC(HDC parentDC, const RECT& bounds)
{
    const TDeviceContext* Parent = FindDC(parentDC);
    if (!Parent)
        return 0;
    // Example: parent origin (10, 20) and bounds (5, 5, 55, 25) give origin (15, 25) and area (15,
    // 25, 65, 45).
    const POINT Origin{Parent->origin.x + bounds.left, Parent->origin.y + bounds.top};
    RECT Area{Origin.x, Origin.y, Origin.x + bounds.right - bounds.left, Origin.y + bounds.bottom - bounds.top};
    RECT Visible;
    // Clipping to the parent's clip keeps the child from drawing anywhere the parent may not.
    IntersectRect(&Visible, &Area, &Parent->state.clip);
    return AddSurfaceDC(Parent->surface, Origin, Visible);
}

void PaintOnCanvas(TCanvas& Canvas, HDC dc, const TControl& Control, const std::function<void()>& Paint)
{
    // The guard clears the canvas's handle even if Paint throws, so the canvas is never left
    // holding a context the caller releases.
    struct Lending {
        TCanvas& Canvas;
        ~Lending() { Canvas.SetHandle(0); }
    } Lent{Canvas};
    Canvas.SetHandle(dc);
    Canvas.SetFont(Control.Font());
    Canvas.Brush()->SetColor(Control.Color());
    Paint();
}

void DrawControlText(TCanvas& Canvas, RECT R, const std::string& Text, UINT Format, bool Enabled)
{
    const HDC DC = Canvas.Handle();
    SetBkMode(DC, TRANSPARENT);
    if (Enabled) {
        SetTextColor(DC, ColorToRGB(Canvas.Font()->Color()));
        DrawTextA(DC, Text.c_str(), -1, &R, Format);
        return;
    }
    // The highlight copy is drawn first, one pixel right and down, so the shadow-coloured text
    // drawn at R lies over it.
    RECT Raised = R;
    OffsetRect(&Raised, 1, 1);
    SetTextColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(DC, Text.c_str(), -1, &Raised, Format);
    SetTextColor(DC, GetSysColor(COLOR_BTNSHADOW));
    DrawTextA(DC, Text.c_str(), -1, &R, Format);
}

SIZE MeasureText(TFont* Font, const std::string& Text)
{
    // The copy is built from Font and measured through its own handle, leaving Font itself only
    // read.
    TFont Copy;
    Copy.Assign(Font);
    return TTextMeasurer(HFONT(Copy.Handle())).TextExtent(Text);
}

bool ChangesLook(UINT Msg)
{
    return Msg == CM_TEXTCHANGED || Msg == CM_ENABLEDCHANGED || Msg == CM_FONTCHANGED || Msg == CM_COLORCHANGED;
}

} // namespace detail
