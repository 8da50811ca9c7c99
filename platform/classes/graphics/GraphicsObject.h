// What fonts, pens and brushes share: a GDI object made from their properties
// on demand, made again after every change, and OnChange. During OnChange
// the handle is already the new properties' (made when asked for); the old
// object is deleted after it, so a canvas can take it out of its device
// context first.
#pragma once

#include "platform/rtl/Persistent.h"
#include "platform/win/gdi/GdiTypes.h"

class TGraphicsObject : public TPersistent {
public:
    ~TGraphicsObject() override;
    TNotifyEvent OnChange;

protected:
    // The object, made with MakeHandle when there is none.
    HGDIOBJ GetHandle() const;
    virtual HGDIOBJ MakeHandle() const = 0;
    // Drops the object, tells OnChange, then deletes the old object.
    void Changed();
    // Sets a property's field; a new value is a change.
    template <typename T>
    void Change(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }

private:
    void ReleaseHandle() const;

    mutable HGDIOBJ FHandle = 0;
};
