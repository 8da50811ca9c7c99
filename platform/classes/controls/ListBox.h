// List boxes in the Windows 95 look: items on the window colour in a sunken
// client edge, the selected ones in the highlight colours, the focus item
// framed with dots while the box has the focus, a frame scroll bar when the
// items don't fit. Single selection, MultiSelect (a click toggles) and
// ExtendedSelect (Shift takes the range from the anchor, Ctrl toggles);
// owner-drawn items of a fixed or a measured height.
#pragma once

#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ScrollBar.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <vector>

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
const TEnumType& ListBoxStyleType();

enum TOwnerDrawStateFlag : uint8_t { odSelected, odGrayed, odDisabled, odChecked, odFocused };

// A set of TOwnerDrawStateFlag: bit n stands for element n.
class TOwnerDrawState {
public:
    constexpr bool Contains(TOwnerDrawStateFlag Flag) const { return (bits_ >> Flag) & 1u; }
    constexpr TOwnerDrawState& Include(TOwnerDrawStateFlag Flag)
    {
        bits_ |= uint8_t(1u << Flag);
        return *this;
    }

private:
    uint8_t bits_ = 0;
};

class TCanvas;

namespace detail {
class TListBoxStrings;
// Sets the canvas for drawing an item: the highlight colours for a selected
// one, else the control's colour and font (grey when disabled).
void PrepareItemColours(TCanvas& Canvas, const TControl& Control, TOwnerDrawState State);
} // namespace detail

using TDrawItemEvent = std::function<void(TWinControl* Control, int32_t Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int32_t Index, int32_t& Height)>;

class TCustomListBox : public TCustomControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* Value) { items_->Assign(Value); }
    // The selected item (-1: none); with MultiSelect the focus item.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t Value);
    bool Selected(int32_t Index) const;
    void SetSelected(int32_t Index, bool Value);
    // -1 without MultiSelect, as Windows answers.
    int32_t SelCount() const;
    int32_t TopIndex() const { return topIndex_; }
    void SetTopIndex(int32_t Value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle Value);
    int32_t ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int32_t Value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool Value) { extendedSelect_ = Value; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);

    // The item at a client point, or -1 (with Existing false: the count
    // past the last item).
    int32_t ItemAtPos(POINT P, bool Existing) const;
    TRect ItemRect(int32_t Index) const;
    void Clear() { items_->Clear(); }

    void WndProc(TMessage& Message) override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void CreateWnd() override;
    void Resize() override;
    bool ClickEvents() const override { return false; }
    // Draws an item on Canvas, whose brush and font colours are already the
    // item's (highlight when selected): OnDrawItem, else the text.
    virtual void DrawItem(int32_t Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int32_t Index, int32_t& Height);
    // The user changed the selection.
    virtual void SelectionChanged() { Click(); }
    // Selects as a click or a key does, from the anchor with Shift.
    void SelectByUser(int32_t Index, TShiftState Shift, bool Toggle);
    // The next item (after the focus item, round) that starts with Letter.
    int32_t FindByLetter(char Letter) const;

private:
    friend class detail::TListBoxStrings;
    struct TItem {
        std::string Text;
        TObject* Object = nullptr;
        bool Selected = false;
        int32_t Height = 0;
    };
    // The item list's changes, as its strings make them.
    void InsertItem(int32_t Index, const std::string& S, TObject* Object);
    void DeleteItem(int32_t Index);
    void ClearItems();
    // Where Add puts S: its sorted place, or the end.
    int32_t AddPlace(const std::string& S) const;
    int32_t RowHeight(int32_t Index) const;
    int32_t VisibleCount() const;
    int32_t LastTopIndex() const;
    void ScrollIntoView(int32_t Index);
    void UpdateScrollBar();
    void Scroll(WORD Code, int32_t Track);
    void Changed();
    bool SelectOnly(int32_t Index);
    bool SelectRange(int32_t From, int32_t To);
    int32_t KeyTarget(WORD Key) const;
    void PaintItem(int32_t Index, const TRect& Rect);

    std::vector<TItem> list_;
    std::unique_ptr<TStrings> items_;
    detail::TWindowScrollBars scrollBars_;
    int32_t caret_ = -1;
    int32_t anchor_ = -1;
    int32_t topIndex_ = 0;
    int32_t itemHeight_ = 16;
    TListBoxStyle style_ = lbStandard;
    TFormBorderStyle borderStyle_ = bsSingle;
    bool sorted_ = false;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    bool tracking_ = false;
};

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
