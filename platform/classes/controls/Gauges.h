// A gauge: how far something has come, as a bar, a pie, a needle or only the
// percentage.
#pragma once

#include "platform/classes/controls/ExtCtrls.h"

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
const TEnumType& GaugeKindType();

// Progress runs from MinValue to MaxValue and is kept between them. The part
// done shows in ForeColor over BackColor (a bar filling from the left or the
// bottom, a pie clockwise from the top, a needle sweeping a half disc from
// the left), with the percentage in the middle when ShowText: in ForeColor
// over the part to do and in BackColor over the part done.
class TGauge : public TGraphicControl {
public:
    explicit TGauge(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TGaugeKind Kind() const { return kind_; }
    void SetKind(TGaugeKind Value);
    int32_t Progress() const { return progress_; }
    void SetProgress(int32_t Value);
    void AddProgress(int32_t Value);
    int32_t MinValue() const { return minValue_; }
    // Raises MaxValue to it when needed.
    void SetMinValue(int32_t Value);
    int32_t MaxValue() const { return maxValue_; }
    // Lowers MinValue to it when needed.
    void SetMaxValue(int32_t Value);
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor Value);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor Value);
    bool ShowText() const { return showText_; }
    void SetShowText(bool Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // 0 to 100, rounded down; 0 while MinValue equals MaxValue.
    int32_t PercentDone() const;

protected:
    void Paint() override;
    void Loaded() override;

private:
    // Keeps Progress within the range and repaints.
    void RangeChanged();
    // The part done in ForeColor over BackColor, in R.
    void PaintBar(const RECT& R, bool Vertical);
    void PaintDisc(const RECT& R, bool Needle);
    // The percentage, in ForeColor outside Done and in BackColor inside it.
    void PaintText(const RECT& R, const RECT& Done);

    TGaugeKind kind_ = gkHorizontalBar;
    int32_t progress_ = 0;
    int32_t minValue_ = 0;
    int32_t maxValue_ = 100;
    TColor foreColor_ = clBlack;
    TColor backColor_ = clWhite;
    bool showText_ = true;
    TBorderStyle borderStyle_ = bsSingle;
};
