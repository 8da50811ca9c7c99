#include "platform/classes/controls/ListView.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/Canvas.h"
#include "platform/win/gdi/Edges.h"

#include <algorithm>

namespace {

// The comma expression registers the class during static initialisation of this file and yields
// true.
const bool Registered = (RegisterClasses({&TListView::StaticClass()}), true);

constexpr int32_t kMinimumRowHeight = 16;
constexpr int32_t kTextIndent = 4;

// A missing image list takes no room: its width and height count as 0.
int32_t ImageWidth(const TImageList* Images)
{
    return Images ? Images->Width() : 0;
}

int32_t ImageHeight(const TImageList* Images)
{
    return Images ? Images->Height() : 0;
}

} // namespace

const TEnumType& ViewStyleType()
{
    static const TEnumType Type("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
    return Type;
}

void TListColumn::SetCaption(const std::string& Value)
{
    caption_ = Value;
    owner_.ItemsChanged();
}

void TListColumn::SetWidth(int32_t Value)
{
    // Negative widths are clamped to 0, so column rights never run left of their lefts.
    width_ = std::max(0, Value);
    owner_.ItemsChanged();
}

TListColumn* TListColumns::Add()
{
    columns_.push_back(std::make_unique<TListColumn>(owner_));
    owner_.ItemsChanged();
    return columns_.back().get();
}

void TListColumns::Clear()
{
    columns_.clear();
    owner_.ItemsChanged();
}

TListItem::TListItem(TCustomListView& Owner) : owner_(Owner), subItems_(std::make_unique<TStringList>())
{
    // Any change to the sub-item strings lays out and repaints the owning view.
    subItems_->OnChange = [this](TObject*) { owner_.ItemsChanged(); };
}

void TListItem::SetCaption(const std::string& Value)
{
    caption_ = Value;
    owner_.ItemsChanged();
}

void TListItem::SetImageIndex(int32_t Value)
{
    imageIndex_ = Value;
    owner_.ItemsChanged();
}

void TListItem::SetStateIndex(int32_t Value)
{
    stateIndex_ = Value;
    owner_.ItemsChanged();
}

TListItem* TListItems::Add()
{
    items_.push_back(std::make_unique<TListItem>(owner_));
    owner_.ItemsChanged();
    return items_.back().get();
}

void TListItems::Delete(int32_t Index)
{
    // Runs while the item is still alive, so selected_ is cleared before the erase would leave it
    // dangling; Item uses at(), so a bad index throws before anything changes.
    owner_.ItemDeleting(Item(Index));
    items_.erase(items_.begin() + Index);
    owner_.ItemsChanged();
}

void TListItems::Clear()
{
    // A null item means all items go, so the selection is always cleared.
    owner_.ItemDeleting(nullptr);
    items_.clear();
    owner_.ItemsChanged();
}

TCustomListView::TCustomListView(TComponent* AOwner)
    : TCustomRowControl(AOwner), columns_(std::make_unique<TListColumns>(*this)),
      items_(std::make_unique<TListItems>(*this))
{
    StoreBounds(0, 0, 250, 150);
}

TCustomListView::~TCustomListView()
{
    // Items go before columns; ItemsChanged needs both to be non-null, so a notification arriving
    // mid-teardown skips UpdateRows.
    items_.reset();
    columns_.reset();
}

const TMetaClass& TCustomListView::StaticClass()
{
    static const TMetaClass Class =
        TClassBuilder<TCustomListView>("TCustomListView", &TCustomRowControl::StaticClass()).Build();
    return Class;
}

const TMetaClass& TListView::StaticClass()
{
    using T = TListView;
    static const TMetaClass Class = TClassBuilder<T>("TListView", &TCustomListView::StaticClass())
                                        .Enum("BorderStyle", BorderStyleType(), &T::BorderStyle, &T::SetBorderStyle)
                                        .Default(bsSingle)
                                        .Boolean("ColumnClick", &T::ColumnClick, &T::SetColumnClick)
                                        .Default(true)
                                        .Boolean("ReadOnly", &T::ReadOnly, &T::SetReadOnly)
                                        .Default(false)
                                        .Component("SmallImages", &T::SmallImages, &T::SetSmallImages)
                                        .Component("StateImages", &T::StateImages, &T::SetStateImages)
                                        .Enum("ViewStyle", ViewStyleType(), &T::ViewStyle, &T::SetViewStyle)
                                        .Default(vsIcon)
                                        .Build();
    return Class;
}

void TCustomListView::SetViewStyle(TViewStyle Value)
{
    viewStyle_ = Value;
    Invalidate();
}

void TCustomListView::SetSmallImages(TImageList* Value)
{
    Hold(smallImages_, Value);
}

void TCustomListView::SetStateImages(TImageList* Value)
{
    Hold(stateImages_, Value);
}

void TCustomListView::Hold(TImageList*& Images, TImageList* Value)
{
    // Stops watching the old list before watching the new one; rows are recomputed because the row
    // height depends on the image heights.
    if (Images)
        Images->RemoveFreeNotification(this);
    Images = Value;
    if (Value)
        Value->FreeNotification(this);
    UpdateRows();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomRowControl::Notification(AComponent, Operation);
    // Only removals matter: a freed list is dropped, so painting and RowHeight then skip it.
    if (Operation != opRemove)
        return;
    if (AComponent == smallImages_)
        smallImages_ = nullptr;
    if (AComponent == stateImages_)
        stateImages_ = nullptr;
}

int32_t TCustomListView::RowHeight()
{
    Canvas()->SetFont(Font());
    // "Wg" measures both ascent and descent. Example: text height 13 gives 16, and small images 20
    // high give 21, so the row is 21 (the minimum 16 loses).
    return std::max({kMinimumRowHeight, Canvas()->TextHeight("Wg") + 3, ImageHeight(smallImages_) + 1,
                     ImageHeight(stateImages_) + 1});
}

int32_t TCustomListView::IndexOf(const TListItem* Item) const
{
    for (int32_t I = 0; I < items_->Count(); ++I)
        if (items_->Item(I) == Item)
            return I;
    return -1;
}

TRect TCustomListView::ItemRect(const TListItem* Item)
{
    const int32_t Index = IndexOf(Item);
    if (Index < 0)
        return TRect{};
    // The +1 skips the header row. Example: RowHeight 18, TopIndex 2, Index 4 gives Top = 3 * 18 =
    // 54.
    const int32_t Top = (Index - TopIndex() + 1) * RowHeight();
    return TRect{0, Top, ClientWidth(), Top + RowHeight()};
}

void TCustomListView::SetSelected(TListItem* Value)
{
    selected_ = Value;
    // IndexOf gives -1 for null or for an item not in this view.
    if (Scroller().MakeVisible(IndexOf(Value)))
        Invalidate();
    Invalidate();
}

void TCustomListView::ItemsChanged()
{
    if (items_ && columns_)
        UpdateRows();
}

void TCustomListView::ItemDeleting(const TListItem* Item)
{
    if (!Item || Item == selected_)
        selected_ = nullptr;
}

void TCustomListView::UpdateRows()
{
    // One row less than fits is kept for the header, with at least 1. Example: height 150 and rows
    // of 18 give 150 / 18 - 1 = 7.
    const int32_t Fitting = std::max(1, ClientHeight() / RowHeight() - 1);
    Scroller().SetRows(items_->Count(), Fitting);
    Invalidate();
}

void TCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (CanFocus() && !Focused())
        SetFocus();
    // A click in the header gives -1 and selects nothing. Example: Y 40 with rows of 18 gives 40 /
    // 18 - 1 = 1, the item at TopIndex + 1.
    const int32_t Row = Y / RowHeight() - 1;
    if (Button == mbLeft && Row >= 0 && TopIndex() + Row < items_->Count())
        SetSelected(items_->Item(TopIndex() + Row));
    TCustomRowControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListView::PaintHeader()
{
    TCanvas& C = *Canvas();
    C.Brush()->SetColor(clBtnFace);
    C.Font()->SetColor(clBtnText);
    int32_t Left = 0;
    // Runs one step past the last column to paint a filler to the right edge; its width clamps at
    // 0 when the columns already overflow.
    for (int32_t I = 0; I <= columns_->Count(); ++I) {
        const bool Filler = I == columns_->Count();
        const int32_t Width = Filler ? std::max(0, ClientWidth() - Left) : columns_->Items(I)->Width();
        RECT Box = TRect{Left, 0, Left + Width, RowHeight()};
        C.FillRect(Box);
        if (!Filler)
            C.TextRect(Box, Left + kTextIndent, 2, columns_->Items(I)->Caption());
        DrawEdge(C.Handle(), &Box, EDGE_RAISED, BF_RECT);
        Left += Width;
    }
}

void TCustomListView::PaintItem(const TListItem& Item, const TRect& Row)
{
    TCanvas& C = *Canvas();
    // The highlight shows only while the view has the focus, and only in the first column.
    const bool Shown = &Item == selected_ && Focused();
    int32_t Left = 2;
    if (stateImages_ && Item.StateIndex() >= 0)
        stateImages_->Draw(&C, Left, Row.top, Item.StateIndex());
    Left += ImageWidth(stateImages_);
    if (smallImages_)
        smallImages_->Draw(&C, Left, Row.top, Item.ImageIndex());
    Left += ImageWidth(smallImages_);
    int32_t ColumnLeft = 0;
    for (int32_t I = 0; I < columns_->Count(); ++I) {
        const int32_t Right = ColumnLeft + columns_->Items(I)->Width();
        const std::string Text = I == 0        ? Item.Caption()
            : I - 1 < Item.SubItems()->Count() ? Item.SubItems()->Strings(I - 1)
                                               : std::string();
        const int32_t TextLeft = I == 0 ? Left : ColumnLeft;
        // Only the first column starts after the images; the max keeps the box from inverting when
        // the images reach past that column's right.
        const TRect Box{TextLeft, Row.top, std::max(TextLeft, Right), Row.bottom};
        C.Brush()->SetColor(Shown && I == 0 ? clHighlight : Color());
        C.Font()->SetColor(Shown && I == 0 ? clHighlightText : Font()->Color());
        C.TextRect(Box, TextLeft + kTextIndent, Row.top + 1, Text);
        ColumnLeft = Right;
    }
    // Restores the control's colours, since PaintHeader and later drawing share this canvas.
    C.Brush()->SetColor(Color());
    C.Font()->SetColor(Font()->Color());
}

void TCustomListView::Paint()
{
    Canvas()->SetFont(Font());
    for (int32_t I = TopIndex(); I < items_->Count(); ++I) {
        const TRect Row = ItemRect(items_->Item(I));
        // Stops at the first row that starts below the client area; the header is then drawn over
        // row zero.
        if (Row.top >= ClientHeight())
            break;
        PaintItem(*items_->Item(I), Row);
    }
    PaintHeader();
}
