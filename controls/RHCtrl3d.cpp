#include "controls/RHCtrl3d.h"

#include "controls/RHCtlDef.h"
#include "controls/RHLblFrm.h"
#include "platform/classes/ClassBuilder.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Rects.h"

namespace {

const bool Registered = (RegisterClass(TrhLabel3D::StaticClass()), true);

void DrawTextIn(TCanvas* Canvas, const std::string& Text, TRect R, int32_t Offset, UINT Flags, TColor Color)
{
    OffsetRect(&R, Offset, Offset);
    Canvas->Font()->SetColor(Color);
    DrawTextA(Canvas->Handle(), Text.c_str(), -1, &R, Flags);
}

} // namespace

const TEnumType& Style3DType()
{
    static const TEnumType Type("T3dStyle", {"tsNone", "tsRaised", "tsRecessed", "tsShadowed"});
    return Type;
}

void Draw3DText(const std::string& Text, TCanvas* Canvas, const TRect& Rect, UINT Flags, TColor HilightColor,
                TColor ShadowColor, int32_t Offset, bool Enabled, T3dStyle Style)
{
    const TColor FaceColor = Canvas->Font()->Color();
    Canvas->Brush()->SetStyle(bsClear);
    if (Style != tsNone) {
        DrawTextIn(Canvas, Text, Rect, Offset, Flags, ShadowColor);
        if (Style != tsShadowed)
            DrawTextIn(Canvas, Text, Rect, -Offset, Flags, HilightColor);
    }
    DrawTextIn(Canvas, Text, Rect, 0, Flags, Enabled ? FaceColor : clGrayText);
}

const TMetaClass& TrhLabel3D::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TrhLabel3D>("TrhLabel3D", &TLabel::StaticClass())
            .Float("About", &TrhLabel3D::About, &TrhLabel3D::SetAbout)
            .Stored(false)
            .Enum("Style3D", Style3DType(), &TrhLabel3D::Style3D, &TrhLabel3D::SetStyle3D)
            .Default(tsRaised)
            .Integer("ShadowOffset", &TrhLabel3D::ShadowOffset, &TrhLabel3D::SetShadowOffset)
            .Default(1)
            .Integer("Color3DShadow", &TrhLabel3D::Color3DShadow, &TrhLabel3D::SetColor3DShadow)
            .Idents(ColorToIdent, IdentToColor)
            .Default(clBtnShadow)
            .Integer("Color3DHilight", &TrhLabel3D::Color3DHilight, &TrhLabel3D::SetColor3DHilight)
            .Idents(ColorToIdent, IdentToColor)
            .Default(clBtnHighlight)
            .Build();
    return Class;
}

void TrhLabel3D::SetStyle3D(T3dStyle Value)
{
    if (style3D_ == Value)
        return;
    style3D_ = Value;
    Invalidate();
}

void TrhLabel3D::SetShadowOffset(TShadowOffset Value)
{
    if (Value < MinShadowOffset || Value > MaxShadowOffset)
        throw EInvalidOperation("ShadowOffset must lie between 1 and 10");
    if (style3D_ != tsShadowed || shadowOffset_ == Value)
        return;
    shadowOffset_ = Value;
    Invalidate();
}

void TrhLabel3D::SetLook(TColor& Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Invalidate();
}

void TrhLabel3D::SetColor3DShadow(TColor Value)
{
    SetLook(color3DShadow_, Value);
}

void TrhLabel3D::SetColor3DHilight(TColor Value)
{
    SetLook(color3DHilight_, Value);
}

int32_t TrhLabel3D::StyleOffset() const
{
    switch (style3D_) {
    case tsRaised: return 1;
    case tsRecessed: return -1;
    case tsShadowed: return shadowOffset_;
    case tsNone: break;
    }
    return 0;
}

void TrhLabel3D::Paint()
{
    if (!Transparent())
        Canvas()->FillRect(ClientRect());
    Canvas()->SetFont(Font());
    const UINT Flags = AlignmentFlag(Alignment()) | DT_WORDBREAK | DT_EXPANDTABS | (ShowAccelChar() ? 0 : DT_NOPREFIX);
    Draw3DText(LabelText(Caption()), Canvas(), ClientRect(), Flags, color3DHilight_, color3DShadow_, StyleOffset(),
               Enabled(), style3D_);
}
