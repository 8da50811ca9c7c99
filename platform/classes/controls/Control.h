// TControl: a visible element of a form with its place in its parent's client
// area, alignment, visibility, enabling, text, colour, cursor, hint and help
// context, the mouse virtuals with their events, and Perform, which hands a
// message to the control's WndProc. A control is listed by its parent
// (a TWinControl) and drawn in the parent's window unless it has its own.
#pragma once

#include "platform/classes/controls/AlignLayout.h"
#include "platform/classes/controls/ControlMessages.h"
#include "platform/classes/controls/DragDrop.h"
#include "platform/classes/core/Component.h"
#include "platform/classes/graphics/Font.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TWinControl;
class TPopupMenu;

// Screen cursors of the component library (TScreen::Cursors).
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;

// crXxx names both ways; false when the cursor or name has none.
bool CursorToIdent(TCursor Cursor, std::string& Ident);
bool IdentToCursor(const std::string& Ident, TCursor& Cursor);

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;

using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int32_t X, int32_t Y)>;

// csOpaque: the control paints every pixel of its rectangle.
enum TControlStyleFlag : uint8_t { csOpaque };
using TControlStyle = TFlagSet<TControlStyleFlag>;

const TEnumType& AlignType();
const TEnumType& DragModeType();

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);

    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetLeft(int32_t Value) { SetBounds(Value, top_, width_, height_); }
    void SetTop(int32_t Value) { SetBounds(left_, Value, width_, height_); }
    void SetWidth(int32_t Value) { SetBounds(left_, top_, Value, height_); }
    void SetHeight(int32_t Value) { SetBounds(left_, top_, width_, Value); }
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    RECT BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    void SetBoundsRect(const RECT& R) { SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top); }
    // The area inside the control's frame, from (0, 0).
    virtual RECT ClientRect() const;
    int32_t ClientWidth() const { return ClientRect().right; }
    int32_t ClientHeight() const { return ClientRect().bottom; }
    void SetClientWidth(int32_t Value) { SetWidth(width_ - ClientWidth() + Value); }
    void SetClientHeight(int32_t Value) { SetHeight(height_ - ClientHeight() + Value); }
    // From the control's client coordinates to the screen's and back.
    virtual POINT ClientToScreen(POINT P);
    POINT ScreenToClient(POINT P);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign Value);

    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // Its parents show it first (a page control turns to the page holding
    // it), then it becomes visible.
    void Show();
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent up to a window shown on the screen.
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);

    // Caption and Text are one value.
    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& Value) { SetText(Value); }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& Value);

    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool Value);
    // The control's font; follows the parent's while ParentFont is on, and
    // setting it turns ParentFont off.
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    // With ParentShowHint (the default) the parent's ShowHint; setting
    // ShowHint turns ParentShowHint off.
    bool ShowHint() const;
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool Value) { parentShowHint_ = Value; }
    int32_t HelpContext() const { return helpContext_; }
    void SetHelpContext(int32_t Value) { helpContext_ = Value; }
    // Shown on a right click (its AutoPopup on), also over child controls
    // that have none.
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* Value);

    // Hands the message to WndProc and returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    virtual void WndProc(TMessage& Message);
    // Where messages nothing handled end.
    virtual void DefaultHandler(TMessage& Message);

    virtual void Click();
    virtual void DblClick();
    // Marks the control's area as waiting to be painted; what lies behind an
    // opaque control (csOpaque) is not erased first.
    virtual void Invalidate();
    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle Value) { controlStyle_ = Value; }
    // The palette the control needs realized to show itself; 0 for none.
    virtual HPALETTE GetPalette() { return 0; }

    // Dragging (DragDrop.h): dmAutomatic begins a drag on every left button
    // press; BeginDrag(false) waits for the mouse to move Threshold pixels
    // (-1: DragThreshold).
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode Value) { dragMode_ = Value; }
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor Value) { dragCursor_ = Value; }
    void BeginDrag(bool Immediate, int32_t Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const { return detail::TDragOperation::Source() == this; }
    // The drag's calls on its source and targets.
    virtual void DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int32_t X, int32_t Y);
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, int32_t X, int32_t Y);

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // ParentColor read from a form file takes the parent's colour now.
    void Loaded() override;
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    // Visibility changed: a window shows or hides.
    virtual void VisibleChanged() {}
    // Enabling changed: a window is enabled or disabled.
    virtual void EnabledChanged() {}
    // The text changed: a window takes its new title.
    virtual void TextChanged() {}
    // Tail goes on the end of the text and TextChanged runs; no
    // CM_TEXTCHANGED is sent: the control shows the change itself.
    void AppendToText(const std::string& Tail);
    // Whether a left button press and release on the control is a Click
    // (list and combo boxes click when their selection changes instead).
    virtual bool ClickEvents() const { return true; }
    // Asks the parent to lay its aligned controls out again.
    void RequestAlign();
    // Sets the fields only (the window already is there).
    void StoreBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

private:
    friend class TWinControl; // sets parent_ when listing and unlisting
    void HandleMouse(TMessage& Message);
    // Mouse messages that begin, move or end a drag; true when used.
    bool HandleDragMouse(const TMessage& Message);
    // A right click's menu: this control's or the nearest parent's.
    void ShowPopupMenu(int32_t X, int32_t Y);
    void FontChanged();
    bool IsFontStored() const { return !parentFont_; }

    TWinControl* parent_ = nullptr;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    bool parentColor_ = false;
    bool parentFont_ = true;
    bool takingParentFont_ = false;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    bool clicked_ = false;
    std::unique_ptr<TFont> font_;
    TControlStyle controlStyle_;
    std::string text_;
    std::string hint_;
    TColor color_ = clWindow;
    TCursor cursor_ = crDefault;
    TCursor dragCursor_ = crDrag;
    TDragMode dragMode_ = dmManual;
    int32_t helpContext_ = 0;
    TPopupMenu* popupMenu_ = nullptr;
};

namespace detail {
// The control the mouse is over: the one left gets CM_MOUSELEAVE, the new one
// CM_MOUSEENTER.
void SetMouseControl(TControl* Control);
TControl* MouseControl();
// The pointer moved over Control, to Screen: it becomes the hover control
// and the hint manager hears of the move (disabled controls show hints too).
void MouseHovers(TControl* Control, POINT Screen);
} // namespace detail
