#include "controls/scrollPageCtrl.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/classes/ClassRegistry.h"

#include <algorithm>

namespace {

const bool Registered = (RegisterClasses({&TScrollingPageControl::StaticClass(), &TScrollingTabSheet::StaticClass()}),
                         true);

} // namespace

// ---- TScrollingTabSheet -----------------------------------------------------

const TMetaClass& TScrollingTabSheet::StaticClass()
{
    using S = TScrollingTabSheet;
    static const TMetaClass Class = TClassBuilder<S>("TScrollingTabSheet", &TScrollingWinControl::StaticClass())
                                        .String("Caption", &S::Caption, &S::SetCaption)
                                        .Boolean("Visible", &S::Visible, &S::SetVisible)
                                        .Stored(false)
                                        .Integer("PageIndex", &S::PageIndex, &S::SetPageIndex)
                                        .Stored(false)
                                        .Boolean("TabVisible", &S::TabVisible, &S::SetTabVisible)
                                        .Default(true)
                                        .Build();
    return Class;
}

TScrollingTabSheet::TScrollingTabSheet(TComponent* AOwner) : TScrollingWinControl(AOwner)
{
    SetColor(clBtnFace);
    SetParentColor(true);
    SetVisible(false);
}

TScrollingTabSheet::~TScrollingTabSheet()
{
    SetParent(nullptr);
}

void TScrollingTabSheet::SetPageControl(TScrollingPageControl* Value)
{
    SetParent(Value);
}

void TScrollingTabSheet::SetParent(TWinControl* AParent)
{
    if (AParent == Parent())
        return;
    if (pageControl_)
        pageControl_->RemovePage(this);
    TScrollingWinControl::SetParent(AParent);
    if (auto* Control = dynamic_cast<TScrollingPageControl*>(AParent))
        Control->InsertPage(this);
}

int32_t TScrollingTabSheet::PageIndex() const
{
    if (!pageControl_)
        return -1;
    const auto& Pages = pageControl_->pages_;
    return int32_t(std::find(Pages.begin(), Pages.end(), this) - Pages.begin());
}

void TScrollingTabSheet::SetPageIndex(int32_t Value)
{
    if (!pageControl_)
        return;
    // Negative places are refused too, not only those past the end.
    detail::CheckPageIndex(Value, pageControl_->PageCount() - 1);
    pageControl_->MovePage(this, Value);
}

void TScrollingTabSheet::SetTabVisible(bool Value)
{
    if (Value == tabVisible_)
        return;
    tabVisible_ = Value;
    if (!pageControl_)
        return;
    if (Value)
        pageControl_->ShowTab(this);
    else
        pageControl_->HideTab(this);
}

int32_t TScrollingTabSheet::TabIndex() const
{
    if (!pageControl_ || !tabShowing_)
        return -1;
    const auto& Pages = pageControl_->pages_;
    return int32_t(std::count_if(Pages.begin(), std::find(Pages.begin(), Pages.end(), this),
                                 [](const TScrollingTabSheet* Page) { return Page->tabShowing_; }));
}

void TScrollingTabSheet::TextChanged()
{
    TScrollingWinControl::TextChanged();
    if (tabShowing_)
        pageControl_->TabStrings()->SetStrings(TabIndex(), Caption());
}

// ---- TScrollingPageControl --------------------------------------------------

const TMetaClass& TScrollingPageControl::StaticClass()
{
    using C = TScrollingPageControl;
    static const TMetaClass Class = TClassBuilder<C>("TScrollingPageControl", &TCustomTabControl::StaticClass())
                                        .Component("ActivePage", &C::ActivePage, &C::SetActivePage)
                                        .Build();
    return Class;
}

TScrollingPageControl::TScrollingPageControl(TComponent* AOwner) : TCustomTabControl(AOwner)
{
}

TScrollingPageControl::~TScrollingPageControl()
{
    for (TScrollingTabSheet* Page : pages_)
        Page->pageControl_ = nullptr;
}

void TScrollingPageControl::InsertPage(TScrollingTabSheet* Page)
{
    pages_.push_back(Page);
    Page->pageControl_ = this;
    Page->FreeNotification(this);
    Page->SetBoundsRect(DisplayRect());
    if (Page->tabVisible_)
        ShowTab(Page);
}

void TScrollingPageControl::RemovePage(TScrollingTabSheet* Page)
{
    if (Page == activePage_) {
        activePage_ = nullptr;
        Page->SetVisible(false);
    }
    HideTab(Page);
    std::erase(pages_, Page);
    Page->pageControl_ = nullptr;
}

void TScrollingPageControl::MovePage(TScrollingTabSheet* Page, int32_t Index)
{
    const int32_t OldTab = Page->TabIndex();
    std::erase(pages_, Page);
    pages_.insert(pages_.begin() + Index, Page);
    if (OldTab >= 0)
        TabStrings()->Move(OldTab, Page->TabIndex());
    FollowSelectedTab();
}

void TScrollingPageControl::ShowTab(TScrollingTabSheet* Page)
{
    if (Page->tabShowing_)
        return;
    Page->tabShowing_ = true;
    TabStrings()->InsertObject(Page->TabIndex(), Page->Caption(), Page);
    FollowSelectedTab();
}

void TScrollingPageControl::HideTab(TScrollingTabSheet* Page)
{
    if (!Page->tabShowing_)
        return;
    TabStrings()->Delete(Page->TabIndex());
    Page->tabShowing_ = false;
    FollowSelectedTab();
}

void TScrollingPageControl::FollowSelectedTab()
{
    const int32_t Count = TabStrings()->Count();
    int32_t Selected = std::min(TabIndex(), Count - 1);
    if (activePage_ && activePage_->tabShowing_)
        Selected = activePage_->TabIndex();
    else if (Selected < 0 && Count > 0)
        Selected = 0;
    SetTabIndex(Selected);
    ChangeActivePage(SelectedPage());
}

TScrollingTabSheet* TScrollingPageControl::SelectedPage() const
{
    const int32_t Index = TabIndex();
    return Index >= 0 && Index < TabStrings()->Count() ? static_cast<TScrollingTabSheet*>(TabStrings()->Objects(Index))
                                                       : nullptr;
}

void TScrollingPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomTabControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == activePage_)
        activePage_ = nullptr;
}

void TScrollingPageControl::TabsChanged()
{
    TCustomTabControl::TabsChanged();
    const RECT Display = DisplayRect();
    for (TScrollingTabSheet* Page : pages_)
        Page->SetBoundsRect(Display);
}

void TScrollingPageControl::SetActivePage(TScrollingTabSheet* Page)
{
    if (Page && Page->pageControl_ != this)
        return;
    ChangeActivePage(Page);
    SetTabIndex(Page ? Page->TabIndex() : -1);
}

void TScrollingPageControl::ChangeActivePage(TScrollingTabSheet* Page)
{
    if (Page == activePage_)
        return;
    if (!SwapPages(activePage_, Page)) {
        SetTabIndex(activePage_->TabIndex());
        return;
    }
    activePage_ = Page;
}

void TScrollingPageControl::ShowControl(TControl* AControl)
{
    auto* Page = dynamic_cast<TScrollingTabSheet*>(AControl);
    if (Page && Page->pageControl_ == this)
        SetActivePage(Page);
    TCustomTabControl::ShowControl(AControl);
}

void TScrollingPageControl::Change()
{
    ChangeActivePage(SelectedPage());
    TCustomTabControl::Change();
}

TScrollingTabSheet* TScrollingPageControl::FindNextPage(TScrollingTabSheet* CurPage, bool GoForward,
                                                        bool CheckTabVisible) const
{
    const int32_t From = CurPage && CurPage->pageControl_ == this ? CurPage->PageIndex() : -1;
    const int32_t Index = detail::NextPageIndex(PageCount(), From, GoForward, [&](int32_t I) {
        return !CheckTabVisible || pages_[std::size_t(I)]->tabShowing_;
    });
    return Index >= 0 ? pages_[std::size_t(Index)] : nullptr;
}

void TScrollingPageControl::SelectNextPage(bool GoForward)
{
    TScrollingTabSheet* Page = FindNextPage(activePage_, GoForward, true);
    if (Page && Page != activePage_ && CanChange(Page->TabIndex())) {
        SetTabIndex(Page->TabIndex());
        Change();
    }
}

void TScrollingPageControl::GetChildren(const TGetChildProc& Proc, TComponent*)
{
    for (TScrollingTabSheet* Page : pages_)
        Proc(Page);
}

void TScrollingPageControl::WndProc(TMessage& Message)
{
    if (const int32_t Direction = PageKeyDirection(Message)) {
        SelectNextPage(Direction > 0);
        Message.Result = 1;
        return;
    }
    TCustomTabControl::WndProc(Message);
}
