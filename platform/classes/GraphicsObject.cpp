/*
 * Creates the GDI handle on the first GetHandle and caches it. Changed runs OnChange, then deletes
 * the handle so the next GetHandle builds one from the new settings.
 */
#include "platform/classes/GraphicsObject.h"

#include "platform/win/gdi/GdiObjects.h"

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
    if (OnChange)
        OnChange(this);
    ReleaseHandle();
}

void TGraphicsObject::ReleaseHandle() const
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = 0;
}
