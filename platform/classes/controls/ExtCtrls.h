// More controls in the Windows 95 look: panels, bevels, shapes, images, paint
// boxes and radio groups.
#pragma once

#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <vector>

// Draws Width nested frames inside Rect, top and left lines in TopColor,
// bottom and right ones in BottomColor (which own the top-right and
// bottom-left corners), and shrinks Rect by them.
void Frame3D(TCanvas* Canvas, RECT& Rect, TColor TopColor, TColor BottomColor, int32_t Width);

enum TBevelCut { bvNone, bvLowered, bvRaised };
const TEnumType& BevelCutType();
// bsNone or bsSingle (a black line around the control).
using TBorderStyle = TFormBorderStyle;
namespace detail {
// The two values of TBorderStyle, for property tables.
const TEnumType& BorderStyleType();
} // namespace detail

// A raised or lowered area holding other controls: an outer bevel, a border
// in the panel's colour, an inner bevel (each bevel BevelWidth lines), and the
// caption in the middle row. Aligned controls keep inside bevels and border.
class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut Value);
    int32_t BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int32_t Value);
    int32_t BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int32_t Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);

    void AdjustClientRect(RECT& Rect) const override;
    TNotifyEvent OnResize;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Resize() override;

private:
    // Bevels and border changed: repaint and lay the children out again.
    void FrameChanged();

    TAlignment alignment_ = taCenter;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int32_t bevelWidth_ = 1;
    int32_t borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
};

class TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
const TEnumType& BevelShapeType();
enum TBevelStyle { bsLowered, bsRaised };
const TEnumType& BevelStyleType();

// A line, box or etched frame, lowered or raised, drawn in its parent.
class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
const TEnumType& ShapeTypeType();

// A rectangle, square, ellipse or circle (rounded rectangles and squares with
// corners a quarter of the shorter side) drawn with Pen and filled with Brush;
// squares and circles centred on the shorter side.
class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType Value);
    TPen* Pen() const { return pen_.get(); }
    void SetPen(TPen* Value) { pen_->Assign(Value); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* Value) { brush_->Assign(Value); }

protected:
    void Paint() override;

private:
    TShapeType shape_ = stRectangle;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
};

// A picture drawn in its parent: at the top left, centred (Center) or
// stretched to the bounds (Stretch). AutoSize fits the bounds to the picture;
// Transparent leaves the parent showing where a bitmap has its transparent
// colour.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(TPicture* Value) { picture_->Assign(Value); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    // Where the picture goes, in the control's coordinates.
    RECT DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged();
    void AdjustBounds();

    std::unique_ptr<TPicture> picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool autoSize_ = false;
    bool transparent_ = false;
};

// An area its OnPaint handler draws, on Canvas.
class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* AOwner);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

// A group box of radio buttons, one per line of Items, in Columns columns
// (filled top to bottom). ItemIndex is the checked one (-1: none). A change of
// the checked button, by the user or by code, runs OnClick; setting the index
// it has already runs nothing. The checked button, or the first while none
// is, is the group's tab stop.
class TCustomRadioGroup : public TCustomGroupBox {
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* Value) { items_->Assign(Value); }
    int32_t Columns() const { return columns_; }
    // 1 to 16.
    void SetColumns(int32_t Value);
    int32_t ItemIndex() const { return itemIndex_; }
    // Clamped to -1 .. the last item.
    void SetItemIndex(int32_t Value);
    // The radio button of an item.
    TRadioButton* Buttons(int32_t Index) const { return buttons_.at(std::size_t(Index)); }

protected:
    void Loaded() override;
    void Resize() override;
    void WndProc(TMessage& Message) override;

private:
    // One button per item, with the item's caption.
    void UpdateButtons();
    void ArrangeButtons();
    // A button was checked: OnClick, unless the buttons are being made.
    void ButtonClicked(int32_t Index);
    void UpdateTabStops();

    std::unique_ptr<TStringList> items_;
    std::vector<TRadioButton*> buttons_;
    int32_t columns_ = 1;
    int32_t itemIndex_ = -1;
    bool updating_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
public:
    using TCustomRadioGroup::TCustomRadioGroup;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
