// THintWindow: the small popup that shows a control's hint, drawn as the
// Windows 95 tooltip: the tooltip colour (pale yellow), a black frame and the
// hint font (MS Sans Serif 8). It never takes the activation.
#pragma once

#include "platform/classes/controls/CustomControl.h"

class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The bounds the text needs, at the origin: lines broken at MaxWidth.
    RECT CalcHintRect(int32_t MaxWidth, const std::string& Hint);
    // Shows Hint in Rect (screen coordinates), kept on the screen.
    void ActivateHint(RECT Rect, const std::string& Hint);
    void ReleaseHandle();

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};
