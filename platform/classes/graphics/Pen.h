// TPen: colour, style and width of lines and outlines.
#pragma once

#include "platform/classes/graphics/GraphicsObject.h"
#include "platform/classes/graphics/GraphicsTypes.h"

class TMetaClass;
class TEnumType;

// Keep this order: the values are passed as GDI pen style numbers and must line up with the names
// in PenStyleType.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
const TEnumType& PenStyleType();

class TPen : public TGraphicsObject {
public:
    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TPen"; }
    void Assign(TPersistent* Source) override;

    HPEN Handle() const { return GetHandle(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value);

protected:
    // Made from the current colour, style and width.
    HGDIOBJ MakeHandle() const override;

private:
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    // Never negative when set through SetWidth.
    int32_t FWidth = 1;
};
