// Menus: items with captions ("&" marks the hot key, "-" makes a separator),
// shortcuts, checks and radio groups, sub-menus; the main menu, whose bar a
// form shows in its non-client area, and popup menus shown at a point or on a
// control's right click. Menus open in popup windows of their own and answer
// the mouse and the keys (Alt or F10, arrows, Enter, Escape, hot keys) while
// the program's messages run on: opening a menu does not wait for it to close.
#pragma once

#include "platform/classes/controls/ControlMessages.h"
#include "platform/classes/controls/MenuShortCuts.h"
#include "platform/classes/controls/MenuTracking.h"
#include "platform/classes/core/Component.h"
#include "platform/win/user/Window.h"

#include <string>
#include <vector>

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };

class TMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    // Frees its sub-items and leaves its parent.
    ~TMenuItem() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    // Checking a radio item unchecks the other radio items of its group
    // (GroupIndex) among its siblings.
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    // Shown in bold.
    bool Default() const { return default_; }
    void SetDefault(bool Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    uint8_t GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(uint8_t Value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool Value);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // Starts a new column of its drop-down (mbBarBreak: with a line before it).
    TMenuBreak Break() const { return break_; }
    void SetBreak(TMenuBreak Value);
    int32_t HelpContext() const { return helpContext_; }
    void SetHelpContext(int32_t Value) { helpContext_ = Value; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    TMenuItem* Items(int32_t Index) const { return items_.at(static_cast<std::size_t>(Index)); }
    TMenuItem* Parent() const { return parent_; }
    // The place among its parent's items; -1 without a parent.
    int32_t MenuIndex() const;
    void SetMenuIndex(int32_t Value);
    // -1 when Item is not one of its items.
    int32_t IndexOf(const TMenuItem* Item) const;
    // EMenuError "Menu inserted twice" for an item that has a parent already.
    void Add(TMenuItem* Item) { Insert(Count(), Item); }
    void Insert(int32_t Index, TMenuItem* Item);
    // Takes the item out without freeing it.
    void Delete(int32_t Index);
    void Remove(TMenuItem* Item);
    bool IsLine() const { return caption_ == "-"; }
    // The menu of the item's tree, null while it is not in one.
    TMenu* GetParentMenu() const;

    virtual void Click();

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TNotifyEvent OnClick;

private:
    friend class TMenu;
    // Tells the menu that its look changed.
    void Changed();
    void UncheckGroupSiblings();

    std::string caption_;
    std::string hint_;
    bool checked_ = false;
    bool default_ = false;
    bool enabled_ = true;
    bool radioItem_ = false;
    bool visible_ = true;
    uint8_t groupIndex_ = 0;
    TShortCut shortCut_ = scNone;
    TMenuBreak break_ = mbNone;
    int32_t helpContext_ = 0;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr; // set on a menu's root item
    std::vector<TMenuItem*> items_;
};

class EMenuError : public Exception {
public:
    using Exception::Exception;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The root item; the menu's items are its items.
    TMenuItem* Items() const { return items_; }
    // A number standing for the menu with the window layer (SetMenu).
    HMENU Handle() const { return handle_; }
    // The enabled item with this shortcut whose parents are enabled, else
    // null.
    TMenuItem* FindItem(TShortCut ShortCut) const;
    // Clicks the item FindItem gives for the key; true when there was one.
    bool IsShortCut(WORD Key, TShiftState Shift);

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    friend class TMenuItem;
    // An item's look or the items changed.
    virtual void MenuChanged() {}

private:
    TMenuItem* items_;
    HMENU handle_;
};

// The menu of a form's menu bar (the form's Menu).
class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // The form window that shows the bar; the form sets it.
    HWND WindowHandle() const { return window_; }
    void SetWindowHandle(HWND Value) { window_ = Value; }
    // The bar items' rectangles in the window's coordinates (empty ones for
    // hidden items).
    std::vector<RECT> BarItemRects() const;
    // The form hands it its window's messages: the bar is painted on
    // WM_NCPAINT, opened by a press on it (WM_NCLBUTTONDOWN) and by Alt, F10
    // or Alt and a hot key (WM_SYSCOMMAND SC_KEYMENU). True when handled.
    bool WindowMessage(TMessage& Message);

protected:
    void MenuChanged() override;

private:
    void PaintBar();

    HWND window_ = 0;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    // Whether a control's right click shows it.
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool Value) { autoPopup_ = Value; }
    // The control it was last shown for.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* Value);
    // Fires OnPopup and opens at the screen point (moved to stay on the
    // screen); any menu open before closes.
    virtual void Popup(int32_t X, int32_t Y);

    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool autoPopup_ = true;
    TComponent* popupComponent_ = nullptr;
};
