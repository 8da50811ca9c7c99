// TWinControl: a control with a window of its own. It lists its child
// controls, lays the aligned ones out, keeps the tab order of its windowed
// children, takes the keyboard focus and turns its window's messages into the
// control's virtuals and events. The window is made when first needed (its
// handle asked for) and belongs to a window class named after the control's
// class, so other programs find it by that name.
#pragma once

#include "platform/classes/controls/Control.h"
#include "platform/win/user/Window.h"

#include <vector>

struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    HWND WndParent = 0;
    HMENU Menu = 0; // a top-level window's menu bar
    std::string WinClassName;
    // The library's windows repaint whole when their size changes.
    UINT WindowClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    HICON WindowClassIcon = 0;
};

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// WM_GETDLGCODE answers: the keys a control keeps from the dialog handling.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    int32_t ControlCount() const { return static_cast<int32_t>(controls_.size()); }
    TControl* Controls(int32_t Index) const { return controls_.at(static_cast<std::size_t>(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    // Form files hold the controls inside this one that Root owns, in their
    // order, and after them (for the root) its components without a parent.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // The visible child control (without a window of its own) at a point of
    // the client area, else null.
    TControl* ControlAtPos(POINT P) const;
    // The visible, disabled windowed child at a point of the client area
    // (the mouse falls through it to this control), nullptr when none.
    TWinControl* DisabledWindowAt(POINT P) const;
    // Performs the message on each child until one answers nonzero.
    void Broadcast(TMessage& Message);
    // Puts the control above its siblings: last among the parent's controls
    // and its window on top of theirs.
    void BringToFront();

    // The window, made now if there is none yet.
    HWND Handle();
    bool HandleAllocated() const { return handle_ != 0; }
    void HandleNeeded() { Handle(); }

    void SetParent(TWinControl* AParent) override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    RECT ClientRect() const override;
    POINT ClientToScreen(POINT P) override;
    bool Showing() const override;
    void Invalidate() override;
    // Lays out the aligned children again, within AdjustClientRect; also
    // after any child is added, removed, moved or resized, so containers that
    // scroll can measure.
    virtual void Realign();
    // The part of the client area the aligned children share (a panel keeps
    // its bevels and border out of it).
    virtual void AdjustClientRect(RECT&) const {}

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool Value) { tabStop_ = Value; }
    // The place among the parent's windowed children when tabbing; -1
    // without a parent.
    int32_t TabOrder() const;
    void SetTabOrder(int32_t Value);
    // Every windowed descendant in tab order, each followed by its own.
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

    // Makes a child shown: this control asks its own parent to show it.
    virtual void ShowControl(TControl* AControl);

    // Visible and enabled, and so are all its parents.
    virtual bool CanFocus() const;
    bool Focused() const;
    // EInvalidOperation when the control cannot take the focus.
    virtual void SetFocus();

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void Loaded() override;
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    // Destroys the window (and so its children's); the control stays.
    void DestroyHandle();
    // Makes the window again when there is one (its styles changed).
    void RecreateWnd();
    void VisibleChanged() override;
    void EnabledChanged() override;
    void TextChanged() override;
    // Shows or hides the window to match Visible.
    virtual void UpdateShowing();
    // The window changed size.
    virtual void Resize() {}
    // Draws the window's own picture, after the background and before the
    // child controls without windows.
    virtual void PaintWindow(HDC) {}

    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // The form (with KeyPreview) first, then the control; true when handled.
    bool DoKeyDown(WORD& Key, TShiftState Shift);
    bool DoKeyUp(WORD& Key, TShiftState Shift);
    bool DoKeyPress(char& Key);
    virtual void DoEnter();
    virtual void DoExit();

private:
    friend class TControl;
    void AttachHandle(HWND Window);
    void DetachHandle();
    void UpdateBoundsFromWindow();
    // A child's window lies above those of the controls before it and below
    // those after it: the window of the first later child that has one, or
    // HWND_TOP.
    HWND PrecedingWindow(const TWinControl* Child) const;
    void HandleKeyMessage(TMessage& Message);
    // WM_PAINT: the window's picture, then its graphic children in order.
    void PaintHandler();
    // WM_PAINT with a device context in wParam: the same picture of the
    // whole client area drawn into that context (a control that shows what
    // lies behind it has its parent paint into a memory bitmap).
    void PaintInto(HDC DC);
    void PaintControls(HDC DC, const RECT& Area);
    // WM_ERASEBKGND: the client area in the control's colour.
    void EraseBackground(HDC DC);
    // An open menu takes every key; else a shortcut of the control's (or a
    // parent's) popup menu or of its form's menu clicks that item.
    bool IsMenuKey(WORD Key);
    // A tab, arrow, enter or escape the control does not want goes to its
    // form as CM_DIALOGKEY; true when the form used it.
    bool DialogKey(WORD Key);
    // A printable character the control does not take (no DLGC_WANTCHARS)
    // goes to its form as CM_DIALOGCHAR, so a letter clicks the control
    // with that accelerator as Alt and the letter would; true when used.
    bool DialogChar(char Char);
    void RouteMouse(TMessage& Message);
    // WM_SETCURSOR over the client area: the screen's cursor, else the
    // cursor of the control under the mouse; false for the default handling.
    bool ShowCursor(TMessage& Message);
    // Tells every child (CM_PARENTFONTCHANGED ...).
    void NotifyChildren(UINT Msg);
    static LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = 0;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    TControl* mouseTarget_ = nullptr; // the child a button went down on
    int32_t loadedTabOrder_ = -1;
    bool tabStop_ = false;
    int aligning_ = 0;
};

// The control whose window this is (null for any other window).
TWinControl* FindControl(HWND Window);
