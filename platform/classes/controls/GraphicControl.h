// TGraphicControl: a control without a window of its own; it lives in its
// parent's window, which hands it the mouse messages over its area and has it
// paint over its own background.
#pragma once

#include "platform/classes/controls/Control.h"
#include "platform/classes/graphics/Canvas.h"

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Draws on the canvas during Paint, from the control's top left.
    TCanvas* Canvas() { return &canvas_; }
    // Paints the control's area through the parent's paint context.
    void PaintIn(HDC ParentDC);
    void WndProc(TMessage& Message) override;

protected:
    // Draws the control's area of its parent's window.
    virtual void Paint() {}

private:
    TCanvas canvas_;
};
