// TLEDCheck: a round indicator lamp, lit in OnColor when checked and in
// OffColor when not; a click toggles it. Its window is transparent: outside
// the lamp what lies beneath shows.
#pragma once

#include "platform/classes/controls/CustomControl.h"

class TLEDCheck : public TCustomControl {
public:
    explicit TLEDCheck(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    TColor OnColor() const { return onColor_; }
    void SetOnColor(TColor Value);
    TColor OffColor() const { return offColor_; }
    void SetOffColor(TColor Value);

    virtual void Toggle();

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void Paint() override;
    void Click() override;

private:
    bool checked_ = false;
    TColor onColor_ = TColor(0x00FF00);
    TColor offColor_ = TColor(0x0000FF);
};

// The lamp's square: the largest centred in a Width x Height area.
RECT LampSquare(int32_t Width, int32_t Height);
