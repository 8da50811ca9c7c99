// TGraphicControl: a control without a window of its own; it lives in its
// parent's window, which hands it the mouse messages over its area.
#pragma once

#include "platform/classes/Control.h"

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

protected:
    // Draws the control's area of its parent's window.
    virtual void Paint() {}
};
