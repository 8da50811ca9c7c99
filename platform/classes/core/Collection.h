// A collection: an owned, ordered list of items of one class, which form files
// store as "< item ... end >". Changes reach the virtual Update unless an
// update (BeginUpdate/EndUpdate) is open, which reports once when it closes.
#pragma once

#include "platform/classes/core/MetaClass.h"
#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
public:
    // Joins Collection (if any) as its last item.
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    static const TMetaClass& StaticClass();
    // Every item class overrides this with its own StaticClass().
    virtual const TMetaClass& ClassType() const { return StaticClass(); }
    std::string ClassName() const final { return ClassType().Name(); }

    TCollection* Collection() const { return collection_; }
    // Moves the item to the end of Value (or out of any collection).
    void SetCollection(TCollection* Value);
    int32_t Index() const;
    void SetIndex(int32_t Value);
    // A number unique in its collection for the collection's lifetime.
    int32_t ID() const { return id_; }

protected:
    // Tells the collection that this item (or, with AllItems, every item)
    // changed.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int32_t id_ = 0;
};

class TCollection : public TPersistent {
public:
    explicit TCollection(const TMetaClass& ItemClass, TPersistent* Owner = nullptr);
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    std::string ClassName() const override { return "TCollection"; }

    const TMetaClass& ItemClass() const { return *itemClass_; }
    TPersistent* Owner() const { return owner_; }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    TCollectionItem* Items(int32_t Index) const;
    // Assigns Value to the item at Index.
    void SetItems(int32_t Index, TCollectionItem* Value);
    TCollectionItem* FindItemID(int32_t ID) const;

    TCollectionItem* Add();
    TCollectionItem* Insert(int32_t Index);
    void Delete(int32_t Index);
    void Clear();

    void BeginUpdate();
    void EndUpdate();
    int32_t UpdateCount() const { return updateCount_; }

    // Replaces the items with copies of Source's items (item by item Assign).
    void Assign(TPersistent* Source) override;

protected:
    // After a change: the changed item, or null when any item may have changed.
    virtual void Update(TCollectionItem* Item);
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void MoveItem(int32_t From, int32_t To);
    void ItemChanged(TCollectionItem* Item);

    const TMetaClass* itemClass_;
    TPersistent* owner_;
    std::vector<TCollectionItem*> items_;
    int32_t nextId_ = 0;
    int32_t updateCount_ = 0;
};
