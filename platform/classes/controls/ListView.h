// List views in the Windows 95 look, in the report view: a header of column
// captions (raised buttons), then one row an item: its state image, its small
// image and its caption in the first column, its sub-items in the columns
// after it. The selected item is in the highlight colours; a frame scroll bar
// shows when the rows don't all fit. Other view styles are kept and drawn as
// the report.
#pragma once

#include "platform/classes/controls/RowControl.h"
#include "platform/classes/graphics/ImageList.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <string>
#include <vector>

class TCustomListView;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
const TEnumType& ViewStyleType();

class TListColumn {
public:
    explicit TListColumn(TCustomListView& Owner) : owner_(Owner) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    int32_t Width() const { return width_; }
    void SetWidth(int32_t Value);

private:
    TCustomListView& owner_;
    std::string caption_;
    int32_t width_ = 50;
};

class TListColumns {
public:
    explicit TListColumns(TCustomListView& Owner) : owner_(Owner) {}
    int32_t Count() const { return static_cast<int32_t>(columns_.size()); }
    TListColumn* Items(int32_t Index) const { return columns_.at(static_cast<std::size_t>(Index)).get(); }
    TListColumn* Add();
    void Clear();

private:
    TCustomListView& owner_;
    std::vector<std::unique_ptr<TListColumn>> columns_;
};

class TListItem {
public:
    explicit TListItem(TCustomListView& Owner);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& Value);
    // The texts of the columns after the first.
    TStrings* SubItems() const { return subItems_.get(); }
    int32_t ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int32_t Value);
    // -1: no state image.
    int32_t StateIndex() const { return stateIndex_; }
    void SetStateIndex(int32_t Value);
    void* Data() const { return data_; }
    void SetData(void* Value) { data_ = Value; }

private:
    TCustomListView& owner_;
    std::string caption_;
    std::unique_ptr<TStringList> subItems_;
    int32_t imageIndex_ = -1;
    int32_t stateIndex_ = -1;
    void* data_ = nullptr;
};

class TListItems {
public:
    explicit TListItems(TCustomListView& Owner) : owner_(Owner) {}
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    TListItem* Item(int32_t Index) const { return items_.at(static_cast<std::size_t>(Index)).get(); }
    TListItem* Add();
    void Delete(int32_t Index);
    void Clear();

private:
    TCustomListView& owner_;
    std::vector<std::unique_ptr<TListItem>> items_;
};

class TCustomListView : public TCustomRowControl {
public:
    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TListColumns* Columns() const { return columns_.get(); }
    TListItems* Items() const { return items_.get(); }
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle Value);
    TImageList* SmallImages() const { return smallImages_; }
    void SetSmallImages(TImageList* Value);
    TImageList* StateImages() const { return stateImages_; }
    void SetStateImages(TImageList* Value);
    bool ColumnClick() const { return columnClick_; }
    void SetColumnClick(bool Value) { columnClick_ = Value; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    TListItem* Selected() const { return selected_; }
    void SetSelected(TListItem* Value);
    // The height of the header and of a row: the font's (and the images'),
    // at least 16.
    int32_t RowHeight();
    // The item's row in the client area; empty for an item not in the list.
    TRect ItemRect(const TListItem* Item);

    // The columns and items tell their view what changed.
    void ItemsChanged();
    void ItemDeleting(const TListItem* Item);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    int32_t IndexOf(const TListItem* Item) const;
    // Images becomes Value, held with free notification.
    void Hold(TImageList*& Images, TImageList* Value);
    void UpdateRows() override;
    void PaintHeader();
    void PaintItem(const TListItem& Item, const TRect& Row);

    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
    TViewStyle viewStyle_ = vsIcon;
    TImageList* smallImages_ = nullptr;
    TImageList* stateImages_ = nullptr;
    bool columnClick_ = true;
    bool readOnly_ = false;
    TListItem* selected_ = nullptr;
};

class TListView : public TCustomListView {
public:
    using TCustomListView::TCustomListView;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};
