// TBackdrop: a panel that fills itself with a two-colour gradient of 256
// bands, in one of eight directions. The backdrop whose Tag is -1 is the
// main one (the landing screen's background).
#pragma once

#include "platform/classes/controls/ExtCtrls.h"

#include <cstdint>

enum TDirection : uint8_t { bdUp, bdDown, bdLeft, bdRight, bdHorzIn, bdHorzOut, bdVertIn, bdVertOut };
const TEnumType& DirectionType();

// One gradient step over Area: 256 bands (two mirrored halves of 128 when
// Mirrored) from First to Second, stacked top to bottom, or left to right
// when Across.
void PaintGradient(HDC DC, const RECT& Area, TColor First, TColor Second, bool Mirrored, bool Across);
// The gradient of a direction between a start and an end colour.
void PaintDirection(HDC DC, const RECT& Area, TDirection Direction, TColor StartColor, TColor EndColor);

class TBackdrop : public TCustomPanel {
public:
    explicit TBackdrop(TComponent* AOwner);
    ~TBackdrop() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TDirection Direction() const { return direction_; }
    void SetDirection(TDirection Value);
    TColor StartColor() const { return startColor_; }
    void SetStartColor(TColor Value);
    TColor EndColor() const { return endColor_; }
    void SetEndColor(TColor Value);
    // -1 makes this the main backdrop (the previous one gets 0); another
    // value on the main backdrop leaves no main backdrop.
    void SetTag(int32_t Value);

    // From another backdrop: direction, colours and alignment.
    void Assign(TPersistent* Source) override;

protected:
    void Paint() override;

private:
    template <class V>
    void SetLook(V& Field, V Value);

    TDirection direction_ = bdUp;
    TColor startColor_ = TColor(0xFF0000);
    TColor endColor_ = TColor(0);
};

// The backdrop whose Tag is -1; null when there is none.
TBackdrop* MainBackdrop();
