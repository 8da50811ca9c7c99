// TBrush: the fill of shapes and text backgrounds. bsClear draws no fill (and
// makes text transparent on a canvas); the hatched styles fill solid, the
// layer draws no hatching.
#pragma once

#include "platform/classes/graphics/GraphicsObject.h"
#include "platform/classes/graphics/GraphicsTypes.h"

class TMetaClass;
class TEnumType;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
const TEnumType& BrushStyleType();

class TBrush : public TGraphicsObject {
public:
    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TBrush"; }
    void Assign(TPersistent* Source) override;

    HBRUSH Handle() const { return GetHandle(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);

protected:
    HGDIOBJ MakeHandle() const override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};
