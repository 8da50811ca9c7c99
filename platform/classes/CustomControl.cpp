/*
 * Registers TCustomControl's class record and repaints the control after text, enabled, font or
 * colour changes. PaintWindow runs Paint on the control's canvas, set up with its font and colour.
 */
#include "platform/classes/CustomControl.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/classes/ControlPaint.h"

const TMetaClass& TCustomControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCustomControl>("TCustomControl", &TWinControl::StaticClass()).Build();
    return Class;
}

void TCustomControl::WndProc(TMessage& Message)
{
    TWinControl::WndProc(Message);
    if (detail::ChangesLook(Message.Msg))
        Invalidate();
}

void TCustomControl::PaintWindow(HDC DC)
{
    detail::PaintOnCanvas(canvas_, DC, *this, [this] { Paint(); });
}
