// A tabbed page control whose pages scroll: each TScrollingTabSheet is a
// scrolling container, so a page with more controls than fit gets scroll
// bars. It is the library's page control otherwise (TCustomPageControl):
// one tab per sheet whose tab is shown, Ctrl+Tab and Ctrl+Shift+Tab turn the
// pages, form files keep the sheets as nested objects in page order. When
// tabs come and go, the page of the selected tab is the active one.
#pragma once

#include "platform/classes/controls/ComCtrls.h"
#include "platform/classes/controls/ScrollBox.h"

class TScrollingPageControl;

class TScrollingTabSheet : public TPageSheet<TScrollingWinControl> {
public:
    explicit TScrollingTabSheet(TComponent* AOwner) : TPageSheet<TScrollingWinControl>(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TScrollingPageControl* PageControl() const;
    void SetPageControl(TScrollingPageControl* Value);

protected:
    // A sheet's class has no redraw styles: a resize paints only what it
    // uncovers, not the whole page with its controls.
    void CreateParams(TCreateParams& Params) override;
};

class TScrollingPageControl : public TCustomPageControl {
public:
    explicit TScrollingPageControl(TComponent* AOwner) : TCustomPageControl(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TScrollingTabSheet* Pages(int32_t Index) const { return static_cast<TScrollingTabSheet*>(PageAt(Index)); }
    TScrollingTabSheet* ActivePage() const { return static_cast<TScrollingTabSheet*>(ActiveSheet()); }
    // A sheet of another control is ignored.
    void SetActivePage(TScrollingTabSheet* Page) { SetActiveSheet(Page); }
    // The next (or previous) sheet after CurPage, cyclically; with
    // CheckTabVisible only sheets whose tab shows. Null when there is none.
    TScrollingTabSheet* FindNextPage(TScrollingTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
    {
        return static_cast<TScrollingTabSheet*>(FindNextSheet(CurPage, GoForward, CheckTabVisible));
    }

protected:
    bool ActivatesSelectedTab() const override { return true; }
};
