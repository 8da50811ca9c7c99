/*
 * Implements the pointer list over a std::vector, with a separate capacity_ count that grows in
 * steps through Expand. TThreadList wraps one TList behind a recursive mutex. Indexes are checked
 * before access, and Add and Insert go through Expand.
 */
#include "platform/rtl/Lists.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace {

int32_t GrowthOf(int32_t capacity)
{
    // Growth of 4 up to 8, 16 up to 64, then a quarter. Capacities run 0, 4, 8, 12, 28, 44, 60,
    // 76, 95.
    if (capacity > 64)
        return capacity / 4;
    return capacity > 8 ? 16 : 4;
}

} // namespace

void TList::CheckIndex(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError::IndexOutOfBounds(Index);
}

void TList::SetCapacity(int32_t NewCapacity)
{
    // capacity_ is the figure Capacity reports; the vector may reserve more than it.
    if (NewCapacity < Count())
        throw EListError("List capacity out of bounds (" + IntToStr(NewCapacity) + ")");
    items_.reserve(static_cast<std::size_t>(NewCapacity));
    capacity_ = NewCapacity;
}

void* TList::Items(int32_t Index) const
{
    CheckIndex(Index);
    return items_[static_cast<std::size_t>(Index)];
}

void TList::SetItems(int32_t Index, void* Item)
{
    CheckIndex(Index);
    items_[static_cast<std::size_t>(Index)] = Item;
}

int32_t TList::Add(void* Item)
{
    const int32_t index = Count();
    Insert(index, Item);
    return index;
}

void TList::Insert(int32_t Index, void* Item)
{
    if (Index < 0 || Index > Count())
        throw EListError::IndexOutOfBounds(Index);
    Expand();
    items_.insert(items_.begin() + Index, Item);
}

void TList::Delete(int32_t Index)
{
    CheckIndex(Index);
    items_.erase(items_.begin() + Index);
}

int32_t TList::Remove(void* Item)
{
    const int32_t index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

int32_t TList::IndexOf(void* Item) const
{
    const auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

void TList::Exchange(int32_t Index1, int32_t Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(items_[static_cast<std::size_t>(Index1)], items_[static_cast<std::size_t>(Index2)]);
}

void TList::Move(int32_t CurIndex, int32_t NewIndex)
{
    // Equal indexes return before any check.
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    detail::MoveElement(items_, CurIndex, NewIndex);
}

void TList::Clear()
{
    items_.clear();
    // Also gives back the storage, so Capacity is 0 again.
    items_.shrink_to_fit();
    capacity_ = 0;
}

void TList::Pack()
{
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

void TList::Sort(const TListSortCompare& Compare)
{
    // Compare's sign becomes the strict less-than that std::stable_sort expects.
    std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return Compare(a, b) < 0; });
}

TList* TList::Expand()
{
    // capacity_ grows only here or through SetCapacity; Delete and Pack leave it, so Count may sit
    // below it.
    if (Count() == capacity_)
        SetCapacity(capacity_ + GrowthOf(capacity_));
    return this;
}

TList* TThreadList::LockList()
{
    mutex_.lock();
    return &list_;
}

void TThreadList::UnlockList()
{
    mutex_.unlock();
}

void TThreadList::Add(void* Item)
{
    std::lock_guard lock(mutex_);
    // With dupIgnore, an item already present is dropped silently.
    if (duplicates_ == dupAccept || list_.IndexOf(Item) < 0) {
        list_.Add(Item);
        return;
    }
    if (duplicates_ == dupError) {
        char hex[2 * sizeof(void*) + 1];
        // The item's address goes into the message as upper-case hex.
        std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(Item)));
        throw EListError(std::string("List does not allow duplicates ($0") + hex + ")");
    }
}

void TThreadList::Remove(void* Item)
{
    std::lock_guard lock(mutex_);
    list_.Remove(Item);
}

void TThreadList::Clear()
{
    std::lock_guard lock(mutex_);
    list_.Clear();
}
