// TCustomControl: a windowed control that draws itself (Paint, on WM_PAINT,
// over the background in its colour).
#pragma once

#include "platform/classes/controls/WinControl.h"
#include "platform/classes/graphics/Canvas.h"

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Draws on the window during Paint.
    TCanvas* Canvas() { return &canvas_; }
    void WndProc(TMessage& Message) override;

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    TCanvas canvas_;
};
