// THighlightBitBtn: a bitmap button tied to two labels. While the mouse is
// over the enabled button both labels are drawn in HighlightFontColor, so the
// user sees which value the button copies from where to where.
#pragma once

#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/StdCtrls.h"

class THighlightBitBtn : public TBitBtn {
public:
    explicit THighlightBitBtn(TComponent* AOwner);
    ~THighlightBitBtn() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TLabel* SourceLabel() const { return sourceLabel_; }
    void SetSourceLabel(TLabel* Value) { SetLabel(sourceLabel_, Value); }
    TLabel* DestinationLabel() const { return destinationLabel_; }
    void SetDestinationLabel(TLabel* Value) { SetLabel(destinationLabel_, Value); }
    // Written colours reach the labels at the next enter or leave.
    TColor HighlightFontColor() const { return highlightFontColor_; }
    void SetHighlightFontColor(TColor Value) { highlightFontColor_ = Value; }
    TColor NormalFontColor() const { return normalFontColor_; }
    void SetNormalFontColor(TColor Value) { normalFontColor_ = Value; }
    bool Highlighted() const { return highlighted_; }

    void WndProc(TMessage& Message) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void SetLabel(TLabel*& Field, TLabel* Value);
    void MouseEntered();
    void MouseLeft();
    void ColourLabels(TColor Color);
    bool HasLabels() const { return sourceLabel_ && destinationLabel_; }

    TLabel* sourceLabel_ = nullptr;
    TLabel* destinationLabel_ = nullptr;
    TColor highlightFontColor_ = clRed;
    TColor normalFontColor_ = clWindowText;
    bool highlighted_ = false;
};
