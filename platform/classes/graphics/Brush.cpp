/*
 * Describes a brush's colour and style to the class-building layer as published properties with
 * defaults. It copies both between brushes and builds the GDI brush from them when MakeHandle is
 * asked.
 */
#include "platform/classes/graphics/Brush.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/win/gdi/GdiObjects.h"

const TEnumType& BrushStyleType()
{
    static const TEnumType Type(
        "TBrushStyle",
        {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"});
    return Type;
}

const TMetaClass& TBrush::StaticClass()
{
    // The defaults here match the field initializers. The colour is an integer property, read and
    // written through the colour identifier functions.
    static const TMetaClass Class = TClassBuilder<TBrush>("TBrush", nullptr)
                                        .Integer("Color", &TBrush::Color, &TBrush::SetColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(clWhite)
                                        .Enum("Style", BrushStyleType(), &TBrush::Style, &TBrush::SetStyle)
                                        .Default(bsSolid)
                                        .Build();
    return Class;
}

void TBrush::Assign(TPersistent* Source)
{
    if (auto* brush = dynamic_cast<TBrush*>(Source)) {
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        // Changed fires once, after both fields are copied.
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value)
{
    if (FColor != Value) {
        FColor = Value;
        // Giving a clear brush a colour makes it solid, so the colour shows.
        if (FStyle == bsClear)
            FStyle = bsSolid;
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle Value)
{
    Change(FStyle, Value);
}

HGDIOBJ TBrush::MakeHandle() const
{
    LOGBRUSH log{FStyle == bsClear ? BS_NULL : BS_SOLID, ColorToRGB(FColor), 0};
    return CreateBrushIndirect(&log);
}
