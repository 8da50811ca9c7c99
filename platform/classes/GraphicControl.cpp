/*
 * Registers TGraphicControl as a subclass of TControl, adding no properties of its own.
 */
#include "platform/classes/GraphicControl.h"

#include "platform/classes/ClassBuilder.h"

const TMetaClass& TGraphicControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TGraphicControl>("TGraphicControl", &TControl::StaticClass()).Build();
    return Class;
}
