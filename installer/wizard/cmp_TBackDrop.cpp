/*
 * Paints a panel with a two-colour gradient and keeps track of one main backdrop. PaintDirection
 * looks the direction up in the Steps table, which picks the colour order, mirroring and axis.
 * PaintGradient then fills 256 bands, each with its own brush. TheMainBackdrop changes only
 * through SetTag and the destructor, so MainBackdrop gives the latest backdrop set to Tag -1 while
 * it keeps that Tag, or null.
 */
#include "installer/wizard/cmp_TBackDrop.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/Rounding.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Shapes.h"

namespace {

const bool Registered = (RegisterClass(TBackdrop::StaticClass()), true);

constexpr int32_t Bands = 256;

TBackdrop* TheMainBackdrop = nullptr;

struct TRgb {
    int32_t Red, Green, Blue;
};

TRgb RgbOf(TColor Color)
{
    const COLORREF Rgb = ColorToRGB(Color);
    return {GetRValue(Rgb), GetGValue(Rgb), GetBValue(Rgb)};
}

// The colour of step I of Steps between First and Second.
COLORREF Blend(const TRgb& First, const TRgb& Second, int32_t I, int32_t Steps)
{
    const auto Part = [&](int32_t From, int32_t To) { return static_cast<BYTE>(From + MulDiv(I, To - From, Steps)); };
    return RGB(Part(First.Red, Second.Red), Part(First.Green, Second.Green), Part(First.Blue, Second.Blue));
}

// Band I of 256 across Area: rows, or columns when Across.
RECT Band(const RECT& Area, int32_t I, bool Across)
{
    if (Across) {
        const int32_t Size = Area.right - Area.left;
        // Band edges are I/256 of the size, so a width of 512 gives bands 2 pixels wide, and a
        // width under 256 leaves some bands empty.
        return {Area.left + MulDiv(I, Size, Bands), Area.top, Area.left + MulDiv(I + 1, Size, Bands), Area.bottom};
    }
    const int32_t Size = Area.bottom - Area.top;
    return {Area.left, Area.top + MulDiv(I, Size, Bands), Area.right, Area.top + MulDiv(I + 1, Size, Bands)};
}

void FillBand(HDC DC, const RECT& R, HBRUSH Brush)
{
    if (R.right > R.left && R.bottom > R.top)
        FillRect(DC, &R, Brush);
}

struct TGradientStep {
    bool FirstIsStart;
    bool Mirrored;
    bool Across;
};

// Indexed by TDirection, so the rows must stay in the enum's order. FirstIsStart puts the start
// colour on band 0 (the top, or the left when Across); Mirrored puts First on both outer edges and
// Second in the middle.
constexpr TGradientStep Steps[] = {
    {true, false, false},  // bdUp
    {false, false, false}, // bdDown
    {true, false, true},   // bdLeft
    {false, false, true},  // bdRight
    {false, true, false},  // bdHorzIn
    {true, true, false},   // bdHorzOut
    {true, true, true},    // bdVertIn
    {false, true, true},   // bdVertOut
};

} // namespace

const TEnumType& DirectionType()
{
    static const TEnumType Type(
        "TDirection", {"bdUp", "bdDown", "bdLeft", "bdRight", "bdHorzIn", "bdHorzOut", "bdVertIn", "bdVertOut"});
    return Type;
}

void PaintGradient(HDC DC, const RECT& Area, TColor First, TColor Second, bool Mirrored, bool Across)
{
    const TRgb From = RgbOf(First);
    const TRgb To = RgbOf(Second);
    const int32_t Last = Mirrored ? Bands / 2 - 1 : Bands - 1;
    for (int32_t I = 0; I <= Last; ++I) {
        HBRUSH Brush = CreateSolidBrush(Blend(From, To, I, Last));
        FillBand(DC, Band(Area, I, Across), Brush);
        if (Mirrored)
            FillBand(DC, Band(Area, Bands - 1 - I, Across), Brush);
        DeleteObject(Brush);
    }
}

void PaintDirection(HDC DC, const RECT& Area, TDirection Direction, TColor StartColor, TColor EndColor)
{
    // A value past bdVertOut falls back to bdUp's row instead of reading past the table.
    const TGradientStep& Step = Steps[Direction <= bdVertOut ? Direction : bdUp];
    if (Step.FirstIsStart)
        PaintGradient(DC, Area, StartColor, EndColor, Step.Mirrored, Step.Across);
    else
        PaintGradient(DC, Area, EndColor, StartColor, Step.Mirrored, Step.Across);
}

TBackdrop* MainBackdrop()
{
    return TheMainBackdrop;
}

const TMetaClass& TBackdrop::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TBackdrop>("TBackdrop", &TCustomPanel::StaticClass())
                                        .Enum("Direction", DirectionType(), &TBackdrop::Direction,
                                              &TBackdrop::SetDirection)
                                        .Default(bdUp)
                                        .Integer("StartColor", &TBackdrop::StartColor, &TBackdrop::SetStartColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(0xFF0000)
                                        .Integer("EndColor", &TBackdrop::EndColor, &TBackdrop::SetEndColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(0)
                                        .Integer("Tag", &TBackdrop::Tag, &TBackdrop::SetTag)
                                        .Default(0)
                                        .Build();
    return Class;
}

TBackdrop::TBackdrop(TComponent* AOwner) : TCustomPanel(AOwner)
{
    SetAlign(alClient);
    // At design time, the first backdrop placed becomes the main one.
    if (AOwner && AOwner->ComponentState().Contains(csDesigning) && !TheMainBackdrop)
        SetTag(-1);
}

TBackdrop::~TBackdrop()
{
    if (TheMainBackdrop == this)
        TheMainBackdrop = nullptr;
}

void TBackdrop::SetTag(int32_t Value)
{
    if (Value == -1 && TheMainBackdrop != this) {
        // The old main backdrop's Tag is set at the component level, without running this setter
        // on it.
        if (TheMainBackdrop)
            TheMainBackdrop->TComponent::SetTag(0);
        TheMainBackdrop = this;
    } else if (Value != -1 && TheMainBackdrop == this) {
        TheMainBackdrop = nullptr;
    }
    TComponent::SetTag(Value);
}

template <class V>
void TBackdrop::SetLook(V& Field, V Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Invalidate();
}

void TBackdrop::SetDirection(TDirection Value)
{
    SetLook(direction_, Value);
}

void TBackdrop::SetStartColor(TColor Value)
{
    SetLook(startColor_, Value);
}

void TBackdrop::SetEndColor(TColor Value)
{
    SetLook(endColor_, Value);
}

void TBackdrop::Assign(TPersistent* Source)
{
    auto* Other = dynamic_cast<TBackdrop*>(Source);
    if (!Other) {
        TCustomPanel::Assign(Source);
        return;
    }
    // The fields are copied directly so the panel repaints once. Tag is not copied, so which
    // backdrop is main doesn't change.
    direction_ = Other->direction_;
    startColor_ = Other->startColor_;
    endColor_ = Other->endColor_;
    SetAlign(Other->Align());
    Invalidate();
}

void TBackdrop::Paint()
{
    PaintDirection(Canvas()->Handle(), ClientRect(), direction_, startColor_, endColor_);
}
