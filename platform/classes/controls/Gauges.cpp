/*
 * Draws a progress gauge as text, a horizontal or vertical bar, a pie or a needle, showing where
 * Progress lies between MinValue and MaxValue as a whole percentage. Every setter stores its value
 * and invalidates. The range setters keep MinValue no greater than MaxValue and clamp Progress,
 * except while a form file loads, when Loaded clamps once at the end. Paint fills the background,
 * derives the done part from PercentDone, then writes the percentage in the fore colour and again
 * in the back colour inside the done rectangle.
 */
#include "platform/classes/controls/Gauges.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/Rects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Registers TGauge at static initialization so form files can name the class.
const bool Registered = (RegisterClass(TGauge::StaticClass()), true);

} // namespace

const TEnumType& GaugeKindType()
{
    // The names follow TGaugeKind's order, so a form file's Kind maps to the enumerator at the
    // same index.
    static const TEnumType Type("TGaugeKind", {"gkText", "gkHorizontalBar", "gkVerticalBar", "gkPie", "gkNeedle"});
    return Type;
}

const TMetaClass& TGauge::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TGauge>("TGauge", &TGraphicControl::StaticClass())
                                        .Enum("Kind", GaugeKindType(), &TGauge::Kind, &TGauge::SetKind)
                                        .Default(gkHorizontalBar)
                                        .Integer("MinValue", &TGauge::MinValue, &TGauge::SetMinValue)
                                        .Default(0)
                                        .Integer("MaxValue", &TGauge::MaxValue, &TGauge::SetMaxValue)
                                        .Default(100)
                                        .Integer("Progress", &TGauge::Progress, &TGauge::SetProgress)
                                        .Default(0)
                                        .Integer("ForeColor", &TGauge::ForeColor, &TGauge::SetForeColor)
                                        .Default(clBlack)
                                        .Integer("BackColor", &TGauge::BackColor, &TGauge::SetBackColor)
                                        .Default(clWhite)
                                        .Boolean("ShowText", &TGauge::ShowText, &TGauge::SetShowText)
                                        .Default(true)
                                        .Enum("BorderStyle", detail::BorderStyleType(), &TGauge::BorderStyle,
                                              &TGauge::SetBorderStyle)
                                        .Default(bsSingle)
                                        .Build();
    return Class;
}

TGauge::TGauge(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // A new gauge starts at 0,0 with a 100 by 100 size.
    StoreBounds(0, 0, 100, 100);
}

void TGauge::SetKind(TGaugeKind Value)
{
    kind_ = Value;
    Invalidate();
}

void TGauge::SetProgress(int32_t Value)
{
    // A form file may give the progress before the range.
    if (!ComponentState().Contains(csLoading))
        Value = std::clamp(Value, minValue_, maxValue_);
    if (Value == progress_)
        return;
    progress_ = Value;
    Invalidate();
}

void TGauge::AddProgress(int32_t Value)
{
    // The sum is widened to 64 bits so it clamps instead of overflowing: progress 2147483000 plus
    // 1000 ends at maxValue_.
    SetProgress(int32_t(std::clamp<int64_t>(int64_t(progress_) + Value, minValue_, maxValue_)));
}

void TGauge::SetMinValue(int32_t Value)
{
    // Raising the minimum past the maximum drags the maximum along: range 0..100 with
    // SetMinValue(150) becomes 150..150.
    minValue_ = Value;
    maxValue_ = std::max(maxValue_, Value);
    RangeChanged();
}

void TGauge::SetMaxValue(int32_t Value)
{
    maxValue_ = Value;
    minValue_ = std::min(minValue_, Value);
    RangeChanged();
}

void TGauge::RangeChanged()
{
    // A form file may give the range after the progress; Loaded clamps once everything is read.
    if (!ComponentState().Contains(csLoading))
        progress_ = std::clamp(progress_, minValue_, maxValue_);
    Invalidate();
}

void TGauge::Loaded()
{
    TGraphicControl::Loaded();
    // Applies the deferred clamp now that all stored properties are in, whatever their order.
    RangeChanged();
}

void TGauge::SetForeColor(TColor Value)
{
    foreColor_ = Value;
    Invalidate();
}

void TGauge::SetBackColor(TColor Value)
{
    backColor_ = Value;
    Invalidate();
}

void TGauge::SetShowText(bool Value)
{
    showText_ = Value;
    Invalidate();
}

void TGauge::SetBorderStyle(TBorderStyle Value)
{
    borderStyle_ = Value;
    Invalidate();
}

int32_t TGauge::PercentDone() const
{
    // 64-bit so a range such as -2147483648..2147483647 cannot overflow; an empty range shows 0%.
    const int64_t Range = int64_t(maxValue_) - minValue_;
    if (Range <= 0)
        return 0;
    // Min 10, max 60, progress 35: Done is 25, and 25 * 100 / 50 gives 50. Division truncates, so
    // 99.9% shows 99.
    const int64_t Done = std::clamp<int64_t>(int64_t(progress_) - minValue_, 0, Range);
    return int32_t(Done * 100 / Range);
}

void TGauge::Paint()
{
    RECT R = ClientRect();
    if (borderStyle_ == bsSingle)
        Frame3D(Canvas(), R, clBlack, clBlack, 1);
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(backColor_);
    Canvas()->FillRect(R);
    // Left empty for text, pie and needle kinds, so no bar is filled and the text is not redrawn.
    RECT Done{R.left, R.top, R.left, R.top};
    switch (kind_) {
    case gkHorizontalBar:
        Done = R;
        // A bar 200 pixels wide at 37% ends 74 pixels from the left.
        Done.right = R.left + int32_t(int64_t(R.right - R.left) * PercentDone() / 100);
        break;
    case gkVerticalBar:
        Done = R;
        // The vertical bar grows upward from the bottom edge.
        Done.top = R.bottom - int32_t(int64_t(R.bottom - R.top) * PercentDone() / 100);
        break;
    case gkPie:
    case gkNeedle: PaintDisc(R, kind_ == gkNeedle); break;
    case gkText: break;
    }
    if (!IsRectEmpty(&Done)) {
        Canvas()->Brush()->SetColor(foreColor_);
        Canvas()->FillRect(Done);
    }
    if (showText_)
        PaintText(R, Done);
}

void TGauge::PaintDisc(const RECT& R, bool Needle)
{
    // A pie is a disc in R filled clockwise from the top; a needle sweeps
    // the upper half of a disc centred on R's bottom edge from the left.
    const double Width = R.right - R.left;
    // The needle's disc is twice R's height so its upper half exactly fills R.
    const double Height = Needle ? 2.0 * (R.bottom - R.top) : R.bottom - R.top;
    const double CentreX = R.left + Width / 2;
    const double CentreY = Needle ? R.bottom : R.top + Height / 2;
    const double Sweep = std::numbers::pi * (Needle ? 1 : 2) * PercentDone() / 100;
    const COLORREF Back = ColorToRGB(backColor_);
    const COLORREF Fore = ColorToRGB(foreColor_);
    for (int32_t Y = R.top; Y < R.bottom; ++Y)
        for (int32_t X = R.left; X < R.right; ++X) {
            // Pixel centres scaled so the ellipse becomes a unit circle.
            const double DX = (X + 0.5 - CentreX) / (Width / 2);
            const double DY = (Y + 0.5 - CentreY) / (Height / 2);
            if (DX * DX + DY * DY > 1)
                continue;
            // The pie's angle clockwise from the top.
            const double Angle = std::atan2(DX, -DY);
            // atan2's result is shifted into 0..2π; at 50% the sweep is π and the right half
            // fills. A needle swept nothing, leaving its half disc in the back colour.
            const bool Swept = !Needle && (Angle < 0 ? Angle + 2 * std::numbers::pi : Angle) < Sweep;
            Canvas()->SetPixels(X, Y, TColor(Swept ? Fore : Back));
        }
    if (!Needle)
        return;
    Canvas()->Pen()->SetColor(foreColor_);
    Canvas()->MoveTo(int32_t(CentreX), R.bottom - 1);
    // The needle's angle runs from the left: 0% points left, 50% straight up, 100% right.
    Canvas()->LineTo(int32_t(CentreX - std::cos(Sweep) * Width / 2), int32_t(R.bottom - std::sin(Sweep) * Height / 2));
}

void TGauge::PaintText(const RECT& R, const RECT& Done)
{
    const std::string Text = std::to_string(PercentDone()) + "%";
    const SIZE Size = Canvas()->TextExtent(Text);
    const int32_t X = (R.left + R.right - Size.cx) / 2;
    const int32_t Y = (R.top + R.bottom - Size.cy) / 2;
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->SetColor(foreColor_);
    // TextRect clips to R, so wide text cannot spill past the gauge.
    Canvas()->TextRect(R, X, Y, Text);
    if (IsRectEmpty(&Done))
        return;
    Canvas()->Font()->SetColor(backColor_);
    // The text is written again, clipped to the bar, in the back colour so the part over the bar
    // stays readable.
    Canvas()->TextRect(Done, X, Y, Text);
}
