/*
 * Draws 3D text by layering the same text three times with different offsets and colours, and
 * draws the framed label's frame according to its style. Both label classes publish the shared
 * look properties through PublishLook and paint their text via Draw3D. The framed label also
 * publishes vertical alignment, frame and text offset.
 */
#include "controls/RHCtrl3d.h"

#include "controls/RHCtlDef.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Rects.h"

namespace {

const bool Registered = (RegisterClasses({&TrhLabel3D::StaticClass(), &TrhFramedLabel3D::StaticClass()}), true);

void DrawTextIn(TCanvas* Canvas, const std::string& Text, TRect R, int32_t Offset, UINT Flags, TColor Color)
{
    // R is a copy, so the offset never moves the caller's rectangle.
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
    // Read before any layer is drawn, because DrawTextIn overwrites the font colour.
    const TColor FaceColor = Canvas->Font()->Color();
    // A clear brush keeps each layer from erasing the ones drawn before it.
    Canvas->Brush()->SetStyle(bsClear);
    if (Style != tsNone) {
        // The shadow goes at +Offset and the highlight at -Offset; the face is drawn last, on top
        // of both.
        DrawTextIn(Canvas, Text, Rect, Offset, Flags, ShadowColor);
        if (Style != tsShadowed)
            DrawTextIn(Canvas, Text, Rect, -Offset, Flags, HilightColor);
    }
    DrawTextIn(Canvas, Text, Rect, 0, Flags, Enabled ? FaceColor : clGrayText);
}

int32_t Style3DOffset(T3dStyle Style, TShadowOffset ShadowOffset)
{
    switch (Style) {
    case tsRaised: return 1;
    // Negative, so Draw3DText places the shadow up and left and the highlight down and right.
    case tsRecessed: return -1;
    case tsShadowed: return ShadowOffset;
    case tsNone: break;
    }
    return 0;
}

const TMetaClass& TrhLabel3D::StaticClass()
{
    static const TMetaClass Class = [] {
        TClassBuilder<TrhLabel3D> Builder("TrhLabel3D", &TLabel::StaticClass());
        Builder.Float("About", &TrhLabel3D::About, &TrhLabel3D::SetAbout).Stored(false);
        return PublishLook(Builder).Build();
    }();
    return Class;
}

void TrhLabel3D::Paint()
{
    if (!Transparent())
        Canvas()->FillRect(ClientRect());
    Canvas()->SetFont(Font());
    // DT_NOPREFIX is added only when ShowAccelChar is off, so an ampersand then prints as itself.
    const UINT Flags = AlignmentFlag(Alignment()) | DT_WORDBREAK | DT_EXPANDTABS | (ShowAccelChar() ? 0 : DT_NOPREFIX);
    Draw3D(LabelText(Caption()), Canvas(), ClientRect(), Flags);
}

const TMetaClass& TrhFramedLabel3D::StaticClass()
{
    static const TMetaClass Class = [] {
        TClassBuilder<TrhFramedLabel3D> Builder("TrhFramedLabel3D", &TrhCustomFramedLabel::StaticClass());
        Builder.Float("About", &TrhFramedLabel3D::About, &TrhFramedLabel3D::SetAbout)
            .Stored(false)
            .Enum("AlignmentVertical", VertAlignmentType(), &TrhFramedLabel3D::AlignmentVertical,
                  &TrhFramedLabel3D::SetAlignmentVertical)
            .Default(vaNone)
            .Boolean("ShowFrame", &TrhFramedLabel3D::ShowFrame, &TrhFramedLabel3D::SetShowFrame)
            .Default(true)
            .Integer("TextOffset", &TrhFramedLabel3D::TextOffset, &TrhFramedLabel3D::SetTextOffset)
            .Default(3);
        return PublishLook(Builder).Build();
    }();
    return Class;
}

TrhFramedLabel3D::TrhFramedLabel3D(TComponent* AOwner) : T3DLook<TrhCustomFramedLabel>(AOwner)
{
    // Matches the Default(3) given to TextOffset in StaticClass.
    SetTextOffset(3);
}

void TrhFramedLabel3D::DrawLabelText(TCanvas* ACanvas)
{
    ACanvas->SetFont(Font());
    Draw3D(LabelText(Caption()), ACanvas, TextRect(), TextFlags());
}

void TrhFramedLabel3D::DrawFrame(TCanvas* ACanvas)
{
    // Without ShowFrame nothing is drawn, not even the base frame.
    if (!ShowFrame())
        return;
    RECT Client = ClientRect();
    switch (Style3D()) {
    case tsNone: T3DLook<TrhCustomFramedLabel>::DrawFrame(ACanvas); return;
    case tsShadowed: {
        const int32_t Offset = ShadowOffset();
        ACanvas->Brush()->SetStyle(bsSolid);
        ACanvas->Brush()->SetColor(Color3DShadow());
        // With Offset 2 on a 100 by 20 client, the shadow frames {2,2,100,20} and the frame
        // {0,0,98,18}; the frame is drawn second, so it lies over the shadow.
        ACanvas->FrameRect({Client.left + Offset, Client.top + Offset, Client.right, Client.bottom});
        ACanvas->Brush()->SetColor(FrameColor());
        ACanvas->FrameRect({Client.left, Client.top, Client.right - Offset, Client.bottom - Offset});
        return;
    }
    case tsRaised:
    case tsRecessed: {
        const bool Raised = Style3D() == tsRaised;
        const TColor Outer = Raised ? Color3DHilight() : Color3DShadow();
        const TColor Inner = Raised ? Color3DShadow() : Color3DHilight();
        // The second call swaps the two colours; raised starts with the highlight outside,
        // recessed with the shadow.
        Frame3D(ACanvas, Client, Outer, Inner, 1);
        Frame3D(ACanvas, Client, Inner, Outer, 1);
        return;
    }
    }
}
