#include "platform/classes/CustomControl.h"

#include "platform/classes/ClassBuilder.h"

const TMetaClass& TCustomControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCustomControl>("TCustomControl", &TWinControl::StaticClass()).Build();
    return Class;
}

void TCustomControl::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_PAINT)
        Paint();
    TWinControl::WndProc(Message);
}
