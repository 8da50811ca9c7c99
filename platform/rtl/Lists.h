// The runtime's pointer list and its locked variant. Neither owns the items it
// holds. Every index is checked and a bad one raises EListError.
#pragma once

#include "platform/rtl/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace detail {

// Moves the element at From to To, shifting the ones between by one; both
// indexes must be valid.
template <class Vector>
void MoveElement(Vector& items, int32_t From, int32_t To)
{
    const auto from = items.begin() + From;
    const auto to = items.begin() + To;
    if (From < To)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

} // namespace detail

// How a list that refuses duplicates treats one (shared with TStringList).
enum TDuplicates { dupIgnore, dupAccept, dupError };

// < 0, 0 or > 0 as Item1 sorts before, with or after Item2.
using TListSortCompare = std::function<int32_t(void* Item1, void* Item2)>;

class TList : public TObject {
public:
    std::string ClassName() const override { return "TList"; }

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Room reserved for items; growing adds a quarter of it (at least 4, 16
    // past 8 items), so appending costs amortised constant time.
    int32_t Capacity() const { return capacity_; }
    // A capacity below Count raises "List capacity out of bounds (%d)".
    void SetCapacity(int32_t NewCapacity);

    void* Items(int32_t Index) const;
    void SetItems(int32_t Index, void* Item);
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

    int32_t Add(void* Item);
    // Index may be Count (appends).
    void Insert(int32_t Index, void* Item);
    void Delete(int32_t Index);
    // Deletes the first occurrence of Item and gives its index, or -1.
    int32_t Remove(void* Item);
    int32_t IndexOf(void* Item) const;
    void Exchange(int32_t Index1, int32_t Index2);
    void Move(int32_t CurIndex, int32_t NewIndex);
    void Clear();
    // Removes the null items.
    void Pack();
    // Items that compare equal keep their order.
    void Sort(const TListSortCompare& Compare);
    // Grows the capacity when the list is full.
    TList* Expand();

private:
    void CheckIndex(int32_t Index) const;

    std::vector<void*> items_;
    int32_t capacity_ = 0;
};

// A TList behind a lock, for lists that several threads share. LockList gives
// the list and holds the lock until UnlockList; the same thread may lock again.
class TThreadList : public TObject {
public:
    std::string ClassName() const override { return "TThreadList"; }

    TList* LockList();
    void UnlockList();

    // With dupIgnore (the default) an item already present is not added
    // again; dupError raises "List does not allow duplicates ($0%x)".
    void Add(void* Item);
    void Remove(void* Item);
    void Clear();

    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }

private:
    std::recursive_mutex mutex_;
    TList list_;
    TDuplicates duplicates_ = dupIgnore;
};
