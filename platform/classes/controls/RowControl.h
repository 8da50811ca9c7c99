// The common part of the controls that show rows of one height (tree views,
// list views): the border, the vertical scrolling through the frame scroll
// bar, a repaint when the focus comes or goes and a new row count when the
// size or the font changes.
#pragma once

#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ScrollBar.h"

class TCustomRowControl : public TCustomControl {
public:
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);
    // The first row shown.
    int32_t TopIndex() const { return scroller_.Top(); }

    void WndProc(TMessage& Message) override;

protected:
    explicit TCustomRowControl(TComponent* AOwner);
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Resize() override;
    // Tells the scroller how many rows there are and how many fit.
    virtual void UpdateRows() = 0;
    detail::TRowScroller& Scroller() { return scroller_; }

private:
    detail::TRowScroller scroller_;
    TFormBorderStyle borderStyle_ = bsSingle;
};
