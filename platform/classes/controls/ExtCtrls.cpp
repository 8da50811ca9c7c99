/*
 * Implements the panel, bevel, shape, image, paint box and radio group controls and registers
 * their classes when the program starts. Each StaticClass builds the class's property metadata
 * once, from its getters, setters and defaults. Setters store the value and then repaint, realign
 * or recreate the window, depending on what the value affects. Panels and bevels draw their edges
 * with Frame3D using the colour pairs from BevelColors. A radio group keeps one radio button per
 * item, rebuilds them whenever its item list changes, and keeps ItemIndex in step through the
 * buttons' clicks; while the form is loading, it defers this work to Loaded.
 */
#include "platform/classes/controls/ExtCtrls.h"

#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"

#include <algorithm>

namespace {

// The comma expression runs RegisterClasses during static initialisation and yields true, so
// merely defining this constant performs the registration.
const bool Registered = (RegisterClasses({&TPanel::StaticClass(), &TBevel::StaticClass(), &TShape::StaticClass(),
                                          &TImage::StaticClass(), &TPaintBox::StaticClass(),
                                          &TRadioGroup::StaticClass()}),
                         true);

// The top-left and bottom-right colours of a raised or lowered bevel.
std::pair<TColor, TColor> BevelColors(bool Raised)
{
    // Raised puts the highlight on the top-left and the shadow on the bottom-right; lowered swaps
    // the two.
    return Raised ? std::pair{clBtnHighlight, clBtnShadow} : std::pair{clBtnShadow, clBtnHighlight};
}

} // namespace

// The enum is built on the first call and the same object is returned afterwards.
const TEnumType& detail::BorderStyleType()
{
    static const TEnumType Type("TBorderStyle", {"bsNone", "bsSingle"});
    return Type;
}

// Draws Width nested one-pixel frames and shrinks Rect by one pixel on each side after each frame,
// so Rect comes back inset by Width and the caller can stack further frames inside it. Polyline
// leaves out its last point, so the bottom-right run ends at left - 1 to cover the bottom-left
// pixel, drawing over the TopColor there. Example: Rect 0,0,10,10 with Width 2 draws frames on
// pixels 0..9 and 1..8 and returns 2,2,8,8; Width 0 draws nothing.
void Frame3D(TCanvas* Canvas, RECT& Rect, TColor TopColor, TColor BottomColor, int32_t Width)
{
    TPen* Pen = Canvas->Pen();
    Pen->SetWidth(1);
    Pen->SetStyle(psSolid);
    for (int32_t I = 0; I < Width; ++I) {
        const int32_t Right = Rect.right - 1;
        const int32_t Bottom = Rect.bottom - 1;
        Pen->SetColor(TopColor);
        const TPoint TopLeft[] = {{Rect.left, Bottom}, {Rect.left, Rect.top}, {Right, Rect.top}};
        Canvas->Polyline(TopLeft);
        Pen->SetColor(BottomColor);
        const TPoint BottomRight[] = {{Right, Rect.top}, {Right, Bottom}, {Rect.left - 1, Bottom}};
        Canvas->Polyline(BottomRight);
        InflateRect(&Rect, -1, -1);
    }
}

const TEnumType& BevelCutType()
{
    static const TEnumType Type("TBevelCut", {"bvNone", "bvLowered", "bvRaised"});
    return Type;
}

const TMetaClass& TCustomPanel::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomPanel>("TCustomPanel", &TCustomControl::StaticClass())
            .String("Caption", &TCustomPanel::Caption, &TCustomPanel::SetCaption)
            .Enum("Alignment", AlignmentType(), &TCustomPanel::Alignment, &TCustomPanel::SetAlignment)
            .Default(taCenter)
            .Enum("BevelInner", BevelCutType(), &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner)
            .Default(bvNone)
            .Enum("BevelOuter", BevelCutType(), &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter)
            .Default(bvRaised)
            .Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth)
            .Default(1)
            .Integer("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth)
            .Default(0)
            .Enum("BorderStyle", detail::BorderStyleType(), &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle)
            .Default(bsNone)
            .Integer("Color", &TCustomPanel::Color, &TCustomPanel::SetColor)
            .Default(clBtnFace)
            .Event("OnResize", &TCustomPanel::OnResize)
            .Build();
    return Class;
}

// Button-face colour and a 185 by 41 size match the metadata defaults.
TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    StoreBounds(0, 0, 185, 41);
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    alignment_ = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
    bevelInner_ = Value;
    FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value)
{
    bevelOuter_ = Value;
    FrameChanged();
}

void TCustomPanel::SetBevelWidth(int32_t Value)
{
    // At least one pixel. FrameChanged realigns because AdjustClientRect depends on the bevels and
    // the border.
    bevelWidth_ = std::max(Value, 1);
    FrameChanged();
}

void TCustomPanel::SetBorderWidth(int32_t Value)
{
    // Negative widths become 0, so the border band can vanish but never turns inward.
    borderWidth_ = std::max(Value, 0);
    FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value)
{
    // An equal value returns early, because the change below recreates the window.
    if (Value == borderStyle_)
        return;
    borderStyle_ = Value;
    // WS_BORDER is applied only in CreateParams, so the window must be created again; realigning
    // follows because the border narrows the client area.
    RecreateWnd();
    Realign();
}

void TCustomPanel::FrameChanged()
{
    Realign();
    Invalidate();
}

// The area children align in is inset by the border width plus one bevel width for each bevel that
// is not bvNone. Example: outer raised, inner none, bevel 1, border 2 gives an inset of 3 on every
// side.
void TCustomPanel::AdjustClientRect(RECT& Rect) const
{
    const int32_t Bevels = (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
    InflateRect(&Rect, -(borderWidth_ + Bevels), -(borderWidth_ + Bevels));
}

void TCustomPanel::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == bsSingle)
        Params.Style |= WS_BORDER;
}

void TCustomPanel::Resize()
{
    TCustomControl::Resize();
    if (OnResize)
        OnResize(this);
}

// Draws from the outside in: outer bevel, a border band in the control's colour, inner bevel. Each
// Frame3D shrinks R, so the caption is placed within what is left.
void TCustomPanel::Paint()
{
    RECT R = ClientRect();
    if (bevelOuter_ != bvNone) {
        const auto [Top, Bottom] = BevelColors(bevelOuter_ == bvRaised);
        Frame3D(Canvas(), R, Top, Bottom, bevelWidth_);
    }
    Frame3D(Canvas(), R, Color(), Color(), borderWidth_);
    if (bevelInner_ != bvNone) {
        const auto [Top, Bottom] = BevelColors(bevelInner_ == bvRaised);
        Frame3D(Canvas(), R, Top, Bottom, bevelWidth_);
    }
    // Indexed by alignment_, so the entries follow the order of TAlignment's values.
    static constexpr UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    detail::DrawControlText(*Canvas(), R, Caption(),
                            DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | Alignments[alignment_], Enabled());
}

const TMetaClass& TPanel::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TPanel>("TPanel", &TCustomPanel::StaticClass()).Build();
    return Class;
}

const TEnumType& BevelShapeType()
{
    static const TEnumType Type(
        "TBevelShape", {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"});
    return Type;
}

const TEnumType& BevelStyleType()
{
    static const TEnumType Type("TBevelStyle", {"bsLowered", "bsRaised"});
    return Type;
}

const TMetaClass& TBevel::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TBevel>("TBevel", &TGraphicControl::StaticClass())
                                        .Enum("Shape", BevelShapeType(), &TBevel::Shape, &TBevel::SetShape)
                                        .Default(bsBox)
                                        .Enum("Style", BevelStyleType(), &TBevel::Style, &TBevel::SetStyle)
                                        .Default(bsLowered)
                                        .Build();
    return Class;
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    StoreBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value)
{
    shape_ = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    style_ = Value;
    Invalidate();
}

// Every shape uses a single one-pixel line width; bsSpacer draws nothing.
void TBevel::Paint()
{
    // A lowered bevel is shadow over highlight; a raised one the other way.
    const auto [First, Second] = BevelColors(style_ == bsRaised);
    const int32_t W = Width();
    const int32_t H = Height();
    RECT R{0, 0, W, H};
    switch (shape_) {
    case bsBox: Frame3D(Canvas(), R, First, Second, 1); return;
    case bsFrame: {
        // Etched: a frame in the second colour one pixel down and right of
        // one in the first.
        RECT Inner{1, 1, W, H};
        // The second-colour frame is drawn first, so the first-colour frame drawn after it covers
        // the pixels where the two overlap.
        Frame3D(Canvas(), Inner, Second, Second, 1);
        RECT Outer{0, 0, W - 1, H - 1};
        Frame3D(Canvas(), Outer, First, First, 1);
        return;
    }
    case bsSpacer: return;
    default: break;
    }
    // The lines: two pixels across, the first colour outside.
    const bool Horizontal = shape_ == bsTopLine || shape_ == bsBottomLine;
    // Top and left lines start at 0; bottom and right lines start two pixels before the edge so
    // both pixels fit. Example: Height 50 gives rows 48 and 49.
    const int32_t At = (shape_ == bsTopLine || shape_ == bsLeftLine) ? 0 : (Horizontal ? H : W) - 2;
    TPen* Pen = Canvas()->Pen();
    for (int32_t I = 0; I < 2; ++I) {
        Pen->SetColor(I == 0 ? First : Second);
        Canvas()->MoveTo(Horizontal ? 0 : At + I, Horizontal ? At + I : 0);
        Canvas()->LineTo(Horizontal ? W : At + I, Horizontal ? At + I : H);
    }
}

const TEnumType& ShapeTypeType()
{
    static const TEnumType Type("TShapeType",
                                {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"});
    return Type;
}

const TMetaClass& TShape::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TShape>("TShape", &TGraphicControl::StaticClass())
                                        .Enum("Shape", ShapeTypeType(), &TShape::Shape, &TShape::SetShape)
                                        .Default(stRectangle)
                                        .Object("Pen", &TShape::Pen)
                                        .Object("Brush", &TShape::Brush)
                                        .Build();
    return Class;
}

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    StoreBounds(0, 0, 65, 65);
    pen_->OnChange = [this](TObject*) { Invalidate(); };
    brush_->OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType Value)
{
    shape_ = Value;
    Invalidate();
}

// Draws with the control's own pen and brush; their OnChange handlers repaint whenever either one
// is changed.
void TShape::Paint()
{
    Canvas()->SetPen(pen_.get());
    Canvas()->SetBrush(brush_.get());
    // The pen's middle runs half its width inside the bounds.
    const int32_t PenWidth = pen_->Width();
    // The shape is inset by half the pen width, and the extent keeps one pixel of the pen.
    // Example: pen 3, Width 65 gives X 1 and W 63, ending at 64; pen 0 uses the full width.
    int32_t X = PenWidth / 2;
    int32_t Y = X;
    int32_t W = Width() - PenWidth + (PenWidth == 0 ? 0 : 1);
    int32_t H = Height() - PenWidth + (PenWidth == 0 ? 0 : 1);
    // Square shapes use the smaller side and are centred along the longer one. Example: W 63, H 40
    // gives Side 40 and moves X right by 11.
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        const int32_t Side = std::min(W, H);
        X += (W - Side) / 2;
        Y += (H - Side) / 2;
        W = H = Side;
    }
    if (shape_ == stEllipse || shape_ == stCircle)
        Canvas()->Ellipse(X, Y, X + W, Y + H);
    else if (shape_ == stRoundRect || shape_ == stRoundSquare)
        RoundRect(Canvas()->Handle(), X, Y, X + W, Y + H, std::min(W, H) / 4, std::min(W, H) / 4);
    else
        Canvas()->Rectangle(X, Y, X + W, Y + H);
}

const TMetaClass& TImage::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TImage>("TImage", &TGraphicControl::StaticClass())
                                        .Object("Picture", &TImage::Picture)
                                        .Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize)
                                        .Default(false)
                                        .Boolean("Center", &TImage::Center, &TImage::SetCenter)
                                        .Default(false)
                                        .Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch)
                                        .Default(false)
                                        .Boolean("Transparent", &TImage::Transparent, &TImage::SetTransparent)
                                        .Default(false)
                                        .Build();
    return Class;
}

// Any change of the picture goes through PictureChanged.
TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>())
{
    StoreBounds(0, 0, 105, 105);
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::SetStretch(bool Value)
{
    stretch_ = Value;
    Invalidate();
}

void TImage::SetCenter(bool Value)
{
    center_ = Value;
    Invalidate();
}

void TImage::SetAutoSize(bool Value)
{
    autoSize_ = Value;
    AdjustBounds();
}

void TImage::SetTransparent(bool Value)
{
    transparent_ = Value;
    PictureChanged();
}

void TImage::PictureChanged()
{
    // The inequality test ends the re-entry: on the second pass the graphic already matches
    // transparent_.
    if (TGraphic* Graphic = picture_->Graphic(); Graphic && Graphic->Transparent() != transparent_)
        Graphic->SetTransparent(transparent_); // comes back here through OnChange
    AdjustBounds();
    Invalidate();
}

// Only with AutoSize set and a picture of positive size, so an empty picture never shrinks the
// control to zero.
void TImage::AdjustBounds()
{
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
}

// Stretch fills the client area; otherwise the picture keeps its own size at the top-left or
// centred. Example: control 105 wide, picture 45 wide gives X 30; a picture larger than the
// control gets negative offsets and is cut equally on both sides.
RECT TImage::DestRect() const
{
    if (stretch_)
        return ClientRect();
    const int32_t W = picture_->Width();
    const int32_t H = picture_->Height();
    if (!center_)
        return RECT{0, 0, W, H};
    const int32_t X = (Width() - W) / 2;
    const int32_t Y = (Height() - H) / 2;
    return RECT{X, Y, X + W, Y + H};
}

void TImage::Paint()
{
    if (TGraphic* Graphic = picture_->Graphic(); Graphic && !Graphic->Empty())
        Canvas()->StretchDraw(DestRect(), Graphic);
}

const TMetaClass& TPaintBox::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TPaintBox>("TPaintBox", &TGraphicControl::StaticClass())
                                        .Event("OnPaint", &TPaintBox::OnPaint)
                                        .Build();
    return Class;
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner)
{
    StoreBounds(0, 0, 105, 105);
}

// Draws nothing itself; all painting is left to the OnPaint handler.
void TPaintBox::Paint()
{
    if (OnPaint)
        OnPaint(this);
}

const TMetaClass& TCustomRadioGroup::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomRadioGroup>("TCustomRadioGroup", &TCustomGroupBox::StaticClass())
            .Object("Items", &TCustomRadioGroup::Items)
            .Integer("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns)
            .Default(1)
            .Integer("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex)
            .Default(-1)
            .Build();
    return Class;
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), items_(std::make_unique<TStringList>())
{
    // Every change of the item list rebuilds the buttons.
    items_->OnChange = [this](TObject*) { UpdateButtons(); };
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    // The item list is destroyed after this body runs, so the handler is cleared first to keep it
    // from calling UpdateButtons on a group being torn down.
    items_->OnChange = nullptr;
}

void TCustomRadioGroup::SetColumns(int32_t Value)
{
    // Between 1 and 16 columns.
    columns_ = std::clamp(Value, 1, 16);
    ArrangeButtons();
}

void TCustomRadioGroup::SetItemIndex(int32_t Value)
{
    if (ComponentState().Contains(csLoading)) {
        itemIndex_ = Value; // the items may come later in the file
        return;
    }
    // Example: with 3 buttons, 7 becomes 2 and -5 becomes -1.
    Value = std::clamp(Value, -1, int32_t(buttons_.size()) - 1);
    if (Value == itemIndex_)
        return;
    if (Value >= 0) {
        buttons_[std::size_t(Value)]->SetChecked(true); // unchecks the old one and clicks
        return;
    }
    // Only reached with Value -1, and itemIndex_ differs from it, so a button is checked; it is
    // unchecked directly, with no click.
    buttons_[std::size_t(itemIndex_)]->SetChecked(false);
    itemIndex_ = -1;
    UpdateTabStops();
}

void TCustomRadioGroup::ButtonClicked(int32_t Index)
{
    itemIndex_ = Index;
    UpdateTabStops();
    // updating_ is set while UpdateButtons re-checks the current button, so rebuilding the items
    // does not fire Click.
    if (!updating_)
        Click();
}

void TCustomRadioGroup::UpdateTabStops()
{
    // Only the checked button, or the first one when none is checked, keeps its tab stop.
    const std::size_t TabStop = itemIndex_ < 0 ? 0 : std::size_t(itemIndex_);
    for (std::size_t I = 0; I < buttons_.size(); ++I)
        buttons_[I]->SetTabStop(I == TabStop);
}

void TCustomRadioGroup::UpdateButtons()
{
    // Does nothing while the group is being destroyed.
    if (ComponentState().Contains(csDestroying))
        return;
    // While the form is loading, itemIndex_ may be a value read before the items arrived, so it is
    // neither checked nor reset here; Loaded calls this again afterwards.
    const bool Loading = ComponentState().Contains(csLoading);
    updating_ = true;
    while (int32_t(buttons_.size()) > items_->Count()) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (int32_t(buttons_.size()) < items_->Count()) {
        auto* Button = new TRadioButton(this);
        const int32_t Index = int32_t(buttons_.size());
        // Each new button captures its own position, which is the index ButtonClicked stores.
        Button->OnClick = [this, Index](TObject*) { ButtonClicked(Index); };
        Button->SetEnabled(Enabled());
        Button->SetParent(this);
        buttons_.push_back(Button);
    }
    for (std::size_t I = 0; I < buttons_.size(); ++I)
        buttons_[I]->SetCaption(items_->Strings(int32_t(I)));
    if (!Loading && itemIndex_ >= int32_t(buttons_.size()))
        itemIndex_ = -1; // the checked item went
    if (!Loading && itemIndex_ >= 0)
        buttons_[std::size_t(itemIndex_)]->SetChecked(true);
    updating_ = false;
    UpdateTabStops();
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons()
{
    if (buttons_.empty() || ComponentState().Contains(csLoading))
        return;
    const int32_t Count = int32_t(buttons_.size());
    // Buttons fill columns from top to bottom. Example: 5 items, 2 columns, size 185 by 100,
    // caption height 13: PerColumn 3, ButtonWidth 87, Room 82, ButtonHeight 27, TopMargin 14; item
    // 4 goes at x 95, y 41.
    const int32_t PerColumn = (Count + columns_ - 1) / columns_;
    const int32_t LineHeight = CaptionHeight();
    const int32_t ButtonWidth = (Width() - 10) / columns_;
    const int32_t Room = Height() - LineHeight - 5;
    const int32_t ButtonHeight = Room / PerColumn;
    const int32_t TopMargin = LineHeight + 1 + (Room % PerColumn) / 2;
    for (int32_t I = 0; I < Count; ++I)
        buttons_[std::size_t(I)]->SetBounds((I / PerColumn) * ButtonWidth + 8,
                                            (I % PerColumn) * ButtonHeight + TopMargin, ButtonWidth, ButtonHeight);
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    // A loaded index below -1 is raised to -1; UpdateButtons then clears an index that is too
    // large or checks its button.
    itemIndex_ = std::max(itemIndex_, -1);
    UpdateButtons();
}

void TCustomRadioGroup::Resize()
{
    TCustomGroupBox::Resize();
    ArrangeButtons();
}

void TCustomRadioGroup::WndProc(TMessage& Message)
{
    // The base class handles the message first; then a font change rearranges the buttons, because
    // CaptionHeight sets their top margin.
    TCustomGroupBox::WndProc(Message);
    if (Message.Msg == CM_FONTCHANGED)
        ArrangeButtons();
    // The buttons look and act as the group does.
    if (Message.Msg == CM_ENABLEDCHANGED)
        for (TRadioButton* Button : buttons_)
            Button->SetEnabled(Enabled());
}

const TMetaClass& TRadioGroup::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TRadioGroup>("TRadioGroup", &TCustomRadioGroup::StaticClass()).Build();
    return Class;
}
