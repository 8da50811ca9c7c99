// TCustomControl: a windowed control that draws itself (Paint, on WM_PAINT).
#pragma once

#include "platform/classes/WinControl.h"

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    void WndProc(TMessage& Message) override;

protected:
    virtual void Paint() {}
};
