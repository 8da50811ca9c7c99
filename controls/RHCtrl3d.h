// 3-D labels: a caption drawn raised, recessed or with a drop shadow, and the
// drawing routine that other labels share.
#pragma once

#include "platform/classes/StdCtrls.h"

enum T3dStyle { tsNone, tsRaised, tsRecessed, tsShadowed };
const TEnumType& Style3DType();

// The distance of a drop shadow, 1 to 10 pixels.
using TShadowOffset = uint8_t;
constexpr TShadowOffset MinShadowOffset = 1;
constexpr TShadowOffset MaxShadowOffset = 10;

// Draws Text with DrawTextA and Flags in three passes: the shadow moved by
// +Offset, the highlight moved by -Offset (not for tsShadowed), then the face
// in the canvas font's colour, or clGrayText when not Enabled. tsNone draws
// the face alone. The canvas brush is left clear.
void Draw3DText(const std::string& Text, TCanvas* Canvas, const TRect& Rect, UINT Flags, TColor HilightColor,
                TColor ShadowColor, int32_t Offset, bool Enabled, T3dStyle Style);

class TrhLabel3D : public TLabel {
public:
    explicit TrhLabel3D(TComponent* AOwner) : TLabel(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    T3dStyle Style3D() const { return style3D_; }
    void SetStyle3D(T3dStyle Value);
    // Writes are taken only while Style3D is tsShadowed; EInvalidOperation
    // for a value outside 1..10.
    TShadowOffset ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(TShadowOffset Value);
    TColor Color3DShadow() const { return color3DShadow_; }
    void SetColor3DShadow(TColor Value);
    TColor Color3DHilight() const { return color3DHilight_; }
    void SetColor3DHilight(TColor Value);
    // The control's version, shown at design time.
    float About() const { return 1.2f; }
    void SetAbout(float) {}

protected:
    void Paint() override;

private:
    int32_t StyleOffset() const;
    void SetLook(TColor& Field, TColor Value);

    T3dStyle style3D_ = tsRaised;
    TShadowOffset shadowOffset_ = 1;
    TColor color3DShadow_ = clBtnShadow;
    TColor color3DHilight_ = clBtnHighlight;
};
