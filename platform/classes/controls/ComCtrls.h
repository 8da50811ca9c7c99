// Tab controls, page controls with their tab sheets, status bars and progress
// bars, each drawn by itself in the Windows 95 look.
#pragma once

#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/Collection.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <vector>

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// A row (or, with MultiLine, rows) of tabs over a raised body. A click on a
// tab, or Left and Right while it has the focus, selects it when OnChanging
// allows, then fires OnChange; setting TabIndex in code fires neither.
class TCustomTabControl : public TCustomControl {
public:
    explicit TCustomTabControl(TComponent* AOwner);
    ~TCustomTabControl() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The selected tab, -1 for none.
    int32_t TabIndex() const { return tabIndex_; }
    void SetTabIndex(int32_t Value);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value);
    // Fixed tab sizes; 0 measures each tab by its text and the font.
    int16_t TabHeight() const { return tabHeight_; }
    void SetTabHeight(int16_t Value);
    int16_t TabWidth() const { return tabWidth_; }
    void SetTabWidth(int16_t Value);

    // The part of the client area inside the body's frame.
    RECT DisplayRect();
    // The tab's rectangle in client coordinates (empty for a bad index).
    RECT TabRect(int32_t Index);
    // The tab at a client point, -1 for none.
    int32_t IndexOfTabAt(int32_t X, int32_t Y);

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    TStrings* TabStrings() const { return tabs_.get(); }
    // Asks OnChanging whether the selection may move to NewIndex.
    virtual bool CanChange(int32_t NewIndex);
    // The user selected another tab.
    virtual void Change();
    // The tabs or their sizes changed: lay them out and paint again.
    virtual void TabsChanged();
    // Selects Index as the user would: CanChange, then Change.
    void SelectTabByUser(int32_t Index);
    // The font the tabs are measured and drawn in.
    virtual TFont* TabTextFont() const { return Font(); }
    // For controls with pages: shows Page over the display area and hides
    // Shown; when the focus was on Shown it moves to Page's first control,
    // else onto this control. False, changing nothing, when a control on
    // Shown keeps the focus.
    bool SwapPages(TWinControl* Shown, TWinControl* Page);
    // For controls with pages: 1 for Ctrl+Tab, -1 for Ctrl+Shift+Tab while
    // the focus is inside this control, else 0.
    int32_t PageKeyDirection(const TMessage& Message);
    void Paint() override;
    void Resize() override { TabsChanged(); }
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    // Tab rectangles of the current width and font, and the body's top.
    void Layout();
    void PaintTab(int32_t Index);

    std::unique_ptr<TStringList> tabs_;
    std::vector<RECT> tabRects_;
    int32_t bodyTop_ = 0;
    bool laidOut_ = false;
    int32_t tabIndex_ = -1;
    bool multiLine_ = false;
    int16_t tabHeight_ = 0;
    int16_t tabWidth_ = 0;
};

// A tab control whose tabs are a list of strings.
class TTabControl : public TCustomTabControl {
public:
    explicit TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TStrings* Tabs() const { return TabStrings(); }
    void SetTabs(TStrings* Value) { TabStrings()->Assign(Value); }
};

class TCustomPageControl;

namespace detail {

// EListError "%d is an invalid PageIndex value.  PageIndex must be between 0
// and %d" unless 0 <= Value <= Last.
void CheckPageIndex(int32_t Value, int32_t Last);

// What a page knows of its place: the page control it is on (none while
// detached), whether its tab is to show and whether it shows.
struct TPageLink {
    TCustomPageControl* Control = nullptr;
    bool TabVisible = true;
    bool TabShowing = false;
};

} // namespace detail

// A tab control with one page per shown tab, for the library's page control
// and the program's scrolling one: the pages in page order, each page's tab
// inserted and deleted at its place among the shown tabs, the page of the
// selected tab shown over the display area. Ctrl+Tab and Ctrl+Shift+Tab move
// to the next and previous page while the focus is inside it; form files
// keep the pages as nested objects, in page order.
class TCustomPageControl : public TCustomTabControl {
public:
    ~TCustomPageControl() override;

    // Every page, with or without a shown tab.
    int32_t PageCount() const { return int32_t(pages_.size()); }
    // Moves to the next (or previous) page with a tab as the user would.
    void SelectNextPage(bool GoForward);

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void WndProc(TMessage& Message) override;
    // Showing one of its pages turns to it first.
    void ShowControl(TControl* AControl) override;

    // The pages' side: each page holds its link and tells its control.
    void InsertPage(TWinControl* Page, detail::TPageLink& Link);
    void RemovePage(TWinControl* Page);
    void MovePage(TWinControl* Page, int32_t Index);
    void SetTabShown(TWinControl* Page, bool Shown);
    void PageCaptionChanged(TWinControl* Page);
    int32_t PageIndexOf(const TWinControl* Page) const;
    int32_t TabIndexOf(const TWinControl* Page) const;

protected:
    explicit TCustomPageControl(TComponent* AOwner);

    TWinControl* PageAt(int32_t Index) const { return pages_.at(std::size_t(Index)).Page; }
    TWinControl* ActiveSheet() const { return activePage_; }
    // A page of another control is ignored.
    void SetActiveSheet(TWinControl* Page);
    // The next (or previous) page after Current, cyclically; with
    // CheckTabVisible only pages whose tab shows. Null when there is none.
    TWinControl* FindNextSheet(TWinControl* Current, bool GoForward, bool CheckTabVisible) const;
    // Whether, when tabs come and go, the page of the selected tab becomes
    // the active one (the first tab shown selects its page, a page whose tab
    // goes gives way to the tab then selected); otherwise a page whose tab
    // goes leaves no page active and nothing is selected by itself.
    virtual bool ActivatesSelectedTab() const = 0;

    void Change() override;
    void TabsChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TPage {
        TWinControl* Page;
        detail::TPageLink* Link;
    };
    const TPage* Find(const TWinControl* Page) const;
    void FollowSelectedTab();
    TWinControl* SelectedPage() const;
    void ChangeActivePage(TWinControl* Page);

    std::vector<TPage> pages_;
    TWinControl* activePage_ = nullptr;
};

// A page of a page control, over Base (the window the page is): its place,
// its tab and its caption travel to its control.
template <class Base>
class TPageSheet : public Base {
public:
    explicit TPageSheet(TComponent* AOwner) : Base(AOwner)
    {
        this->SetColor(clBtnFace);
        this->SetParentColor(true);
        this->SetVisible(false);
    }
    ~TPageSheet() override { SetParent(nullptr); }

    // The place among its control's pages, -1 without one. EListError
    // "%d is an invalid PageIndex value.  PageIndex must be between 0 and %d"
    // for a place outside the list.
    int32_t PageIndex() const { return link_.Control ? link_.Control->PageIndexOf(this) : -1; }
    void SetPageIndex(int32_t Value)
    {
        if (!link_.Control)
            return;
        detail::CheckPageIndex(Value, link_.Control->PageCount() - 1);
        link_.Control->MovePage(this, Value);
    }
    bool TabVisible() const { return link_.TabVisible; }
    void SetTabVisible(bool Value)
    {
        if (Value == link_.TabVisible)
            return;
        link_.TabVisible = Value;
        if (link_.Control)
            link_.Control->SetTabShown(this, Value);
    }
    // Its place among the shown tabs, -1 while its tab is not shown.
    int32_t TabIndex() const { return link_.Control ? link_.Control->TabIndexOf(this) : -1; }

    void SetParent(TWinControl* AParent) override
    {
        if (AParent == this->Parent())
            return;
        if (link_.Control)
            link_.Control->RemovePage(this);
        Base::SetParent(AParent);
        if (auto* Control = dynamic_cast<TCustomPageControl*>(AParent))
            Control->InsertPage(this, link_);
    }

protected:
    TCustomPageControl* Control() const { return link_.Control; }
    void TextChanged() override
    {
        Base::TextChanged();
        if (link_.Control)
            link_.Control->PageCaptionChanged(this);
    }

private:
    detail::TPageLink link_;
};

// The properties every page publishes, for the class record of the page
// class S (derived from Parent).
template <class S>
TClassBuilder<S> PageSheetProperties(const std::string& Name, const TMetaClass* Parent)
{
    TClassBuilder<S> Builder(Name, Parent);
    Builder.String("Caption", &S::Caption, &S::SetCaption)
        .Boolean("Visible", &S::Visible, &S::SetVisible)
        .Stored(false)
        .Integer("PageIndex", &S::PageIndex, &S::SetPageIndex)
        .Stored(false)
        .Boolean("TabVisible", &S::TabVisible, &S::SetTabVisible)
        .Default(true);
    return Builder;
}

class TPageControl;

// A page of a page control: a container shown while it is the active page.
// Its parent is its page control.
class TTabSheet : public TPageSheet<TWinControl> {
public:
    explicit TTabSheet(TComponent* AOwner) : TPageSheet<TWinControl>(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TPageControl* PageControl() const;
    void SetPageControl(TPageControl* Value);
};

// A page control of tab sheets. A page whose tab goes leaves no page active.
class TPageControl : public TCustomPageControl {
public:
    explicit TPageControl(TComponent* AOwner) : TCustomPageControl(AOwner) {}

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TTabSheet* Pages(int32_t Index) const { return static_cast<TTabSheet*>(PageAt(Index)); }
    TTabSheet* ActivePage() const { return static_cast<TTabSheet*>(ActiveSheet()); }
    // A sheet of another control is ignored.
    void SetActivePage(TTabSheet* Page) { SetActiveSheet(Page); }
    // The next (or previous) sheet after CurPage, cyclically; with
    // CheckTabVisible only sheets whose tab shows. Null when there is none.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
    {
        return static_cast<TTabSheet*>(FindNextSheet(CurPage, GoForward, CheckTabVisible));
    }

protected:
    bool ActivatesSelectedTab() const override { return false; }
};

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

// One part of a status bar: its text, width, alignment and bevel.
class TStatusPanel : public TCollectionItem {
public:
    explicit TStatusPanel(TCollection* Collection);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& Text() const { return text_; }
    void SetText(const std::string& Value);
    int32_t Width() const { return width_; }
    void SetWidth(int32_t Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel Value);

    void Assign(TPersistent* Source) override;

private:
    std::string text_;
    int32_t width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusBar;

class TStatusPanels : public TCollection {
public:
    explicit TStatusPanels(TStatusBar* StatusBar);

    TStatusPanel* Items(int32_t Index) const { return static_cast<TStatusPanel*>(TCollection::Items(Index)); }
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TStatusBar* statusBar_;
};

// A bar along the bottom of a form: panels side by side (the last one runs to
// the right end), or with SimplePanel one text across; a size grip in the
// corner of a sizeable form.
class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TStatusPanels* Panels() const { return panels_.get(); }
    void SetPanels(TStatusPanels* Value) { panels_->Assign(Value); }
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool Value);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& Value);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool Value);

    // The panel's rectangle in client coordinates (SimplePanel: the one
    // panel is -1).
    RECT PanelRect(int32_t Index);

    // The size grip answers WM_NCHITTEST with HTBOTTOMRIGHT, so dragging it
    // sizes the form.
    void WndProc(TMessage& Message) override;

protected:
    void Paint() override;
    void Resize() override { Invalidate(); }

private:
    bool ShowsSizeGrip() const;
    int32_t PanelsRight() const;
    void PaintPanel(const RECT& R, const std::string& Text, TAlignment Alignment, TStatusPanelBevel Bevel);
    void PaintSizeGrip();

    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    std::string simpleText_;
    bool sizeGrip_ = true;
};

// A sunken bar filled from the left in blocks, as far as Position stands
// between Min and Max. EInvalidOperation "Min must not be above Max" for a
// range set the wrong way round outside loading.
class TProgressBar : public TCustomControl {
public:
    explicit TProgressBar(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    int32_t Min() const { return min_; }
    void SetMin(int32_t Value) { SetParams(Value, max_); }
    int32_t Max() const { return max_; }
    void SetMax(int32_t Value) { SetParams(min_, Value); }
    void SetParams(int32_t AMin, int32_t AMax);
    // Kept between Min and Max.
    int32_t Position() const { return position_; }
    void SetPosition(int32_t Value);
    int32_t Step() const { return step_; }
    void SetStep(int32_t Value) { step_ = Value; }
    // Position + Step, starting again from Min after passing Max.
    void StepIt();
    // Position + Delta, kept in the range.
    void StepBy(int32_t Delta) { SetPosition(position_ + Delta); }

protected:
    void Paint() override;
    void Loaded() override;

private:
    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t position_ = 0;
    int32_t step_ = 10;
};
