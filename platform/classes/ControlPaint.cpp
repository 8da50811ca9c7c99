/*
 * Painting helpers shared by the control classes: a child drawing context carved from a parent's,
 * a canvas lent a context for one Paint call, and the test for messages after which a control
 * repaints.
 */
#include "platform/classes/ControlPaint.h"

#include "platform/classes/Control.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Rects.h"

namespace detail {

HDC ChildPaintDC(HDC parentDC, const RECT& bounds)
{
    const TDeviceContext* Parent = FindDC(parentDC);
    if (!Parent)
        return 0;
    // Example: parent origin (10, 20) and bounds (5, 5, 50, 30) give origin (15, 25) and area (15,
    // 25, 60, 50), then cut to the parent's clip.
    const POINT Origin{Parent->origin.x + bounds.left, Parent->origin.y + bounds.top};
    RECT Area{Origin.x, Origin.y, Origin.x + bounds.right - bounds.left, Origin.y + bounds.bottom - bounds.top};
    RECT Visible;
    IntersectRect(&Visible, &Area, &Parent->state.clip);
    return AddSurfaceDC(Parent->surface, Origin, Visible);
}

void PaintOnCanvas(TCanvas& Canvas, HDC dc, const TControl& Control, const std::function<void()>& Paint)
{
    // The guard takes the handle back from the canvas even when Paint throws.
    struct Lending {
        TCanvas& Canvas;
        ~Lending() { Canvas.SetHandle(0); }
    } Lent{Canvas};
    Canvas.SetHandle(dc);
    Canvas.SetFont(Control.Font());
    Canvas.Brush()->SetColor(Control.Color());
    Paint();
}

bool ChangesLook(UINT Msg)
{
    return Msg == CM_TEXTCHANGED || Msg == CM_ENABLEDCHANGED || Msg == CM_FONTCHANGED || Msg == CM_COLORCHANGED;
}

}  // namespace detail
