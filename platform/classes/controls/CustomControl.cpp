/*
 * Gives windowed controls their own drawing: the paint's context is lent to the canvas while Paint
 * runs, and look-changing notifications repaint.
 */
#include "platform/classes/controls/CustomControl.h"

#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/core/ClassBuilder.h"

const TMetaClass& TCustomControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCustomControl>("TCustomControl", &TWinControl::StaticClass()).Build();
    return Class;
}

void TCustomControl::WndProc(TMessage& Message)
{
    TWinControl::WndProc(Message);
    // Invalidated after the base handling, so the next Paint sees the new text, font or colour.
    if (detail::ChangesLook(Message.Msg))
        Invalidate();
}

void TCustomControl::PaintWindow(HDC DC)
{
    detail::PaintOnCanvas(canvas_, DC, *this, [this] { Paint(); });
}
