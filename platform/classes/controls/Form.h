// Forms: top-level windows (or windows placed inside another control) with a
// border style, caption icons, a place rule, a window state, a stay-on-top
// style, scaling, the form events, the focused control, key preview, and
// modal showing. A form class reads its stored form in its constructor with
// InitForm(), which also fires OnCreate.
#pragma once

#include "platform/classes/controls/WinControl.h"

class TMainMenu;

#include <vector>

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = uint8_t; // bit n = TBorderIcon n
constexpr TBorderIcons BorderIconBit(TBorderIcon Icon)
{
    return TBorderIcons(1u << Icon);
}
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// The component of class T that a form's stored form made under Name;
// EResNotFound when the stored form has none.
template <class T>
T* StoredComponent(const TComponent& Form, const std::string& Name)
{
    T* Component = dynamic_cast<T*>(Form.FindComponent(Name));
    if (!Component)
        throw EResNotFound("The stored form of " + Form.ClassName() + " has no " + Name);
    return Component;
}

class TCustomForm : public TWinControl {
public:
    // A form without a stored form (a form class calls InitForm).
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons Value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition Value) { position_ = Value; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState Value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle Value);
    bool Scaled() const { return scaled_; }
    void SetScaled(bool Value) { scaled_ = Value; }
    int32_t PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int32_t Value) { pixelsPerInch_ = Value; }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool Value) { keyPreview_ = Value; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    // The menu whose bar the form shows; a form file's client size is kept
    // when it comes.
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* Value);
    // Clicks the item of Menu with this shortcut; true when there was one.
    bool IsShortCut(WORD Key, TShiftState Shift);
    TWinControl* ActiveControl() const { return activeControl_; }
    // A control of this form that is visible and enabled; it gets the focus
    // at once when the form is active.
    void SetActiveControl(TWinControl* Control);
    bool Active() const { return active_; }
    bool Modal() const { return modal_; }

    // Visible and in front: a form inside another above its siblings, any
    // other raised and activated.
    void Show();
    void Hide() { SetVisible(false); }
    // Shows the form and runs messages until its ModalResult is set (and its
    // closing allowed); returns the result. EInvalidOperation when the form
    // is visible or disabled already.
    TModalResult ShowModal();
    // A modal form ends with mrCancel; any other asks CloseQuery, then
    // OnClose decides: hide (the main form ends the application), minimize,
    // free, or nothing.
    void Close();
    // Frees the form once the messages queued now are handled.
    void Release();
    virtual bool CloseQuery();

    // Focuses Control (of this form); EInvalidOperation when it can't be.
    void FocusControl(TWinControl* Control);
    // The focus moved to Control by itself (its window got WM_SETFOCUS).
    void FocusChanged(TWinControl* Control) { activeControl_ = Control; }
    // What a scripted user matches besides the caption: a message form's text.
    virtual std::string PromptText() const { return {}; }
    // Fires OnDestroy (once). A form class whose OnDestroy handler uses its
    // own members calls it first thing in its destructor.
    void BeforeDestruction();

    void WndProc(TMessage& Message) override;
    // Without a window yet, the client area its styles will leave.
    RECT ClientRect() const override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    TNotifyEvent OnResize;
    TNotifyEvent OnPaint;
    TNotifyEvent OnDestroy;

protected:
    // Reads the stored forms of this class and its form ancestors, then fires
    // OnCreate. Called last in a form class's constructor. EResNotFound when
    // a form class has no stored form.
    void InitForm();
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateParams(TCreateParams& Params) override;
    void UpdateShowing() override;
    void Resize() override;
    virtual void Paint();
    void PaintWindow(HDC) override { Paint(); }
    virtual void DoClose(TCloseAction& Action);

private:
    void RecreateWnd();
    void ScaleToScreen();
    void CloseModal();
    int32_t ShowCommand() const;
    void HandleActivate(bool Activating);
    bool HandleDialogKey(WORD Key);
    void HandleSysCommand(TMessage& Message);
    // WM_HELP: the application's help for the nearest help context of the
    // control the user picked in context-help mode.
    bool ShowContextHelp(LPARAM InfoParam);

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = BorderIconBit(biSystemMenu) | BorderIconBit(biMinimize) | BorderIconBit(biMaximize);
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    TFormStyle formStyle_ = fsNormal;
    bool scaled_ = true;
    int32_t pixelsPerInch_ = 0;
    bool keyPreview_ = false;
    TModalResult modalResult_ = mrNone;
    TWinControl* activeControl_ = nullptr;
    TMainMenu* menu_ = nullptr;
    bool active_ = false;
    bool modal_ = false;
    bool destroyed_ = false;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// The form a control is on (the outermost one for a form inside another), or
// null.
TCustomForm* GetParentForm(const TControl* Control);
