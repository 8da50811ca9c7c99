// Framed labels: a label with a one-pixel frame around it, its text kept a
// few pixels inside the frame and, when asked, aligned vertically. Drawing
// is two steps, text and frame, that descendants may replace.
#pragma once

#include "controls/RHCtlDef.h"
#include "platform/classes/controls/StdCtrls.h"

// The inset of the text from each edge, 1 to 16 pixels.
using TTextOffset = uint8_t;
constexpr TTextOffset MinTextOffset = 1;
constexpr TTextOffset MaxTextOffset = 16;

class TrhCustomFramedLabel : public TLabel {
public:
    explicit TrhCustomFramedLabel(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TColor FrameColor() const { return frameColor_; }
    void SetFrameColor(TColor Value);
    bool ShowFrame() const { return showFrame_; }
    void SetShowFrame(bool Value);
    // EInvalidOperation for a value outside 1..16.
    TTextOffset TextOffset() const { return textOffset_; }
    void SetTextOffset(TTextOffset Value);
    TVertAlignment AlignmentVertical() const { return alignmentVertical_; }
    void SetAlignmentVertical(TVertAlignment Value);

protected:
    void Paint() override;
    // The caption inside the frame, in the label's font.
    virtual void DrawLabelText(TCanvas* ACanvas);
    // The one-pixel frame of the client area, when ShowFrame is on.
    virtual void DrawFrame(TCanvas* ACanvas);
    // The text's size and the inset on every side.
    void AdjustBounds() override;
    // The DrawTextA flags of the caption.
    UINT TextFlags() const;
    // The client area less the text offset on every side.
    RECT TextRect() const;

private:
    TColor frameColor_ = clBlack;
    bool showFrame_ = true;
    TTextOffset textOffset_ = 1;
    TVertAlignment alignmentVertical_ = vaNone;
};

class TrhFramedLabel : public TrhCustomFramedLabel {
public:
    explicit TrhFramedLabel(TComponent* AOwner) : TrhCustomFramedLabel(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The control's version, shown at design time.
    float About() const { return 1.2f; }
    void SetAbout(float) {}
};

// The caption as the labels draw it: its first 255 characters.
std::string LabelText(const std::string& Caption);
