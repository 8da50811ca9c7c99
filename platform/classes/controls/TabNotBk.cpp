/*
 * Keeps a tabbed notebook's list of pages in step with its tabs, its shown page and its Pages
 * strings. A page joins or leaves the list only through TTabPage::SetParent, which calls
 * InsertPage and RemovePage; the Pages strings add pages by parenting them to the notebook and
 * drop them by deleting them, so they use the same path. After each change UpdateTabs rebuilds the
 * tab strings from the captions and reselects the tab of shown_. TabsChanged lays every page over
 * the display rect, and a PageIndex read while loading waits for Loaded.
 */
#include "platform/classes/controls/TabNotBk.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"

#include <algorithm>

namespace detail {

// The notebook's Pages: its pages' names, each with its page as the object.
// Renaming and moving keep the pages and their controls.
class TTabPageNames : public TStrings {
public:
    explicit TTabPageNames(TTabbedNotebook& Notebook) : notebook_(Notebook) {}

    int32_t Count() const override { return int32_t(notebook_.pages_.size()); }
    std::string Strings(int32_t Index) const override { return PageAt(Index)->Caption(); }
    TObject* Objects(int32_t Index) const override { return PageAt(Index); }
    void SetStrings(int32_t Index, const std::string& S) override { PageAt(Index)->SetCaption(S); }

    void Clear() override
    {
        // Deleting from the end keeps the lower indexes valid. Each delete takes the page out of
        // pages_ through its destructor, so Count drops by one on each pass.
        while (Count() > 0)
            Delete(Count() - 1);
    }

    // The page's destructor unparents it, which removes it from pages_ and the tabs.
    void Delete(int32_t Index) override { delete PageAt(Index); }

    void Insert(int32_t Index, const std::string& S) override
    {
        // Index may equal Count, which appends.
        CheckIndex(Index, Count() + 1);
        auto* Page = new TTabPage(notebook_.Owner());
        Page->SetCaption(S);
        // Parenting appends the page through InsertPage. For example, Insert(1, ...) on three
        // pages puts it at index 3, and MovePage then moves it to index 1.
        Page->SetParent(&notebook_);
        notebook_.MovePage(Page, Index);
    }

    void Move(int32_t CurIndex, int32_t NewIndex) override
    {
        // CurIndex is checked by PageAt. MovePage erases before inserting, so NewIndex is the
        // page's index after the move.
        CheckIndex(NewIndex, Count());
        notebook_.MovePage(PageAt(CurIndex), NewIndex);
    }

    void Exchange(int32_t Index1, int32_t Index2) override
    {
        CheckIndex(Index1, Count());
        CheckIndex(Index2, Count());
        const auto [First, Second] = std::minmax(Index1, Index2);
        if (First == Second)
            return;
        // Two moves swap the pages. For example, swapping indexes 1 and 3 of A B C D: Move(3,1)
        // gives A D B C, then Move(2,3) gives A D C B.
        Move(Second, First);
        Move(First + 1, Second);
    }

private:
    TTabPage* PageAt(int32_t Index) const
    {
        CheckIndex(Index, Count());
        return notebook_.pages_[std::size_t(Index)];
    }

    TTabbedNotebook& notebook_;
};

} // namespace detail

namespace {

// Registration runs during static initialisation, so form files can name both classes.
const bool Registered = (RegisterClasses({&TTabbedNotebook::StaticClass(), &TTabPage::StaticClass()}), true);

} // namespace

// ---- TTabPage ---------------------------------------------------------------

const TMetaClass& TTabPage::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TTabPage>("TTabPage", &TWinControl::StaticClass())
                                        .String("Caption", &TTabPage::Caption, &TTabPage::SetCaption)
                                        .Boolean("Visible", &TTabPage::Visible, &TTabPage::SetVisible)
                                        .Stored(false)
                                        .Build();
    return Class;
}

TTabPage::TTabPage(TComponent* AOwner) : TWinControl(AOwner)
{
    SetColor(clBtnFace);
    SetParentColor(true);
    // A page starts hidden; ShowPage reveals it.
    SetVisible(false);
}

TTabPage::~TTabPage()
{
    // Unparenting first removes the page from its notebook, so pages_ never holds a freed page.
    SetParent(nullptr);
}

void TTabPage::SetParent(TWinControl* AParent)
{
    // Reparenting to the same notebook would otherwise move the page to the end of the list.
    if (AParent == Parent())
        return;
    if (notebook_)
        notebook_->RemovePage(this);
    // The old notebook lets go of the page before the reparent, and the new one takes it after, so
    // InsertPage sees the page already parented.
    TWinControl::SetParent(AParent);
    if (auto* Notebook = dynamic_cast<TTabbedNotebook*>(AParent))
        Notebook->InsertPage(this);
}

void TTabPage::TextChanged()
{
    TWinControl::TextChanged();
    if (notebook_)
        notebook_->UpdateTabs();
}

// ---- TTabbedNotebook --------------------------------------------------------

const TMetaClass& TTabbedNotebook::StaticClass()
{
    using N = TTabbedNotebook;
    // Pages and ActivePage are not stored, because the pages are written as children through
    // GetChildren and the shown page is written through PageIndex.
    static const TMetaClass Class = TClassBuilder<N>("TTabbedNotebook", &TCustomTabControl::StaticClass())
                                        .Object("Pages", &N::Pages, &N::SetPages)
                                        .Stored(false)
                                        .Integer("PageIndex", &N::PageIndex, &N::SetPageIndex)
                                        .Default(0)
                                        .String("ActivePage", &N::ActivePage, &N::SetActivePage)
                                        .Stored(false)
                                        .Object("TabFont", &N::TabFont, &N::SetTabFont)
                                        .Event("OnChange", &N::OnChange)
                                        .Build();
    return Class;
}

TTabbedNotebook::TTabbedNotebook(TComponent* AOwner)
    : TCustomTabControl(AOwner), pageNames_(std::make_unique<detail::TTabPageNames>(*this)),
      tabFont_(std::make_unique<TFont>())
{
    tabFont_->OnChange = [this](TObject*) { TabsChanged(); };
}

TTabbedNotebook::~TTabbedNotebook()
{
    tabFont_->OnChange = nullptr;
    // Pages that outlive the notebook will not call back into it when they are unparented or
    // destroyed.
    for (TTabPage* Page : pages_)
        Page->notebook_ = nullptr;
}

void TTabbedNotebook::SetPageIndex(int32_t Value)
{
    // While loading, the pages have not all been read yet, so the index is applied in Loaded.
    if (ComponentState().Contains(csLoading)) {
        loadedPageIndex_ = Value;
        return;
    }
    if (Value < 0 || Value >= int32_t(pages_.size()))
        return;
    ShowPage(pages_[std::size_t(Value)]);
    SetTabIndex(Value);
}

std::string TTabbedNotebook::ActivePage() const
{
    return shown_ ? shown_->Caption() : std::string();
}

void TTabbedNotebook::SetActivePage(const std::string& Value)
{
    const int32_t Index = pageNames_->IndexOf(Value);
    if (Index >= 0)
        SetPageIndex(Index);
}

void TTabbedNotebook::SetTabFont(TFont* Value)
{
    tabFont_->Assign(Value);
}

void TTabbedNotebook::Loaded()
{
    TCustomTabControl::Loaded();
    // An index held from loading that falls outside the pages is ignored, which leaves the first
    // inserted page shown.
    SetPageIndex(loadedPageIndex_);
    TabsChanged();
}

void TTabbedNotebook::InsertPage(TTabPage* Page)
{
    pages_.push_back(Page);
    Page->notebook_ = this;
    // The first page added becomes the shown page.
    if (!shown_)
        ShowPage(Page);
    UpdateTabs();
}

void TTabbedNotebook::RemovePage(TTabPage* Page)
{
    // The index is taken before the erase so that the page now at that position is shown next, or
    // the last page if the removed one was last. For example, removing C (index 2) from A B C
    // gives min(2, 1) = 1, which is B.
    const int32_t Index = PageIndexOf(Page);
    std::erase(pages_, Page);
    Page->notebook_ = nullptr;
    if (Page == shown_) {
        Page->SetVisible(false);
        shown_ = nullptr;
        if (!pages_.empty())
            ShowPage(pages_[std::size_t(std::min(Index, int32_t(pages_.size()) - 1))]);
    }
    UpdateTabs();
}

void TTabbedNotebook::MovePage(TTabPage* Page, int32_t Index)
{
    std::erase(pages_, Page);
    // Index must lie within 0 to the size after the erase; the callers check this.
    pages_.insert(pages_.begin() + Index, Page);
    UpdateTabs();
}

int32_t TTabbedNotebook::PageIndexOf(const TTabPage* Page) const
{
    const auto Found = std::find(pages_.begin(), pages_.end(), Page);
    return Found == pages_.end() ? -1 : int32_t(Found - pages_.begin());
}

void TTabbedNotebook::UpdateTabs()
{
    // The flag keeps TabsChanged from laying out the pages while the tabs are cleared and
    // refilled; the call at the end does that once.
    updatingTabs_ = true;
    TStrings* Tabs = TabStrings();
    Tabs->BeginUpdate();
    Tabs->Clear();
    for (TTabPage* Page : pages_)
        Tabs->AddObject(Page->Caption(), Page);
    Tabs->EndUpdate();
    updatingTabs_ = false;
    // With no shown page, PageIndexOf gives -1, so no tab is selected.
    SetTabIndex(PageIndexOf(shown_));
    TabsChanged();
}

void TTabbedNotebook::TabsChanged()
{
    TCustomTabControl::TabsChanged();
    if (updatingTabs_)
        return;
    const RECT Display = DisplayRect();
    // Every page gets the same rect, so a hidden page already fits when it is shown.
    for (TTabPage* Page : pages_)
        Page->SetBoundsRect(Display);
}

void TTabbedNotebook::ShowPage(TTabPage* Page)
{
    if (Page == shown_)
        return;
    SwapPages(shown_, Page);
    shown_ = Page;
}

bool TTabbedNotebook::CanChange(int32_t NewIndex)
{
    bool Allow = TCustomTabControl::CanChange(NewIndex);
    // OnChange is asked only when the base class allows the change, and it may veto by setting
    // Allow to false.
    if (Allow && OnChange)
        OnChange(this, NewIndex, Allow);
    return Allow;
}

void TTabbedNotebook::Change()
{
    ShowPage(pages_.at(std::size_t(TabIndex())));
}

void TTabbedNotebook::GetChildren(const TGetChildProc& Proc, TComponent*)
{
    for (TTabPage* Page : pages_)
        Proc(Page);
}

void TTabbedNotebook::WndProc(TMessage& Message)
{
    // A page key turns the page and wraps around. For example, with 3 pages at index 0 and
    // direction -1, (0 - 1 + 3) % 3 = 2. The key is marked as handled even when there are no
    // pages.
    if (const int32_t Direction = PageKeyDirection(Message)) {
        const auto Count = int32_t(pages_.size());
        if (Count > 0)
            SelectTabByUser((PageIndex() + Direction + Count) % Count);
        Message.Result = 1;
        return;
    }
    TCustomTabControl::WndProc(Message);
}
