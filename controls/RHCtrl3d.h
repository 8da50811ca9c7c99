// 3-D labels: a caption drawn raised, recessed or with a drop shadow, plain
// or framed, and the drawing routine that other labels share.
#pragma once

#include "controls/RHLblFrm.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/ClassBuilder.h"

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

// The pixel offset of a style's passes: 1 raised, -1 recessed, the shadow
// offset for a drop shadow, 0 for none.
int32_t Style3DOffset(T3dStyle Style, TShadowOffset ShadowOffset);

// The 3-D look of a label class: style, shadow distance and colours, each
// change repainting.
template <class Base>
class T3DLook : public Base {
public:
    using Base::Base;

    T3dStyle Style3D() const { return style3D_; }
    void SetStyle3D(T3dStyle Value) { SetLook(style3D_, Value); }
    // Writes are taken only while Style3D is tsShadowed; EInvalidOperation
    // for a value outside 1..10.
    TShadowOffset ShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(TShadowOffset Value)
    {
        if (Value < MinShadowOffset || Value > MaxShadowOffset)
            throw EInvalidOperation("ShadowOffset must lie between 1 and 10");
        if (style3D_ == tsShadowed)
            SetLook(shadowOffset_, Value);
    }
    TColor Color3DShadow() const { return color3DShadow_; }
    void SetColor3DShadow(TColor Value) { SetLook(color3DShadow_, Value); }
    TColor Color3DHilight() const { return color3DHilight_; }
    void SetColor3DHilight(TColor Value) { SetLook(color3DHilight_, Value); }
    // The control's version, shown at design time.
    float About() const { return 1.2f; }
    void SetAbout(float) {}

protected:
    int32_t StyleOffset() const { return Style3DOffset(style3D_, shadowOffset_); }
    // Draws Text as the style has it.
    void Draw3D(const std::string& Text, TCanvas* Canvas, const TRect& Rect, UINT Flags)
    {
        Draw3DText(Text, Canvas, Rect, Flags, color3DHilight_, color3DShadow_, StyleOffset(), this->Enabled(), style3D_);
    }

    // Publishes the look, Style3D before ShadowOffset so that a stored form
    // sets the style first.
    template <class T>
    static TClassBuilder<T>& PublishLook(TClassBuilder<T>& Builder)
    {
        return Builder.Enum("Style3D", Style3DType(), &T::Style3D, &T::SetStyle3D)
            .Default(tsRaised)
            .Integer("ShadowOffset", &T::ShadowOffset, &T::SetShadowOffset)
            .Default(1)
            .Integer("Color3DShadow", &T::Color3DShadow, &T::SetColor3DShadow)
            .Idents(ColorToIdent, IdentToColor)
            .Default(clBtnShadow)
            .Integer("Color3DHilight", &T::Color3DHilight, &T::SetColor3DHilight)
            .Idents(ColorToIdent, IdentToColor)
            .Default(clBtnHighlight);
    }

private:
    template <class V>
    void SetLook(V& Field, V Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        this->Invalidate();
    }

    T3dStyle style3D_ = tsRaised;
    TShadowOffset shadowOffset_ = 1;
    TColor color3DShadow_ = clBtnShadow;
    TColor color3DHilight_ = clBtnHighlight;
};

class TrhLabel3D : public T3DLook<TLabel> {
public:
    explicit TrhLabel3D(TComponent* AOwner) : T3DLook<TLabel>(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

protected:
    void Paint() override;
};

// A framed label whose text and frame take the 3-D look: the frame raised
// or recessed as two bevels, or shadowed by a second frame.
class TrhFramedLabel3D : public T3DLook<TrhCustomFramedLabel> {
public:
    explicit TrhFramedLabel3D(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

protected:
    void DrawLabelText(TCanvas* ACanvas) override;
    void DrawFrame(TCanvas* ACanvas) override;
};
