/*
 * Draws and runs tab controls, page controls, status bars and progress bars, all painted by the
 * controls themselves with GDI calls. TCustomTabControl keeps the tab captions in a string list
 * and lays them out lazily: any change clears laidOut_, and the next Layout call rebuilds
 * tabRects_ and bodyTop_, which hit-testing and painting read. TCustomPageControl keeps its pages
 * in page order in pages_ and mirrors each page whose tab shows into those tab strings, with the
 * page stored as the string's object. The page control keeps the active page following the
 * selected tab, and SwapPages moves the focus between pages. Status bars paint a collection of
 * panels or one simple panel, and progress bars paint blocks in proportion to Position.
 */
#include "platform/classes/controls/ComCtrls.h"

#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/rtl/Format.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/HitTest.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>

namespace {

// Tabs: the row starts this far in from the left and top; the selected tab
// stands out by as much on each side and reaches the top.
constexpr int32_t TabInset = 2;
// Between a tab's text and its sides.
constexpr int32_t TabPadding = 6;
// Between the body's frame and the display area.
constexpr int32_t BodyMargin = 4;
// Status bars: panels start this far down and stand this far apart.
constexpr int32_t PanelTop = 2;
constexpr int32_t PanelGap = 2;
// The corner square that is both drawn as the grip and answered as the bottom-right sizing area in
// WM_NCHITTEST.
constexpr int32_t SizeGripSize = 12;
// Progress bars: blocks stand this far apart.
constexpr int32_t BlockGap = 2;

// Fills the half-open rectangle with a system colour brush, so a one-pixel-wide rectangle gives a
// line: Line(DC, 5, 0, 6, 10, C) colours the column x=5 from y=0 to y=9.
void Line(HDC DC, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t SysColor)
{
    const RECT R{Left, Top, Right, Bottom};
    FillRect(DC, &R, GetSysColorBrush(SysColor));
}

// The comma expression turns the registration call into a bool initializer, so it runs during
// static initialization of this file.
const bool Registered = (RegisterClasses({&TTabControl::StaticClass(), &TPageControl::StaticClass(),
                                          &TTabSheet::StaticClass(), &TStatusBar::StaticClass(),
                                          &TProgressBar::StaticClass()}),
                         true);

} // namespace

// ---- TCustomTabControl ------------------------------------------------------

const TMetaClass& TCustomTabControl::StaticClass()
{
    // Built once on the first call and then returned from the function-local static.
    static const TMetaClass Class =
        TClassBuilder<TCustomTabControl>("TCustomTabControl", &TCustomControl::StaticClass())
            .Boolean("MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine)
            .Default(false)
            .Integer("TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight)
            .Default(0)
            .Integer("TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth)
            .Default(0)
            .Boolean("TabStop", &TCustomTabControl::TabStop, &TCustomTabControl::SetTabStop)
            .Default(true)
            .Event("OnChange", &TCustomTabControl::OnChange)
            .Event("OnChanging", &TCustomTabControl::OnChanging)
            .Build();
    return Class;
}

TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TCustomControl(AOwner), tabs_(std::make_unique<TStringList>())
{
    SetTabStop(true);
    SetColor(clBtnFace);
    // Default size 289 by 193 pixels.
    StoreBounds(0, 0, 289, 193);
    // After any change to the caption list, an index past the end is pulled back to the last tab,
    // or to -1 when the list is empty. It is set directly, not through SetTabIndex, so no events
    // fire.
    tabs_->OnChange = [this](TObject*) {
        if (tabIndex_ >= tabs_->Count())
            tabIndex_ = tabs_->Count() - 1;
        TabsChanged();
    };
}

TCustomTabControl::~TCustomTabControl()
{
    // The handler captures this, and the member tabs_ is destroyed only after this body runs.
    tabs_->OnChange = nullptr;
}

void TCustomTabControl::SetTabIndex(int32_t Value)
{
    // -1 means no tab is selected. Out-of-range values are ignored silently, and an unchanged
    // value does not repaint. Events come only from SelectTabByUser.
    if (Value < -1 || Value >= tabs_->Count() || Value == tabIndex_)
        return;
    tabIndex_ = Value;
    TabsChanged();
}

void TCustomTabControl::SetMultiLine(bool Value)
{
    multiLine_ = Value;
    TabsChanged();
}

void TCustomTabControl::SetTabHeight(int16_t Value)
{
    // Negative values become 0, and 0 means the size is measured from the text.
    tabHeight_ = std::max<int16_t>(Value, 0);
    TabsChanged();
}

void TCustomTabControl::SetTabWidth(int16_t Value)
{
    tabWidth_ = std::max<int16_t>(Value, 0);
    TabsChanged();
}

void TCustomTabControl::TabsChanged()
{
    // Only marks the cached layout stale; the next Layout, TabRect, DisplayRect or Paint call
    // rebuilds it.
    laidOut_ = false;
    Invalidate();
}

void TCustomTabControl::Layout()
{
    if (laidOut_)
        return;
    laidOut_ = true;
    // Without a fixed TabHeight, a row is the height of "Ag" in the tab font plus 6 pixels.
    const int32_t Height = tabHeight_ ? tabHeight_ : detail::MeasureText(TabTextFont(), "Ag").cy + 6;
    const int32_t Right = ClientWidth() - TabInset;
    std::vector<std::vector<int32_t>> Rows(1);
    std::vector<int32_t> Lefts(static_cast<std::size_t>(tabs_->Count()));
    tabRects_.assign(Lefts.size(), RECT{});
    int32_t X = TabInset;
    for (int32_t I = 0; I < tabs_->Count(); ++I) {
        const int32_t Width = tabWidth_ ? tabWidth_
                                        : detail::MeasureText(TabTextFont(), tabs_->Strings(I)).cx + 2 * TabPadding;
        // A tab that would pass Right starts a new row only in multi-line mode, and never on an
        // empty row, so a tab wider than the control still gets a row. With Right 198 and tabs 80
        // wide: tab 0 spans 2..82, tab 1 spans 82..162, and tab 2 would end at 242, so it starts
        // row 1 at 2..82. In single-line mode every tab stays in row 0, even past the right edge.
        if (multiLine_ && !Rows.back().empty() && X + Width > Right) {
            Rows.emplace_back();
            X = TabInset;
        }
        Rows.back().push_back(I);
        tabRects_[std::size_t(I)] = RECT{X, 0, X + Width, Height};
        X += Width;
    }
    // The selected tab's row comes next to the body; the others keep their
    // order around it.
    const auto Count = int32_t(Rows.size());
    // When no row holds tabIndex_ (for example -1), the last row is treated as selected.
    int32_t SelectedRow = Count - 1;
    for (int32_t R = 0; R < Count; ++R)
        if (std::find(Rows[std::size_t(R)].begin(), Rows[std::size_t(R)].end(), tabIndex_) != Rows[std::size_t(R)].end())
            SelectedRow = R;
    for (int32_t R = 0; R < Count; ++R) {
        // Gives the selected row place Count-1, next to the body, and the rows after it places 0,
        // 1 and so on, wrapping around. For Count 3 and SelectedRow 0: row 0 gets 5%3=2, row 1
        // gets 6%3=0, row 2 gets 7%3=1. Adding 2*Count keeps the dividend non-negative, because %
        // of a negative number is negative in C++.
        const int32_t Place = (R - SelectedRow - 1 + 2 * Count) % Count;
        for (int32_t I : Rows[std::size_t(R)])
            OffsetRect(&tabRects_[std::size_t(I)], 0, TabInset + Place * Height);
    }
    // With no tabs Count is still 1, so DisplayRect and Paint use 0 instead of bodyTop_ in that
    // case.
    bodyTop_ = TabInset + Count * Height;
}

// Returns the laid-out rectangle, or an empty one for an index out of range.
RECT TCustomTabControl::TabRect(int32_t Index)
{
    Layout();
    if (Index < 0 || Index >= int32_t(tabRects_.size()))
        return RECT{};
    RECT R = tabRects_[std::size_t(Index)];
    // The selected tab grows by TabInset on the left, right and top, and by 1 pixel down, so it
    // covers the body's top edge.
    if (Index == tabIndex_)
        SetRect(&R, R.left - TabInset, R.top - TabInset, R.right + TabInset, R.bottom + 1);
    return R;
}

RECT TCustomTabControl::DisplayRect()
{
    Layout();
    RECT R{0, tabs_->Count() ? bodyTop_ : 0, ClientWidth(), ClientHeight()};
    InflateRect(&R, -BodyMargin, -BodyMargin);
    return R;
}

// The selected tab is checked first because its enlarged rectangle overlaps its neighbours.
// TabRect also refreshes tabRects_ before the loop reads it. With no selection, TabRect gives an
// empty rectangle that holds no point.
int32_t TCustomTabControl::IndexOfTabAt(int32_t X, int32_t Y)
{
    const POINT P{X, Y};
    const RECT Selected = TabRect(tabIndex_);
    if (PtInRect(&Selected, P))
        return tabIndex_;
    for (int32_t I = 0; I < tabs_->Count(); ++I)
        if (PtInRect(&tabRects_[std::size_t(I)], P))
            return I;
    return -1;
}

// A handler may set Allow to false to veto the change; with no handler the change is allowed. The
// target index is not passed to the event.
bool TCustomTabControl::CanChange(int32_t)
{
    bool Allow = true;
    if (OnChanging)
        OnChanging(this, Allow);
    return Allow;
}

void TCustomTabControl::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomTabControl::SelectTabByUser(int32_t Index)
{
    // Out-of-range, unchanged and vetoed selections do nothing. The index is set before Change, so
    // OnChange sees the new selection.
    if (Index < 0 || Index >= tabs_->Count() || Index == tabIndex_ || !CanChange(Index))
        return;
    SetTabIndex(Index);
    Change();
}

// Returns false only when the focus could not leave the shown page; the caller then keeps the old
// page.
bool TCustomTabControl::SwapPages(TWinControl* Shown, TWinControl* Page)
{
    // While the control is being destroyed, no form is looked up and the focus is left alone.
    TCustomForm* Form = ComponentState().Contains(csDestroying) ? nullptr : GetParentForm(this);
    TWinControl* Active = Form ? Form->ActiveControl() : nullptr;
    // When the focused control lies inside the shown page, the focus is first pulled up to the
    // page itself.
    if (Active && Shown && Active != Shown && Shown->HandleAllocated() && Active->HandleAllocated() &&
        IsChild(Shown->Handle(), Active->Handle())) {
        // The focus leaves the page first; a control may refuse to let go.
        Form->SetActiveControl(Shown);
        if (Form->ActiveControl() != Shown)
            return false;
    }
    // The new page is placed and shown before the old one is hidden.
    if (Page) {
        Page->SetBoundsRect(DisplayRect());
        Page->BringToFront();
        Page->SetVisible(true);
    }
    // The focus is moved away from the old page before that page is hidden: to the new page when
    // it can take it, or else to the tab control.
    const bool FocusWasOnPage = Form && Shown && Form->ActiveControl() == Shown;
    if (FocusWasOnPage && Page && Page->CanFocus())
        Form->SetActiveControl(Page);
    else if (FocusWasOnPage && CanFocus())
        Form->SetActiveControl(this);
    if (Shown)
        Shown->SetVisible(false);
    // When the new page got the focus, the focus goes on to the first control found in that page.
    if (FocusWasOnPage && Page && Form->ActiveControl() == Page) {
        TWinControl* First = Page->FindNextControl(nullptr, true, true, false);
        if (First && First->CanFocus())
            First->SetFocus();
    }
    return true;
}

int32_t TCustomTabControl::PageKeyDirection(const TMessage& Message)
{
    // Only Ctrl+Tab arriving as a dialog key counts. GetKeyState is negative while a key is held
    // down.
    if (Message.Msg != CM_DIALOGKEY || Message.WParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0)
        return 0;
    const HWND Focus = GetFocus();
    // The focus must be on this control or inside it. Shift gives -1 (backward) and no Shift gives
    // 1; 0 means the message is not a page key.
    if (!HandleAllocated() || !Focus || (Focus != Handle() && !IsChild(Handle(), Focus)))
        return 0;
    return GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
}

void TCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft) {
        const int32_t Index = IndexOfTabAt(X, Y);
        // The control takes the focus only when a tab was hit and it is a tab stop. A miss (-1) is
        // then ignored by SelectTabByUser.
        if (Index >= 0 && TabStop() && CanFocus() && !Focused())
            SetFocus();
        SelectTabByUser(Index);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTabControl::KeyDown(WORD& Key, TShiftState Shift)
{
    // The inherited handler runs first, so an OnKeyDown handler can change Key before the arrows
    // are checked.
    TCustomControl::KeyDown(Key, Shift);
    // Arrows step one tab and stop at either end: an index out of range is rejected by
    // SelectTabByUser, so there is no wrap.
    if (Key == VK_LEFT || Key == VK_UP)
        SelectTabByUser(tabIndex_ - 1);
    else if (Key == VK_RIGHT || Key == VK_DOWN)
        SelectTabByUser(tabIndex_ + 1);
}

void TCustomTabControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    // Asks the dialog manager to pass the arrow keys to the control.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TCustomControl::WndProc(Message);
        // Repaints so the focus rectangle on the selected tab appears or disappears.
        Invalidate();
        return;
    case CM_FONTCHANGED:
        TCustomControl::WndProc(Message);
        // A new font changes the measured tab sizes, so the layout is rebuilt.
        TabsChanged();
        return;
    }
    TCustomControl::WndProc(Message);
}

void TCustomTabControl::PaintTab(int32_t Index)
{
    const HDC DC = Canvas()->Handle();
    const RECT R = TabRect(Index);
    const bool Selected = Index == tabIndex_;
    if (Selected) {
        // Only the selected tab is filled with the face colour, over the top edge of the body, so
        // it looks joined to the body.
        const RECT Face{R.left + 1, R.top + 1, R.right - 2, R.bottom};
        FillRect(DC, &Face, GetSysColorBrush(COLOR_BTNFACE));
    }
    // The outline has a highlight on the left and top, bevelled corners, and a dark shadow with an
    // inner shadow on the right. There is no bottom edge, so the tab opens into the body.
    Line(DC, R.left, R.top + 2, R.left + 1, R.bottom, COLOR_BTNHIGHLIGHT);
    Line(DC, R.left + 1, R.top + 1, R.left + 2, R.top + 2, COLOR_BTNHIGHLIGHT);
    Line(DC, R.left + 2, R.top, R.right - 2, R.top + 1, COLOR_BTNHIGHLIGHT);
    Line(DC, R.right - 2, R.top + 1, R.right - 1, R.top + 2, COLOR_3DDKSHADOW);
    Line(DC, R.right - 1, R.top + 2, R.right, R.bottom, COLOR_3DDKSHADOW);
    Line(DC, R.right - 2, R.top + 2, R.right - 1, R.bottom, COLOR_BTNSHADOW);
    // The text uses the tab's rectangle before enlarging, raised by 1 pixel when the tab is
    // selected.
    RECT Text = tabRects_[std::size_t(Index)];
    if (Selected)
        OffsetRect(&Text, 0, -1);
    detail::DrawControlText(*Canvas(), Text, tabs_->Strings(Index), DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled());
    if (Selected && Focused()) {
        InflateRect(&Text, -3, -2);
        DrawFocusRect(DC, &Text);
    }
}

void TCustomTabControl::Paint()
{
    Layout();
    Canvas()->SetFont(TabTextFont());
    const HDC DC = Canvas()->Handle();
    RECT Body{0, tabs_->Count() ? bodyTop_ : 0, ClientWidth(), ClientHeight()};
    // The body is drawn first, then the unselected tabs, then the selected tab, so the selected
    // tab overlaps its neighbours and the body's edge.
    DrawEdge(DC, &Body, EDGE_RAISED, BF_RECT | BF_SOFT);
    for (int32_t I = 0; I < tabs_->Count(); ++I)
        if (I != tabIndex_)
            PaintTab(I);
    if (tabIndex_ >= 0)
        PaintTab(tabIndex_);
}

// ---- TTabControl ------------------------------------------------------------

const TMetaClass& TTabControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TTabControl>("TTabControl", &TCustomTabControl::StaticClass())
                                        .Object("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs)
                                        .Integer("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex)
                                        .Default(-1)
                                        .Build();
    return Class;
}

// ---- Pages ------------------------------------------------------------------

namespace {

// The index of the next (or previous) of Count pages after From, cyclically,
// that Qualifies; a From outside the pages starts at the last page going
// forward and the first going backward. -1 when none qualifies.
int32_t NextPageIndex(int32_t Count, int32_t From, bool GoForward, const std::function<bool(int32_t)>& Qualifies)
{
    // With Count 4 and From -1, going forward starts at 3 and first tries 0; going backward starts
    // at 0 and first tries 3. Adding Count-1 instead of subtracting 1 keeps the index
    // non-negative. After Count steps, From itself is tried last. With Count 0 the loop never
    // runs, so there is no modulo by zero.
    int32_t Index = From >= 0 && From < Count ? From : (GoForward ? Count - 1 : 0);
    for (int32_t Step = 0; Step < Count; ++Step) {
        Index = (Index + (GoForward ? 1 : Count - 1)) % Count;
        if (Qualifies(Index))
            return Index;
    }
    return -1;
}

} // namespace

namespace detail {

void CheckPageIndex(int32_t Value, int32_t Last)
{
    // Throws EListError that names the value and the allowed range 0..Last.
    if (Value < 0 || Value > Last)
        throw EListError(Format("%d is an invalid PageIndex value.  PageIndex must be between 0 and %d", {Value, Last}));
}

} // namespace detail

TCustomPageControl::TCustomPageControl(TComponent* AOwner) : TCustomTabControl(AOwner)
{
}

TCustomPageControl::~TCustomPageControl()
{
    // Clears each page's link back to this control, so no page points at the destroyed control.
    for (const TPage& Page : pages_)
        Page.Link->Control = nullptr;
}

const TCustomPageControl::TPage* TCustomPageControl::Find(const TWinControl* Page) const
{
    const auto It = std::find_if(pages_.begin(), pages_.end(), [Page](const TPage& Each) { return Each.Page == Page; });
    return It != pages_.end() ? &*It : nullptr;
}

int32_t TCustomPageControl::PageIndexOf(const TWinControl* Page) const
{
    const TPage* Found = Find(Page);
    // Index in page order, from the pointer difference; -1 when the page is not held.
    return Found ? int32_t(Found - pages_.data()) : -1;
}

int32_t TCustomPageControl::TabIndexOf(const TWinControl* Page) const
{
    const TPage* Found = Find(Page);
    if (!Found || !Found->Link->TabShowing)
        return -1;
    // Counts the tab-showing pages before this one. With pages A (shown), B (hidden) and C
    // (shown), C's tab index is 1.
    return int32_t(std::count_if(pages_.data(), Found, [](const TPage& Each) { return Each.Link->TabShowing; }));
}

void TCustomPageControl::InsertPage(TWinControl* Page, detail::TPageLink& Link)
{
    // New pages go at the end. The link's Control points back here, and FreeNotification lets
    // Notification hear when the page is freed.
    pages_.push_back({Page, &Link});
    Link.Control = this;
    Page->FreeNotification(this);
    Page->SetBoundsRect(DisplayRect());
    if (Link.TabVisible)
        SetTabShown(Page, true);
    else
        FollowSelectedTab();
}

void TCustomPageControl::RemovePage(TWinControl* Page)
{
    const TPage* Found = Find(Page);
    if (!Found)
        return;
    // An active page being removed is hidden and dropped as active.
    if (Page == activePage_) {
        activePage_ = nullptr;
        Page->SetVisible(false);
    }
    // The link is taken and the tab removed before erasing, because Found points into pages_ and
    // TabIndexOf needs the page still listed.
    detail::TPageLink& Link = *Found->Link;
    SetTabShown(Page, false);
    std::erase_if(pages_, [Page](const TPage& Each) { return Each.Page == Page; });
    Link.Control = nullptr;
}

void TCustomPageControl::MovePage(TWinControl* Page, int32_t Index)
{
    const TPage* Found = Find(Page);
    if (!Found)
        return;
    // Copied before the erase, which invalidates Found.
    const TPage Moved = *Found;
    const int32_t OldTab = TabIndexOf(Page);
    std::erase_if(pages_, [Page](const TPage& Each) { return Each.Page == Page; });
    pages_.insert(pages_.begin() + Index, Moved);
    // The old tab index is taken before the move and the new one after, so the tab string moves to
    // keep tab order matching page order.
    if (OldTab >= 0)
        TabStrings()->Move(OldTab, TabIndexOf(Page));
    FollowSelectedTab();
}

void TCustomPageControl::SetTabShown(TWinControl* Page, bool Shown)
{
    const TPage* Found = Find(Page);
    if (!Found || Found->Link->TabShowing == Shown)
        return;
    // When showing, the flag is set first so TabIndexOf gives the page's new slot. When hiding,
    // the index is read before the flag is cleared. The page is stored as the string's object,
    // which SelectedPage reads back.
    if (Shown) {
        Found->Link->TabShowing = true;
        TabStrings()->InsertObject(TabIndexOf(Page), Page->Caption(), Page);
    } else {
        TabStrings()->Delete(TabIndexOf(Page));
        Found->Link->TabShowing = false;
    }
    FollowSelectedTab();
}

void TCustomPageControl::PageCaptionChanged(TWinControl* Page)
{
    if (const int32_t Tab = TabIndexOf(Page); Tab >= 0)
        TabStrings()->SetStrings(Tab, Page->Caption());
}

void TCustomPageControl::FollowSelectedTab()
{
    // When ActivatesSelectedTab is false, an active page whose tab is hidden is deactivated, and
    // the selection follows the active page.
    if (!ActivatesSelectedTab()) {
        if (activePage_ && TabIndexOf(activePage_) < 0)
            ChangeActivePage(nullptr);
        SetTabIndex(activePage_ ? TabIndexOf(activePage_) : -1);
        return;
    }
    const int32_t Count = TabStrings()->Count();
    // The active page's tab wins if it shows. Otherwise the old index is clamped to the last tab,
    // falling back to tab 0: with TabIndex 2 and 2 tabs left, tab 1 is selected and its page
    // activated.
    int32_t Selected = std::min(TabIndex(), Count - 1);
    if (activePage_ && TabIndexOf(activePage_) >= 0)
        Selected = TabIndexOf(activePage_);
    else if (Selected < 0 && Count > 0)
        Selected = 0;
    SetTabIndex(Selected);
    ChangeActivePage(SelectedPage());
}

TWinControl* TCustomPageControl::SelectedPage() const
{
    const int32_t Index = TabIndex();
    // The tab string's object is the page that InsertObject stored.
    return Index >= 0 && Index < TabStrings()->Count() ? static_cast<TWinControl*>(TabStrings()->Objects(Index))
                                                       : nullptr;
}

void TCustomPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomTabControl::Notification(AComponent, Operation);
    // Drops the pointer to an active page that is being freed.
    if (Operation == opRemove && AComponent == activePage_)
        activePage_ = nullptr;
}

void TCustomPageControl::TabsChanged()
{
    TCustomTabControl::TabsChanged();
    // Tab changes move the display area. DisplayRect rebuilds the stale layout, and every page is
    // fitted to it.
    const RECT Display = DisplayRect();
    for (const TPage& Page : pages_)
        Page.Page->SetBoundsRect(Display);
}

void TCustomPageControl::SetActiveSheet(TWinControl* Page)
{
    // Pages this control does not hold are ignored; nullptr deactivates the current page.
    if (Page && !Find(Page))
        return;
    ChangeActivePage(Page);
    SetTabIndex(Page ? TabIndexOf(Page) : -1);
}

void TCustomPageControl::ChangeActivePage(TWinControl* Page)
{
    if (Page == activePage_)
        return;
    // When the focus cannot leave the current page, the selection goes back to that page's tab, or
    // to -1 when no page is active.
    if (!SwapPages(activePage_, Page)) {
        SetTabIndex(TabIndexOf(activePage_));
        return;
    }
    activePage_ = Page;
}

void TCustomPageControl::Change()
{
    // The page is switched before OnChange, so a handler sees the new active page.
    ChangeActivePage(SelectedPage());
    TCustomTabControl::Change();
}

TWinControl* TCustomPageControl::FindNextSheet(TWinControl* Current, bool GoForward, bool CheckTabVisible) const
{
    const int32_t Index = NextPageIndex(PageCount(), PageIndexOf(Current), GoForward, [&](int32_t I) {
        // With CheckTabVisible false, pages whose tab is hidden count too.
        return !CheckTabVisible || pages_[std::size_t(I)].Link->TabShowing;
    });
    return Index >= 0 ? pages_[std::size_t(Index)].Page : nullptr;
}

void TCustomPageControl::SelectNextPage(bool GoForward)
{
    TWinControl* Page = FindNextSheet(activePage_, GoForward, true);
    // Wraps around like NextPageIndex and, as a click does, lets OnChanging veto the move.
    if (Page && Page != activePage_ && CanChange(TabIndexOf(Page))) {
        SetTabIndex(TabIndexOf(Page));
        Change();
    }
}

void TCustomPageControl::GetChildren(const TGetChildProc& Proc, TComponent*)
{
    // Lists the pages in page order.
    for (const TPage& Page : pages_)
        Proc(Page.Page);
}

void TCustomPageControl::WndProc(TMessage& Message)
{
    if (const int32_t Direction = PageKeyDirection(Message)) {
        SelectNextPage(Direction > 0);
        // A nonzero Result reports the key as used, so the dialog does not move the focus.
        Message.Result = 1;
        return;
    }
    TCustomTabControl::WndProc(Message);
}

void TCustomPageControl::ShowControl(TControl* AControl)
{
    // Showing one of the pages also makes it the active sheet.
    if (auto* Page = dynamic_cast<TWinControl*>(AControl); Page && Find(Page))
        SetActiveSheet(Page);
    TCustomTabControl::ShowControl(AControl);
}

// ---- TTabSheet and TPageControl ---------------------------------------------

const TMetaClass& TTabSheet::StaticClass()
{
    static const TMetaClass Class = PageSheetProperties<TTabSheet>("TTabSheet", &TWinControl::StaticClass()).Build();
    return Class;
}

TPageControl* TTabSheet::PageControl() const
{
    // Null when the control holding the sheet is not a TPageControl, or when there is none.
    return dynamic_cast<TPageControl*>(Control());
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    // Joining a page control happens through the parent.
    SetParent(Value);
}

const TMetaClass& TPageControl::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TPageControl>("TPageControl", &TCustomTabControl::StaticClass())
                                        .Component("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
                                        .Build();
    return Class;
}

// ---- Status bars ------------------------------------------------------------

namespace {

const TEnumType& StatusPanelBevelType()
{
    static const TEnumType Type("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"});
    return Type;
}

} // namespace

const TMetaClass& TStatusPanel::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TStatusPanel>("TStatusPanel", &TCollectionItem::StaticClass())
            .Enum("Alignment", AlignmentType(), &TStatusPanel::Alignment, &TStatusPanel::SetAlignment)
            .Default(taLeftJustify)
            .Enum("Bevel", StatusPanelBevelType(), &TStatusPanel::Bevel, &TStatusPanel::SetBevel)
            .Default(pbLowered)
            .String("Text", &TStatusPanel::Text, &TStatusPanel::SetText)
            .Integer("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth)
            .Build();
    return Class;
}

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection)
{
}

void TStatusPanel::SetText(const std::string& Value)
{
    text_ = Value;
    Changed(false);
}

void TStatusPanel::SetWidth(int32_t Value)
{
    // Widths below zero become 0.
    width_ = std::max(Value, 0);
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment Value)
{
    alignment_ = Value;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value)
{
    bevel_ = Value;
    Changed(false);
}

void TStatusPanel::Assign(TPersistent* Source)
{
    // Other source types go to the inherited Assign.
    auto* Panel = dynamic_cast<TStatusPanel*>(Source);
    if (!Panel) {
        TCollectionItem::Assign(Source);
        return;
    }
    text_ = Panel->text_;
    width_ = Panel->width_;
    alignment_ = Panel->alignment_;
    bevel_ = Panel->bevel_;
    // One notification after all four fields are copied.
    Changed(true);
}

TStatusPanels::TStatusPanels(TStatusBar* StatusBar)
    : TCollection(TStatusPanel::StaticClass(), StatusBar), statusBar_(StatusBar)
{
}

void TStatusPanels::Update(TCollectionItem*)
{
    // Repaints the whole bar whatever item changed.
    statusBar_->Invalidate();
}

const TMetaClass& TStatusBar::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TStatusBar>("TStatusBar", &TCustomControl::StaticClass())
                                        .Enum("Align", AlignType(), &TStatusBar::Align, &TStatusBar::SetAlign)
                                        .Default(alBottom)
                                        .Integer("Color", &TStatusBar::Color, &TStatusBar::SetColor)
                                        .Default(clBtnFace)
                                        .Object("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels)
                                        .Boolean("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel)
                                        .Default(false)
                                        .String("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText)
                                        .Boolean("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip)
                                        .Default(true)
                                        .Build();
    return Class;
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), panels_(std::make_unique<TStatusPanels>(this))
{
    SetColor(clBtnFace);
    // The default height is 19; the width comes from the bottom alignment.
    StoreBounds(0, 0, 0, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar()
{
    panels_.reset();
}

void TStatusBar::SetSimplePanel(bool Value)
{
    simplePanel_ = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value)
{
    simpleText_ = Value;
    // The text shows only in simple mode, so it repaints only then.
    if (simplePanel_)
        Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value)
{
    sizeGrip_ = Value;
    Invalidate();
}

bool TStatusBar::ShowsSizeGrip() const
{
    const TCustomForm* Form = dynamic_cast<const TCustomForm*>(Parent());
    // The grip shows only when the direct parent is a form with a sizeable border that is not
    // maximized.
    return sizeGrip_ && Form && (Form->BorderStyle() == bsSizeable || Form->BorderStyle() == bsSizeToolWin) &&
        Form->WindowState() != wsMaximized;
}

void TStatusBar::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_NCHITTEST && ShowsSizeGrip() && HandleAllocated()) {
        // The LParam coordinates are signed 16-bit screen positions and are converted to client
        // coordinates.
        POINT At{int16_t(LOWORD(DWORD(Message.LParam))), int16_t(HIWORD(DWORD(Message.LParam)))};
        ::ScreenToClient(Handle(), &At);
        // The bottom-right SizeGripSize square answers as the bottom-right sizing border.
        if (At.x >= ClientWidth() - SizeGripSize && At.y >= ClientHeight() - SizeGripSize) {
            Message.Result = HTBOTTOMRIGHT;
            return;
        }
    }
    TCustomControl::WndProc(Message);
}

int32_t TStatusBar::PanelsRight() const
{
    // The last panel stops short of the grip.
    return ClientWidth() - (ShowsSizeGrip() ? SizeGripSize : 0);
}

RECT TStatusBar::PanelRect(int32_t Index)
{
    const int32_t Count = simplePanel_ ? 1 : panels_->Count();
    // In simple mode only -1 is valid; otherwise only 0..Count-1. Any other index gives an empty
    // rectangle.
    if (simplePanel_ ? Index != -1 : Index < 0 || Index >= Count)
        return RECT{};
    int32_t Left = 0;
    int32_t Right = 0;
    // Each Left is the previous Right plus PanelGap, while Right adds only the widths. With widths
    // 100 and 50, panel 1 spans 102..150.
    for (int32_t I = 0; I <= Index; ++I) {
        Left = I == 0 ? 0 : Right + PanelGap;
        Right += panels_->Items(I)->Width();
    }
    // The last panel, or the simple panel, stretches to PanelsRight. The max keeps the width
    // non-negative on a narrow bar.
    if (simplePanel_ || Index == Count - 1)
        Right = PanelsRight();
    return RECT{Left, PanelTop, std::max(Left, Right), ClientHeight()};
}

void TStatusBar::PaintPanel(const RECT& R, const std::string& Text, TAlignment Alignment, TStatusPanelBevel Bevel)
{
    // Indexed by the TAlignment value.
    static constexpr UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    RECT Inside = R;
    if (Bevel != pbNone)
        DrawEdge(Canvas()->Handle(), &Inside, Bevel == pbLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    // The text sits 2 pixels in from the sides and 1 pixel from the top and bottom. DT_NOPREFIX
    // shows & as written.
    InflateRect(&Inside, -2, -1);
    detail::DrawControlText(*Canvas(), Inside, Text, Alignments[Alignment] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                            true);
}

void TStatusBar::PaintSizeGrip()
{
    // Three pairs of diagonal ridges, shadow under highlight, in the corner.
    const HDC DC = Canvas()->Handle();
    const int32_t Right = ClientWidth();
    const int32_t Bottom = ClientHeight();
    // Ridge 0 starts at Start 1 and runs 11 steps, from (Right-1, Bottom-11) down-left to
    // (Right-11, Bottom-1). Ridges 1 and 2 start at 5 and 9 and run 7 and 3 steps. Each step puts
    // 2 shadow pixels left of X and 1 highlight pixel left of those.
    for (int32_t Ridge = 0; Ridge < 3; ++Ridge) {
        const int32_t Start = 4 * Ridge + 1;
        for (int32_t Step = 0; Step < SizeGripSize - Start; ++Step) {
            const int32_t X = Right - 1 - Step;
            const int32_t Y = Bottom - SizeGripSize + Start + Step;
            Line(DC, X - 2, Y, X, Y + 1, COLOR_BTNSHADOW);
            Line(DC, X - 3, Y, X - 2, Y + 1, COLOR_BTNHIGHLIGHT);
        }
    }
}

void TStatusBar::Paint()
{
    // Simple mode paints only the simple text and ignores the panels.
    if (simplePanel_) {
        PaintPanel(PanelRect(-1), simpleText_, taLeftJustify, pbLowered);
    } else {
        for (int32_t I = 0; I < panels_->Count(); ++I) {
            const TStatusPanel* Panel = panels_->Items(I);
            PaintPanel(PanelRect(I), Panel->Text(), Panel->Alignment(), Panel->Bevel());
        }
    }
    // The grip is drawn last, over the last panel.
    if (ShowsSizeGrip())
        PaintSizeGrip();
}

// ---- TProgressBar -----------------------------------------------------------

const TMetaClass& TProgressBar::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TProgressBar>("TProgressBar", &TCustomControl::StaticClass())
                                        .Integer("Min", &TProgressBar::Min, &TProgressBar::SetMin)
                                        .Default(0)
                                        .Integer("Max", &TProgressBar::Max, &TProgressBar::SetMax)
                                        .Default(100)
                                        .Integer("Position", &TProgressBar::Position, &TProgressBar::SetPosition)
                                        .Default(0)
                                        .Integer("Step", &TProgressBar::Step, &TProgressBar::SetStep)
                                        .Default(10)
                                        .Build();
    return Class;
}

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    StoreBounds(0, 0, 150, 16);
}

void TProgressBar::SetParams(int32_t AMin, int32_t AMax)
{
    // A form file may give Min before Max: the range is checked once loaded.
    if (AMin > AMax && !ComponentState().Contains(csLoading))
        throw EInvalidOperation("Min must not be above Max");
    min_ = AMin;
    max_ = AMax;
    // While loading, the position is kept as given, since the range may be incomplete.
    if (!ComponentState().Contains(csLoading))
        position_ = std::clamp(position_, min_, max_);
    Invalidate();
}

void TProgressBar::Loaded()
{
    TCustomControl::Loaded();
    // A reversed pair from a form file is swapped instead of rejected, and the position is then
    // clamped once.
    if (min_ > max_)
        std::swap(min_, max_);
    position_ = std::clamp(position_, min_, max_);
}

void TProgressBar::SetPosition(int32_t Value)
{
    // Values given while loading are kept and clamped later by Loaded.
    Value = ComponentState().Contains(csLoading) ? Value : std::clamp(Value, min_, max_);
    if (Value == position_)
        return;
    position_ = Value;
    Invalidate();
}

void TProgressBar::StepIt()
{
    const int64_t Range = int64_t(max_) - min_;
    int64_t Next = int64_t(position_) + step_;
    // Passing Max wraps around: with range 0..100, position 95 and step 10, Next is 105 and wraps
    // to 5. With a zero range, or going below Min, the value is only clamped. 64-bit sums keep
    // large values from overflowing.
    if (Range > 0 && Next > max_)
        Next = min_ + (Next - min_) % Range;
    SetPosition(int32_t(std::clamp<int64_t>(Next, min_, max_)));
}

void TProgressBar::Paint()
{
    const HDC DC = Canvas()->Handle();
    RECT R = ClientRect();
    // BF_ADJUST shrinks R inside the edge, and the next line takes 1 more pixel.
    DrawEdge(DC, &R, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    InflateRect(&R, -1, -1);
    const int64_t Range = int64_t(max_) - min_;
    if (Range <= 0 || R.right <= R.left)
        return;
    // With an inner width of 100 and range 0..100, position 45 fills 45 pixels.
    const int32_t Filled = int32_t((int64_t(position_) - min_) * (R.right - R.left) / Range);
    // Blocks are two thirds of the inner height and at least 1 pixel: height 12 gives blocks 8
    // wide, starting every 10 pixels. The last block may reach past Filled but stops at R.right.
    const int32_t Block = std::max<int32_t>((R.bottom - R.top) * 2 / 3, 1);
    for (int32_t X = R.left; X < R.left + Filled; X += Block + BlockGap) {
        const RECT Piece{X, R.top, std::min(X + Block, R.right), R.bottom};
        FillRect(DC, &Piece, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
}
