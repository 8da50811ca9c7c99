/*
 * Keeps items and their collection linked both ways: an item joins or leaves through
 * SetCollection, whose calls to the private InsertItem and RemoveItem set the item's collection_
 * and id_. Deleting an item takes it out of the list, so emptying means deleting the last item
 * until none is left. Each insert, removal, move or item change calls Update unless updateCount_
 * is above zero; updates nest, and the last EndUpdate reports once with a null item.
 */
#include "platform/classes/core/Collection.h"

#include "platform/classes/core/ClassBuilder.h"

#include <algorithm>

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

const TMetaClass& TCollectionItem::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCollectionItem>("TCollectionItem", nullptr).Build();
    return Class;
}

// Leaves the old collection first, then joins the new one as its last item; collection_ itself is
// set only by InsertItem and RemoveItem.
void TCollectionItem::SetCollection(TCollection* Value)
{
    if (Value == collection_)
        return;
    if (collection_)
        collection_->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

int32_t TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    const auto& Items = collection_->items_;
    return static_cast<int32_t>(std::find(Items.begin(), Items.end(), this) - Items.begin());
}

void TCollectionItem::SetIndex(int32_t Value)
{
    const int32_t Current = Index();
    // Without a collection nothing moves. MoveItem clamps the target: with three items,
    // SetIndex(7) ends at 2 and SetIndex(-4) at 0.
    if (Current >= 0 && Current != Value)
        collection_->MoveItem(Current, Value);
}

void TCollectionItem::Changed(bool AllItems)
{
    if (collection_)
        collection_->ItemChanged(AllItems ? nullptr : this);
}

namespace {

// Holds a collection's update open for a scope, also when it is left by an
// exception.
class TUpdateScope {
public:
    explicit TUpdateScope(TCollection& Collection) : collection_(Collection) { collection_.BeginUpdate(); }
    ~TUpdateScope() { collection_.EndUpdate(); }
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TCollection& collection_;
};

} // namespace

TCollection::TCollection(const TMetaClass& ItemClass, TPersistent* Owner) : itemClass_(&ItemClass), owner_(Owner)
{
}

TCollection::~TCollection()
{
    // Raising updateCount_ without lowering it keeps the deletions below from calling Update
    // during teardown.
    ++updateCount_;
    while (!items_.empty())
        delete items_.back();
}

TCollectionItem* TCollection::Items(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError::IndexOutOfBounds(Index);
    return items_[static_cast<std::size_t>(Index)];
}

void TCollection::SetItems(int32_t Index, TCollectionItem* Value)
{
    Items(Index)->Assign(Value);
}

TCollectionItem* TCollection::FindItemID(int32_t ID) const
{
    for (TCollectionItem* Item : items_)
        if (Item->id_ == ID)
            return Item;
    return nullptr;
}

TCollectionItem* TCollection::Add()
{
    // CreateInstance receives this collection, and the TCollectionItem constructor appends the
    // item through SetCollection.
    return static_cast<TCollectionItem*>(itemClass_->CreateInstance(this));
}

TCollectionItem* TCollection::Insert(int32_t Index)
{
    TCollectionItem* Item = Add();
    Item->SetIndex(Index);
    return Item;
}

void TCollection::Delete(int32_t Index)
{
    delete Items(Index);
}

void TCollection::Clear()
{
    if (items_.empty())
        return;
    // The deletions report one Update(null) when the scope closes, not one per item.
    TUpdateScope Scope(*this);
    while (!items_.empty())
        delete items_.back();
}

void TCollection::BeginUpdate()
{
    ++updateCount_;
}

void TCollection::EndUpdate()
{
    // The guard stops an unmatched EndUpdate below zero. Begin, Begin, End leaves 1 and reports
    // nothing; the next End reaches 0 and calls Update(null).
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

void TCollection::Assign(TPersistent* Source)
{
    auto* Other = dynamic_cast<TCollection*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this, Clear would empty Source before it is copied.
    if (Other == this)
        return;
    // The nested Clear and every Add report nothing; the scope reports once at the end.
    TUpdateScope Scope(*this);
    Clear();
    for (TCollectionItem* Item : Other->items_)
        Add()->Assign(Item);
}

void TCollection::Update(TCollectionItem*)
{
}

void TCollection::Changed()
{
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item)
{
    items_.push_back(Item);
    Item->collection_ = this;
    // nextId_ only grows, so an ID is never handed out twice and FindItemID no longer finds a
    // deleted item's ID.
    Item->id_ = nextId_++;
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    items_.erase(std::find(items_.begin(), items_.end(), Item));
    Item->collection_ = nullptr;
    Changed();
}

void TCollection::MoveItem(int32_t From, int32_t To)
{
    To = std::clamp(To, 0, Count() - 1);
    TCollectionItem* Item = items_[static_cast<std::size_t>(From)];
    items_.erase(items_.begin() + From);
    items_.insert(items_.begin() + To, Item);
    Changed();
}

void TCollection::ItemChanged(TCollectionItem* Item)
{
    if (updateCount_ == 0)
        Update(Item);
}
