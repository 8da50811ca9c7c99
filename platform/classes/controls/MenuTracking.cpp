/*
 * Runs the one open menu without a modal loop. A TMenuTracker held in Current owns a hidden
 * capture window and one tool window per open drop-down, all of one registered class whose
 * procedure forwards paints and mouse messages to it; keys arrive through MenuKeyDown. The entry
 * points end any earlier tracker before making a new one. EndTracking and Choose delete the
 * tracker, so a member calling them must not touch its own state afterwards, which is why each
 * such call is a method's last step.
 */
#include "platform/classes/controls/MenuTracking.h"

#include "platform/classes/controls/MenuLook.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/kernel/ShowCommands.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/MenuBar.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowClass.h"
#include "platform/win/user/WindowFocus.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "platform/win/user/WindowStyles.h"

#include <algorithm>

namespace detail {

namespace {

// The next item from Index that keys can select (visible, no separator),
// cyclically; -1 when there is none.
int32_t NextSelectable(const TMenuItem& Parent, int32_t Index, int32_t Step)
{
    const int32_t Count = Parent.Count();
    for (int32_t Tried = 0; Tried < Count; ++Tried) {
        // Double modulo keeps the result in 0 to Count - 1 for negative steps: from -1 with step 1
        // it starts at 0, from 0 with step -1 it wraps to Count - 1. With no items the loop never
        // runs, avoiding a modulo by zero.
        Index = ((Index + Step) % Count + Count) % Count;
        const TMenuItem* Item = Parent.Items(Index);
        if (Item->Visible() && !Item->IsLine())
            return Index;
    }
    return -1;
}

// Used to refuse opening a drop-down that would have no items to show.
bool AnyVisible(const TMenuItem& Parent)
{
    for (int32_t I = 0; I < Parent.Count(); ++I)
        if (Parent.Items(I)->Visible())
            return true;
    return false;
}

// The visible item whose hot key Key is, -1 for none.
int32_t ItemOfHotKey(const TMenuItem& Parent, WORD Key)
{
    // With duplicate hot keys the first visible item wins.
    for (int32_t I = 0; I < Parent.Count(); ++I)
        if (Parent.Items(I)->Visible() && IsAccel(Key, Parent.Items(I)->Caption()))
            return I;
    return -1;
}

// Empty rects contain no point, so hidden items are never hit.
int32_t ItemAt(const std::vector<RECT>& Rects, POINT P)
{
    for (std::size_t I = 0; I < Rects.size(); ++I)
        if (PtInRect(&Rects[I], P))
            return int32_t(I);
    return -1;
}

// Menus open in windows of this class (the menu class's Windows name).
constexpr const char* MenuWindowClass = "#32768";

// One per open level: the index in popups_ is the depth, each sub-menu after its parent. Parent
// points into the menu tree and is not owned.
struct TOpenPopup {
    TMenuItem* Parent;
    HWND Window;
    TPopupLayout Layout;
    POINT Origin; // the window's screen place
    int32_t Selected = -1;
};

// The one menu open at a time: a form's bar selected by keys or mouse, the
// drop-downs and sub-menus open from it, or a popup menu's windows. A hidden
// window holds the mouse capture (its client coordinates are the screen's),
// so a press anywhere else closes the menu; keys come through MenuKeyDown.
class TMenuTracker {
public:
    TMenuTracker(TMainMenu* Bar, HWND Owner);
    ~TMenuTracker();
    TMenuTracker(const TMenuTracker&) = delete;
    TMenuTracker& operator=(const TMenuTracker&) = delete;

    const TMainMenu* Bar() const { return bar_; }
    int32_t BarItem() const { return barItem_; }
    bool HasPopups() const { return !popups_.empty(); }
    bool Owns(HWND Window) const;

    // Selects a bar item (-1: none); Open shows its drop-down, with its
    // first item selected when SelectFirst.
    void SelectBarItem(int32_t Index, bool Open, bool SelectFirst);
    void OpenPopup(TMenuItem& Parent, POINT At, bool SelectFirst);
    void KeyDown(WORD Key);
    void Mouse(UINT Msg, POINT Screen);
    void Paint(HWND Window);

private:
    void KeyOnBar(WORD Key);
    void ClosePopupsFrom(std::size_t Depth);
    void Select(std::size_t Depth, int32_t Index);
    void OpenSubMenu(std::size_t Depth, bool SelectFirst);
    // Enter, a hot key or a click on an item: a sub-menu opens, anything
    // else enabled is chosen.
    void Activate(std::size_t Depth, int32_t Index);
    void MoveOnBar(int32_t Step);
    RECT BarItemOnScreen(int32_t Index) const;
    bool MouseOnPopup(UINT Msg, POINT Screen);
    bool MouseOnBar(UINT Msg, POINT Screen);

    TMainMenu* bar_;
    HWND owner_;
    HWND capture_ = 0;
    int32_t barItem_ = -1;
    std::vector<TOpenPopup> popups_;
    bool closing_ = false;
};

// The open menu's tracker, owned through this pointer; null when no menu is open.
TMenuTracker* Current = nullptr;

// Ends the menu; the tracker is gone when this returns.
void EndTracking()
{
    // Current is cleared before deleting, so WM_DESTROY and WM_CAPTURECHANGED sent during teardown
    // find no tracker and do not end it again.
    TMenuTracker* Ended = Current;
    Current = nullptr;
    delete Ended;
}

// Ends the menu, then clicks the item (so that its handler finds no menu open).
void Choose(TMenuItem* Item)
{
    EndTracking();
    Item->Click();
}

LRESULT MenuWindowProcedure(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    // A click never activates a menu window, so the owner keeps activation while the menu is used.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Painting covers the whole window, so erasing is skipped.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        // Owns is false while the tracker closes, so such windows fall through to the default
        // procedure.
        if (Current && Current->Owns(Window)) {
            Current->Paint(Window);
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // The signed casts keep points left of or above the screen negative.
        if (Current)
            Current->Mouse(Msg, POINT{int16_t(LOWORD(DWORD(LParam))), int16_t(HIWORD(DWORD(LParam)))});
        return 0;
    case WM_CAPTURECHANGED:
    case WM_DESTROY:
        // Someone else took the mouse, or the owner window goes.
        if (Current && Current->Owns(Window))
            EndTracking();
        return 0;
    }
    return DefWindowProcA(Window, Msg, WParam, LParam);
}

void RegisterMenuWindowClass()
{
    // The static initialiser registers the class once, on first use.
    static const bool Registered = [] {
        WNDCLASSA Class;
        Class.lpfnWndProc = MenuWindowProcedure;
        Class.lpszClassName = MenuWindowClass;
        return RegisterClassA(&Class) != 0;
    }();
    (void)Registered;
}

HWND CreateMenuWindow(HWND Owner, POINT At, SIZE Size)
{
    RegisterMenuWindowClass();
    // Topmost and a tool window: menus stay above other windows and get no taskbar button.
    return CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, MenuWindowClass, "", WS_POPUP, At.x, At.y, Size.cx,
                           Size.cy, Owner, 0, 0, nullptr);
}

// Moves a window of Size at At back onto the screen.
POINT OnScreen(POINT At, SIZE Size)
{
    // E.g. on a 640 by 480 screen a 200 by 100 window at (500, 420) moves to (440, 380); one
    // larger than the screen is pinned at 0.
    const int32_t Width = GetSystemMetrics(SM_CXSCREEN);
    const int32_t Height = GetSystemMetrics(SM_CYSCREEN);
    return POINT{std::max(0, std::min(At.x, Width - Size.cx)), std::max(0, std::min(At.y, Height - Size.cy))};
}

TMenuTracker::TMenuTracker(TMainMenu* Bar, HWND Owner) : bar_(Bar), owner_(Owner)
{
    // At the origin with no size, it is never seen but can hold the capture.
    capture_ = CreateMenuWindow(owner_, POINT{0, 0}, SIZE{0, 0});
    SetCapture(capture_);
}

TMenuTracker::~TMenuTracker()
{
    // Makes Owns false, so messages sent while windows are destroyed do not call EndTracking from
    // inside this destructor.
    closing_ = true;
    ClosePopupsFrom(0);
    if (GetCapture() == capture_)
        ReleaseCapture();
    DestroyWindow(capture_);
    // Redraws the bar that showed a selection; Current is already null by then.
    if (bar_ && barItem_ >= 0)
        DrawMenuBar(bar_->WindowHandle());
}

bool TMenuTracker::Owns(HWND Window) const
{
    if (closing_)
        return false;
    return Window == capture_ ||
        std::any_of(popups_.begin(), popups_.end(), [Window](const TOpenPopup& P) { return P.Window == Window; });
}

void TMenuTracker::ClosePopupsFrom(std::size_t Depth)
{
    while (popups_.size() > Depth) {
        const HWND Window = popups_.back().Window;
        // Popped before destruction so the window's WM_DESTROY no longer finds it through Owns;
        // innermost windows close first.
        popups_.pop_back();
        DestroyWindow(Window);
    }
}

RECT TMenuTracker::BarItemOnScreen(int32_t Index) const
{
    // Bar rects are relative to the bar window's rectangle, not its client area.
    RECT Item = bar_->BarItemRects()[std::size_t(Index)];
    RECT Window;
    GetWindowRect(bar_->WindowHandle(), &Window);
    OffsetRect(&Item, Window.left, Window.top);
    return Item;
}

// Always closes open drop-downs first; disabled or childless items are selected but open nothing.
void TMenuTracker::SelectBarItem(int32_t Index, bool Open, bool SelectFirst)
{
    ClosePopupsFrom(0);
    barItem_ = Index;
    DrawMenuBar(bar_->WindowHandle());
    if (!Open || Index < 0)
        return;
    TMenuItem* Item = bar_->Items()->Items(Index);
    if (Item->Enabled() && Item->Count() > 0) {
        const RECT Place = BarItemOnScreen(Index);
        OpenPopup(*Item, POINT{Place.left, Place.bottom}, SelectFirst);
    }
}

void TMenuTracker::OpenPopup(TMenuItem& Parent, POINT At, bool SelectFirst)
{
    if (!AnyVisible(Parent))
        return;
    TPopupLayout Layout = LayoutPopup(Parent);
    At = OnScreen(At, Layout.Size);
    const HWND Window = CreateMenuWindow(owner_, At, Layout.Size);
    // Recorded before showing, so a paint message sent while it shows finds the window through
    // Owns.
    popups_.push_back(TOpenPopup{&Parent, Window, std::move(Layout), At});
    ShowWindow(Window, SW_SHOWNOACTIVATE);
    if (SelectFirst)
        Select(popups_.size() - 1, NextSelectable(Parent, -1, 1));
}

void TMenuTracker::Select(std::size_t Depth, int32_t Index)
{
    TOpenPopup& Popup = popups_[Depth];
    // Selecting the same item again skips the repaint.
    if (Popup.Selected == Index)
        return;
    Popup.Selected = Index;
    InvalidateRect(Popup.Window, nullptr, TRUE);
}

void TMenuTracker::OpenSubMenu(std::size_t Depth, bool SelectFirst)
{
    ClosePopupsFrom(Depth + 1);
    const TOpenPopup& Popup = popups_[Depth];
    if (Popup.Selected < 0)
        return;
    TMenuItem* Item = Popup.Parent->Items(Popup.Selected);
    if (!Item->Enabled() || Item->Count() == 0)
        return;
    const RECT& R = Popup.Layout.Items[std::size_t(Popup.Selected)];
    // Overlaps the parent's right frame and lines up with the item: a parent at (100, 50), 150
    // wide, item top 23, gives (247, 70).
    POINT At{Popup.Origin.x + Popup.Layout.Size.cx - PopupBorder, Popup.Origin.y + R.top - PopupBorder};
    // A sub-menu that would leave the screen on the right opens on the left.
    if (const SIZE Size = LayoutPopup(*Item).Size; At.x + Size.cx > GetSystemMetrics(SM_CXSCREEN))
        At.x = Popup.Origin.x - Size.cx + PopupBorder;
    OpenPopup(*Item, At, SelectFirst);
}

// The item is selected first; an item with children opens only when enabled, since OpenSubMenu
// checks, and a disabled one just stays selected.
void TMenuTracker::Activate(std::size_t Depth, int32_t Index)
{
    if (Index < 0)
        return;
    TMenuItem* Item = popups_[Depth].Parent->Items(Index);
    Select(Depth, Index);
    if (Item->Count() > 0)
        OpenSubMenu(Depth, true);
    else if (Item->Enabled() && !Item->IsLine())
        Choose(Item);
}

void TMenuTracker::MoveOnBar(int32_t Step)
{
    // Opens the next drop-down only when one was open. A popup menu has no bar, so the key does
    // nothing.
    if (bar_)
        SelectBarItem(NextSelectable(*bar_->Items(), barItem_, Step), HasPopups(), true);
}

void TMenuTracker::KeyOnBar(WORD Key)
{
    TMenuItem& Root = *bar_->Items();
    switch (Key) {
    case VK_LEFT: SelectBarItem(NextSelectable(Root, barItem_, -1), false, false); return;
    case VK_RIGHT: SelectBarItem(NextSelectable(Root, barItem_, 1), false, false); return;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10: EndTracking(); return;
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
        // A childless item opens nothing: Enter chooses it when enabled, the arrows do nothing.
        if (barItem_ >= 0 && Root.Items(barItem_)->Count() == 0) {
            if (Key == VK_RETURN && Root.Items(barItem_)->Enabled())
                Choose(Root.Items(barItem_));
            return;
        }
        SelectBarItem(barItem_, true, true);
        return;
    }
    if (const int32_t Index = ItemOfHotKey(Root, Key); Index >= 0) {
        if (Root.Items(Index)->Count() == 0 && Root.Items(Index)->Enabled())
            Choose(Root.Items(Index));
        else
            SelectBarItem(Index, true, true);
    }
}

void TMenuTracker::KeyDown(WORD Key)
{
    // With no drop-down open, a bar takes bar keys; a popup menu with nothing open just ends.
    if (popups_.empty()) {
        if (bar_)
            KeyOnBar(Key);
        else
            EndTracking();
        return;
    }
    const std::size_t Depth = popups_.size() - 1;
    TOpenPopup& Popup = popups_[Depth];
    const bool Nested = Depth > 0;
    switch (Key) {
    case VK_UP:
    // Wraps around; -1 when nothing is selectable.
    case VK_DOWN: Select(Depth, NextSelectable(*Popup.Parent, Popup.Selected, Key == VK_DOWN ? 1 : -1)); return;
    case VK_RIGHT:
        if (Popup.Selected >= 0 && Popup.Parent->Items(Popup.Selected)->Count() > 0 &&
            Popup.Parent->Items(Popup.Selected)->Enabled())
            OpenSubMenu(Depth, true);
        else
            MoveOnBar(1);
        return;
    case VK_LEFT:
        if (Nested)
            ClosePopupsFrom(Depth);
        else
            MoveOnBar(-1);
        return;
    case VK_ESCAPE:
        // Back one level; from a bar's drop-down back to the bar.
        ClosePopupsFrom(Depth);
        if (popups_.empty() && !bar_)
            EndTracking();
        else if (popups_.empty())
            DrawMenuBar(bar_->WindowHandle());
        return;
    case VK_MENU:
    case VK_F10: EndTracking(); return;
    case VK_RETURN: Activate(Depth, Popup.Selected); return;
    }
    // Other keys are taken as hot keys; no match gives -1, which Activate ignores.
    Activate(Depth, ItemOfHotKey(*Popup.Parent, Key));
}

bool TMenuTracker::MouseOnPopup(UINT Msg, POINT Screen)
{
    // Innermost first, since a sub-menu can cover its parent.
    for (std::size_t Depth = popups_.size(); Depth-- > 0;) {
        const TOpenPopup& Popup = popups_[Depth];
        const RECT Frame{Popup.Origin.x, Popup.Origin.y, Popup.Origin.x + Popup.Layout.Size.cx,
                         Popup.Origin.y + Popup.Layout.Size.cy};
        if (!PtInRect(&Frame, Screen))
            continue;
        const int32_t Index = ItemAt(Popup.Layout.Items, POINT{Screen.x - Popup.Origin.x, Screen.y - Popup.Origin.y});
        if (Msg == WM_MOUSEMOVE && Index != Popup.Selected) {
            ClosePopupsFrom(Depth + 1);
            // A separator or a point off every item clears the selection; a sub-menu under the new
            // item opens without a selection.
            Select(Depth, Index >= 0 && Popup.Parent->Items(Index)->IsLine() ? -1 : Index);
            OpenSubMenu(Depth, false);
        } else if ((Msg == WM_LBUTTONUP || Msg == WM_RBUTTONUP) && Index >= 0 &&
                   Popup.Parent->Items(Index)->Count() == 0) {
            // Only a release acts, and only on childless items; Activate chooses them only when
            // enabled.
            Activate(Depth, Index);
        }
        return true;
    }
    return false;
}

bool TMenuTracker::MouseOnBar(UINT Msg, POINT Screen)
{
    if (!bar_)
        return false;
    const std::vector<RECT> Items = bar_->BarItemRects();
    for (int32_t I = 0; I < int32_t(Items.size()); ++I) {
        const RECT OnScreen = BarItemOnScreen(I);
        if (IsRectEmpty(&Items[std::size_t(I)]) || !PtInRect(&OnScreen, Screen))
            continue;
        TMenuItem* Item = bar_->Items()->Items(I);
        // A press on the open item closes the menu; moving across the bar switches items only
        // while a drop-down is open.
        if (Msg == WM_LBUTTONDOWN && I == barItem_ && HasPopups())
            EndTracking();
        else if (Msg == WM_LBUTTONDOWN || (Msg == WM_MOUSEMOVE && I != barItem_ && HasPopups()))
            SelectBarItem(I, true, false);
        else if (Msg == WM_LBUTTONUP && I == barItem_ && Item->Count() == 0 && Item->Enabled())
            Choose(Item);
        return true;
    }
    return false;
}

void TMenuTracker::Mouse(UINT Msg, POINT Screen)
{
    if (MouseOnPopup(Msg, Screen) || MouseOnBar(Msg, Screen))
        return;
    // A press anywhere else ends the menu; moves and releases outside are ignored.
    if (Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN)
        EndTracking();
}

void TMenuTracker::Paint(HWND Window)
{
    PAINTSTRUCT PaintInfo;
    // BeginPaint and EndPaint are paired even for a window without popups, so its update region is
    // validated.
    const HDC DC = BeginPaint(Window, &PaintInfo);
    for (const TOpenPopup& Popup : popups_)
        if (Popup.Window == Window)
            PaintPopup(DC, *Popup.Parent, Popup.Layout, Popup.Selected);
    EndPaint(Window, &PaintInfo);
}

// Starts working a form's bar at Index (-1: the first item).
void TrackBar(TMainMenu& Menu, int32_t Index, bool Open, bool SelectFirst)
{
    // -1 picks the first selectable item; with none, nothing starts and an earlier menu stays
    // open.
    if (Index < 0)
        Index = NextSelectable(*Menu.Items(), -1, 1);
    if (Index < 0)
        return;
    EndTracking();
    Current = new TMenuTracker(&Menu, Menu.WindowHandle());
    Current->SelectBarItem(Index, Open, SelectFirst);
}

} // namespace

bool MenuTracking()
{
    return Current != nullptr;
}

bool MenuKeyDown(WORD Key)
{
    if (!Current)
        return false;
    // KeyDown may end the tracker, so Current is not used after it here.
    Current->KeyDown(Key);
    return true;
}

void CloseMenus()
{
    EndTracking();
}

void TrackBarAt(TMainMenu& Menu, POINT Screen)
{
    RECT Window;
    GetWindowRect(Menu.WindowHandle(), &Window);
    // Bar rects are relative to the window rectangle, so the point is shifted by its corner.
    const int32_t Index = ItemAt(Menu.BarItemRects(), POINT{Screen.x - Window.left, Screen.y - Window.top});
    if (Index >= 0)
        TrackBar(Menu, Index, true, false);
}

void TrackBarKey(TMainMenu& Menu, WORD Key)
{
    if (Key == 0) {
        TrackBar(Menu, -1, false, false);
    } else if (const int32_t Index = ItemOfHotKey(*Menu.Items(), Key); Index >= 0) {
        TrackBar(Menu, Index, true, true);
        // Enter goes through the bar's key handling, which chooses the childless item only when
        // enabled.
        if (Current && Menu.Items()->Items(Index)->Count() == 0)
            Current->KeyDown(VK_RETURN);
    }
}

void TrackPopup(TMenuItem& Items, POINT At, HWND Owner)
{
    EndTracking();
    Current = new TMenuTracker(nullptr, Owner);
    Current->OpenPopup(Items, At, false);
    // OpenPopup opens nothing when no item is visible; then the empty tracker is ended.
    if (Current && !Current->HasPopups())
        EndTracking();
}

int32_t SelectedBarItem(const TMainMenu& Menu)
{
    // Another form's bar or a popup menu gives -1.
    return Current && Current->Bar() == &Menu ? Current->BarItem() : -1;
}

} // namespace detail
