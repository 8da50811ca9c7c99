// A tabbed page control whose pages scroll: each TScrollingTabSheet is a
// scrolling container, so a page with more controls than fit gets scroll
// bars. It behaves as the library's page control otherwise: one tab per
// sheet whose tab is shown, Ctrl+Tab and Ctrl+Shift+Tab turn the pages, and
// form files keep the sheets as nested objects in page order.
#pragma once

#include "platform/classes/ComCtrls.h"
#include "platform/classes/ScrollBox.h"

#include <vector>

class TScrollingPageControl;

class TScrollingTabSheet : public TScrollingWinControl {
public:
    explicit TScrollingTabSheet(TComponent* AOwner);
    ~TScrollingTabSheet() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TScrollingPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TScrollingPageControl* Value);
    // The place in its control's list, -1 without a control. EListError
    // "%d is an invalid PageIndex value.  PageIndex must be between 0 and %d"
    // for a place outside the list.
    int32_t PageIndex() const;
    void SetPageIndex(int32_t Value);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool Value);
    // -1 while its tab is not shown, else the number of sheets before it
    // whose tabs are shown.
    int32_t TabIndex() const;

    void SetParent(TWinControl* AParent) override;

protected:
    void TextChanged() override;

private:
    friend class TScrollingPageControl;
    TScrollingPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    bool tabShowing_ = false;
};

class TScrollingPageControl : public TCustomTabControl {
public:
    explicit TScrollingPageControl(TComponent* AOwner);
    ~TScrollingPageControl() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Every sheet, with or without a shown tab.
    int32_t PageCount() const { return int32_t(pages_.size()); }
    TScrollingTabSheet* Pages(int32_t Index) const { return pages_.at(std::size_t(Index)); }
    TScrollingTabSheet* ActivePage() const { return activePage_; }
    // A sheet of another control is ignored.
    void SetActivePage(TScrollingTabSheet* Page);
    // The next (or previous) sheet after CurPage, cyclically; with
    // CheckTabVisible only sheets whose tab shows. Null when there is none.
    TScrollingTabSheet* FindNextPage(TScrollingTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    // Turns to the next (or previous) page with a tab, as the user would.
    void SelectNextPage(bool GoForward);

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void WndProc(TMessage& Message) override;
    // Showing one of its sheets turns to it first.
    void ShowControl(TControl* AControl) override;

protected:
    void Change() override;
    void TabsChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TScrollingTabSheet;
    void InsertPage(TScrollingTabSheet* Page);
    void RemovePage(TScrollingTabSheet* Page);
    void MovePage(TScrollingTabSheet* Page, int32_t Index);
    void ShowTab(TScrollingTabSheet* Page);
    void HideTab(TScrollingTabSheet* Page);
    // After a tab came or went: the active page keeps its tab selected (or,
    // without one, the nearest tab is), and the selected tab's page shows.
    void FollowSelectedTab();
    TScrollingTabSheet* SelectedPage() const;
    void ChangeActivePage(TScrollingTabSheet* Page);

    std::vector<TScrollingTabSheet*> pages_;
    TScrollingTabSheet* activePage_ = nullptr;
};
