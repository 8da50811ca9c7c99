#include "platform/classes/graphics/GraphicsObject.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/win/gdi/GdiObjects.h"

#include <utility>

TGraphicsObject::~TGraphicsObject()
{
    ReleaseHandle();
}

HGDIOBJ TGraphicsObject::GetHandle() const
{
    if (!FHandle)
        FHandle = MakeHandle();
    return FHandle;
}

void TGraphicsObject::Changed()
{
    // The old object is dropped before OnChange, so a handler that reads the
    // handle gets one made from the new properties, and deleted after it, so
    // a canvas can take it out of its device context first.
    const HGDIOBJ Old = std::exchange(FHandle, HGDIOBJ(0));
    const ScopeGuard DeleteOld([Old] {
        if (Old)
            DeleteObject(Old);
    });
    if (OnChange)
        OnChange(this);
}

void TGraphicsObject::ReleaseHandle() const
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = 0;
}
