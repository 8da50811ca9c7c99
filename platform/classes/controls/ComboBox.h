// Combo boxes in the Windows 95 look, in five styles: csDropDown (an edit
// field and a drop-down list), csSimple (an edit field over a list always
// shown), csDropDownList (the chosen item and a drop-down list) and the two
// owner-drawn drop-down lists. The drop-down list is a popup window of its
// own below the box, as wide as the box unless moved: before it first paints
// after dropping down, the box gets WM_CTLCOLORLISTBOX with the list window
// in lParam. F4, Alt+Down and Alt+Up open and close it, arrows and letters
// choose, Enter closes and Escape closes without the item the mouse pointed
// at; a click on an item chooses it, a click elsewhere closes the list.
#pragma once

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ListBox.h"

// The drop-down list's smallest width in pixels (it is never narrower than
// the box). CB_SETDROPPEDWIDTH answers the width now in force, CB_ERR for a
// negative one.
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr LRESULT CB_ERR = -1;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
const TEnumType& ComboBoxStyleType();

class TCustomComboBox;

namespace detail {

// The list of a combo box: a popup window, or for csSimple a child under
// the edit field.
class TComboList : public TCustomListBox {
public:
    explicit TComboList(TCustomComboBox& Combo);
    bool Popup() const;
    using TCustomListBox::FindByLetter;
    void WndProc(TMessage& Message) override;
    // The next WM_PAINT first tells the box (WM_CTLCOLORLISTBOX).
    void AnnounceNextPaint() { announce_ = true; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void DrawItem(int32_t Index, TRect Rect, TOwnerDrawState State) override;
    void MeasureItem(int32_t Index, int32_t& Height) override;
    void SelectionChanged() override;

private:
    bool PopupMouse(const TMessage& Message);

    TCustomComboBox& combo_;
    bool announce_ = false;
};

} // namespace detail

class TCustomComboBox : public TCustomControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TComboBoxStyle Style() const { return style_; }
    virtual void SetStyle(TComboBoxStyle Value);
    TStrings* Items() const { return list_->Items(); }
    void SetItems(TStrings* Value) { list_->Items()->Assign(Value); }
    int32_t ItemIndex() const;
    // Shows the item (its text in the edit field); fires no event.
    void SetItemIndex(int32_t Value);
    bool Sorted() const { return list_->Sorted(); }
    void SetSorted(bool Value) { list_->SetSorted(Value); }
    int32_t ItemHeight() const { return list_->ItemHeight(); }
    virtual void SetItemHeight(int32_t Value);
    int32_t DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int32_t Value) { dropDownCount_ = std::max(Value, 1); }
    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t Value) { maxLength_ = std::max(Value, 0); }
    bool DroppedDown() const { return dropped_; }
    void SetDroppedDown(bool Value);
    int32_t SelStart() const { return edit_.SelStart(); }
    int32_t SelLength() const { return edit_.SelLength(); }
    // The drop-down (or simple) list's window.
    detail::TComboList* ListControl() const { return list_; }

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    friend class detail::TComboList;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void Resize() override;
    bool ClickEvents() const override { return false; }
    virtual void Change();
    virtual void DropDown();
    // Draws an item on Canvas (lent the list's or the box's context), brush
    // and font colours already the item's.
    virtual void DrawItem(int32_t Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int32_t Index, int32_t& Height);

private:
    bool HasEdit() const { return style_ == csDropDown || style_ == csSimple; }
    bool OwnerDraw() const { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }
    RECT FieldRect() const;
    RECT ButtonRect() const;
    void PlaceList();
    void CloseUp(bool Choose);
    // The user chose an item: its text, OnClick, OnChange.
    void Choose(int32_t Index);
    void EditByUser(const std::function<void(detail::TEditText&)>& Edit);
    void DrawItemOn(HDC DC, int32_t Index, const TRect& Rect, TOwnerDrawState State);
    void PaintField(const RECT& Field);

    detail::TComboList* list_;
    detail::TEditText edit_;
    TComboBoxStyle style_ = csDropDown;
    int32_t dropDownCount_ = 8;
    int32_t droppedWidth_ = 0;
    int32_t maxLength_ = 0;
    int32_t chosen_ = -1; // the item before the list dropped down
    bool dropped_ = false;
    bool userEditing_ = false;
};

class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
