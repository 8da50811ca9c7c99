/*
 * Publishes TPen's Color, Style and Width properties with their defaults for streaming, copies
 * pens through Assign, and creates the GDI pen from the three fields whenever a handle is made.
 */
#include "platform/classes/graphics/Pen.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/win/gdi/GdiObjects.h"

// The names are listed in TPenStyle's declaration order.
const TEnumType& PenStyleType()
{
    static const TEnumType Type(
        "TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
    return Type;
}

const TMetaClass& TPen::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TPen>("TPen", nullptr)
                                        .Integer("Color", &TPen::Color, &TPen::SetColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(clBlack)
                                        .Enum("Style", PenStyleType(), &TPen::Style, &TPen::SetStyle)
                                        .Default(psSolid)
                                        .Integer("Width", &TPen::Width, &TPen::SetWidth)
                                        .Default(1)
                                        .Build();
    return Class;
}

// A pen source has its three fields copied directly and signals a single Changed; any other source
// goes to the base Assign.
void TPen::Assign(TPersistent* Source)
{
    if (auto* pen = dynamic_cast<TPen*>(Source)) {
        FColor = pen->FColor;
        FStyle = pen->FStyle;
        FWidth = pen->FWidth;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value)
{
    Change(FColor, Value);
}
void TPen::SetStyle(TPenStyle Value)
{
    Change(FStyle, Value);
}

// A negative width is ignored and the old width stays.
void TPen::SetWidth(int32_t Value)
{
    if (Value >= 0)
        Change(FWidth, Value);
}

HGDIOBJ TPen::MakeHandle() const
{
    // The style's enumerator value goes straight to CreatePen as the GDI pen style number, so
    // psClear (5) is the null pen.
    return CreatePen(int32_t(FStyle), FWidth, ColorToRGB(FColor));
}
