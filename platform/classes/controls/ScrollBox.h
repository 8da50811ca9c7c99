// Scrolling containers: TScrollBox and its base TScrollingWinControl. The
// frame's scroll bars (HorzScrollBar, VertScrollBar) show when the children
// reach past the client area (AutoScroll measures how far; setting Range
// fixes it instead); scrolling moves every child.
#pragma once

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ScrollBar.h"

#include <memory>

class TScrollingWinControl;

class TControlScrollBar : public TPersistent {
public:
    TControlScrollBar(TScrollingWinControl& Control, TScrollBarKind Kind);
    std::string ClassName() const override { return "TControlScrollBar"; }
    static const TMetaClass& StaticClass();

    TScrollBarKind Kind() const { return kind_; }
    // Pixels an arrow scrolls.
    int32_t Increment() const { return increment_; }
    void SetIncrement(int32_t Value) { increment_ = std::max(Value, 1); }
    // Room left after the farthest child when AutoScroll measures.
    int32_t Margin() const { return margin_; }
    void SetMargin(int32_t Value);
    int32_t Position() const { return position_; }
    void SetPosition(int32_t Value);
    // The scrolled extent; setting it turns the control's AutoScroll off.
    int32_t Range() const { return range_; }
    void SetRange(int32_t Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // Shown now: Visible, and the range is larger than the client area.
    bool IsScrollBarVisible() const;

    void Assign(TPersistent* Source) override;

private:
    friend class TScrollingWinControl;
    // The client area's extent along the bar, without the bars' room.
    int32_t ControlSize() const;
    void ScrollMessage(WORD Code, int32_t Track);

    TScrollingWinControl& control_;
    TScrollBarKind kind_;
    int32_t increment_ = 8;
    int32_t margin_ = 0;
    int32_t position_ = 0;
    int32_t range_ = 0;
    bool visible_ = true;
};

class TScrollingWinControl : public TWinControl {
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    ~TScrollingWinControl() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
    void SetHorzScrollBar(TControlScrollBar* Value) { horz_->Assign(Value); }
    TControlScrollBar* VertScrollBar() const { return vert_.get(); }
    void SetVertScrollBar(TControlScrollBar* Value) { vert_->Assign(Value); }
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool Value);
    // Scrolls so that the control (a descendant) is wholly in view, as far
    // as it fits.
    void ScrollInView(TControl* AControl);
    void Realign() override;

    void WndProc(TMessage& Message) override;

protected:
    void CreateWnd() override;
    void Resize() override;
    void Loaded() override;

private:
    friend class TControlScrollBar;
    // Measures the range (AutoScroll), shows the bars that are needed and
    // keeps the positions within the ranges.
    void UpdateScrollBars();
    // Moves every child by the scrolled distance.
    void ScrollBy(int32_t DeltaX, int32_t DeltaY);

    detail::TWindowScrollBars frame_;
    std::unique_ptr<TControlScrollBar> horz_;
    std::unique_ptr<TControlScrollBar> vert_;
    bool autoScroll_ = true;
    bool updating_ = false;
};

class TScrollBox : public TScrollingWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TFormBorderStyle borderStyle_ = bsSingle;
};
