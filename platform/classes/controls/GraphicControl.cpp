/*
 * Runs painting for a control without a window of its own. PaintIn gets a device context for the
 * control's bounds inside the parent's context and runs Paint on the canvas over it. WndProc
 * repaints after any message that changes the control's look.
 */
#include "platform/classes/controls/GraphicControl.h"

#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/win/gdi/DeviceContext.h"

const TMetaClass& TGraphicControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TGraphicControl>("TGraphicControl", &TControl::StaticClass()).Build();
    return Class;
}

void TGraphicControl::PaintIn(HDC ParentDC)
{
    const HDC dc = detail::ChildPaintDC(ParentDC, BoundsRect());
    if (!dc)
        return;
    // Deletes the child context on every exit from PaintIn, including when Paint throws.
    struct Releasing {
        HDC dc;
        ~Releasing() { DeleteDC(dc); }
    } Released{dc};
    detail::PaintOnCanvas(canvas_, dc, *this, [this] { Paint(); });
}

void TGraphicControl::WndProc(TMessage& Message)
{
    TControl::WndProc(Message);
    if (detail::ChangesLook(Message.Msg))
        Invalidate();
}
