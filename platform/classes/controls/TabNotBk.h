// The tabbed notebook: a row of tabs in the Windows 95 look over a stack of
// named pages, one shown at a time. Pages holds the page names; each page is
// a container for its own controls. Form files keep the pages as unnamed
// nested TTabPage objects in page order, each with its Caption and controls.
#pragma once

#include "platform/classes/controls/ComCtrls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Before the user turns to page NewTab; AllowChange false keeps the page.
using TPageChangeEvent = std::function<void(TObject* Sender, int32_t NewTab, bool& AllowChange)>;

class TTabbedNotebook;
namespace detail {
class TTabPageNames;
}

// One page of a tabbed notebook: its Caption is the page's name, and it is
// shown only while it is the notebook's page.
class TTabPage : public TWinControl {
public:
    explicit TTabPage(TComponent* AOwner);
    ~TTabPage() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TTabbedNotebook* Notebook() const { return notebook_; }
    void SetParent(TWinControl* AParent) override;

protected:
    void TextChanged() override;

private:
    friend class TTabbedNotebook;
    TTabbedNotebook* notebook_ = nullptr;
};

// Clicking a tab, the arrows while the notebook has the focus, and Ctrl+Tab
// or Ctrl+Shift+Tab while the focus is inside it turn the page when OnChange
// allows. Setting PageIndex or ActivePage in code fires no event.
class TTabbedNotebook : public TCustomTabControl {
public:
    explicit TTabbedNotebook(TComponent* AOwner);
    ~TTabbedNotebook() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The page names, with each page as its object. Adding a name adds an
    // empty page, deleting one frees the page and its controls, changing one
    // renames the page.
    TStrings* Pages() const { return pageNames_.get(); }
    void SetPages(TStrings* Value) { pageNames_->Assign(Value); }
    // The shown page, -1 without pages. An index outside the pages is
    // ignored.
    int32_t PageIndex() const { return TabIndex(); }
    void SetPageIndex(int32_t Value);
    // The shown page's name; an unknown name is ignored.
    std::string ActivePage() const;
    void SetActivePage(const std::string& Value);
    TFont* TabFont() const { return tabFont_.get(); }
    void SetTabFont(TFont* Value);

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void WndProc(TMessage& Message) override;

    TPageChangeEvent OnChange;

protected:
    bool CanChange(int32_t NewIndex) override;
    void Change() override;
    void TabsChanged() override;
    TFont* TabTextFont() const override { return tabFont_.get(); }
    void Loaded() override;

private:
    friend class TTabPage;
    friend class detail::TTabPageNames;
    void InsertPage(TTabPage* Page);
    void RemovePage(TTabPage* Page);
    void MovePage(TTabPage* Page, int32_t Index);
    int32_t PageIndexOf(const TTabPage* Page) const;
    // The tabs again from the pages' names, keeping the shown page.
    void UpdateTabs();
    void ShowPage(TTabPage* Page);

    std::vector<TTabPage*> pages_;
    std::unique_ptr<TStrings> pageNames_;
    std::unique_ptr<TFont> tabFont_;
    TTabPage* shown_ = nullptr;
    int32_t loadedPageIndex_ = 0;
    bool updatingTabs_ = false;
};
