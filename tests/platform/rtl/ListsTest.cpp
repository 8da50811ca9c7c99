/*
 * Checks the pointer list and its locked thread variant: indexing and the errors for bad indexes,
 * moving and exchanging items, packing out nulls, stable sorting, capacity growth, duplicate
 * policies and locking from several threads. The fixture's items are addresses in a small int
 * array, so Numbers can turn a list back into slot numbers. Each test then compares the whole
 * contents after a change.
 */
#include "platform/rtl/Lists.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Items are the addresses of a small array, so a test can name them by number.
class ListTest : public ::testing::Test {
protected:
    void* P(int i) { return &slots_[i]; }
    // Each item is turned back into its slot number by pointer subtraction, and a null item
    // becomes -1. For example, &slots_[3] yields 3.
    std::vector<int> Numbers(const TList& list)
    {
        std::vector<int> result;
        for (int32_t i = 0; i < list.Count(); ++i)
            result.push_back(list.Items(i) ? static_cast<int>(static_cast<int*>(list.Items(i)) - slots_) : -1);
        return result;
    }
    void Fill(TList& list, std::initializer_list<int> numbers)
    {
        // A negative number adds a null item, which is how the Pack case gets holes to remove.
        for (int n : numbers)
            list.Add(n < 0 ? nullptr : P(n));
    }

    int slots_[10] = {};
};

// Passes only if the action throws EListError with the index, exactly as given, in its message. A
// normal return fails the test, and any other exception type propagates out of the helper.
void ExpectIndexError(const std::function<void()>& action, int32_t index)
{
    try {
        action();
        FAIL() << "no error for index " << index;
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
    }
}

} // namespace

TEST_F(ListTest, AddInsertDeleteRemoveAndIndexOf)
{
    TList list;
    EXPECT_EQ(list.Add(P(1)), 0);
    EXPECT_EQ(list.Add(P(2)), 1);
    list.Insert(0, P(0));
    list.Insert(3, P(3)); // Count itself appends
    list.Add(P(1));
    EXPECT_EQ(Numbers(list), (std::vector<int>{0, 1, 2, 3, 1}));
    EXPECT_EQ(list.IndexOf(P(1)), 1);
    // Remove returns the index the removed item had. A missing item gives -1.
    EXPECT_EQ(list.Remove(P(1)), 1); // the first occurrence only
    EXPECT_EQ(list.Remove(P(9)), -1);
    list.Delete(0);
    EXPECT_EQ(Numbers(list), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(list.First(), P(2));
    EXPECT_EQ(list.Last(), P(1));
    list.SetItems(1, P(7));
    EXPECT_EQ(list.Items(1), P(7));
}

TEST_F(ListTest, BadIndexesRaiseWithTheIndex)
{
    TList list;
    // On an empty list, First reports index 0 and Last reports Count - 1, which is -1.
    ExpectIndexError([&] { list.First(); }, 0);
    ExpectIndexError([&] { list.Last(); }, -1);
    Fill(list, {0, 1});
    ExpectIndexError([&] { list.Items(2); }, 2);
    ExpectIndexError([&] { list.SetItems(-1, nullptr); }, -1);
    // Insert allows indexes up to Count (2 here), so 3 is the first refused index. Move's target
    // at 2 is refused because Move needs an existing slot.
    ExpectIndexError([&] { list.Insert(3, nullptr); }, 3);
    ExpectIndexError([&] { list.Delete(2); }, 2);
    ExpectIndexError([&] { list.Exchange(0, 5); }, 5);
    ExpectIndexError([&] { list.Move(0, 2); }, 2);
    EXPECT_EQ(Numbers(list), (std::vector<int>{0, 1})); // nothing changed
}

TEST_F(ListTest, MoveAndExchangeKeepTheOtherItemsInOrder)
{
    struct Case {
        int from;
        int to;
        std::vector<int> result;
    };
    // Move takes the item out and reinserts it at the target. For {0, 3}, removing 0 leaves 1,2,3,
    // and inserting at 3 gives 1,2,3,0.
    const Case cases[] = {
        {0, 3, {1, 2, 3, 0}},
        {3, 0, {3, 0, 1, 2}},
        {1, 2, {0, 2, 1, 3}},
        {2, 2, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        TList list;
        Fill(list, {0, 1, 2, 3});
        list.Move(c.from, c.to);
        EXPECT_EQ(Numbers(list), c.result) << c.from << "->" << c.to;
    }
    TList list;
    Fill(list, {0, 1, 2});
    list.Exchange(0, 2);
    EXPECT_EQ(Numbers(list), (std::vector<int>{2, 1, 0}));
}

TEST_F(ListTest, PackSortAndClear)
{
    TList list;
    // Pack drops every null item and keeps the remaining order, duplicates included.
    Fill(list, {-1, 3, -1, 1, 3, -1});
    list.Pack();
    EXPECT_EQ(Numbers(list), (std::vector<int>{3, 1, 3}));

    // Sorting by a key that ties keeps tied items in their order.
    TList pairs;
    Fill(pairs, {5, 2, 4, 3, 0});
    // The key is slot/2, so 5,2,4,3,0 have keys 2,1,2,1,0. A stable sort gives 0, then 2,3 (key 1,
    // in input order), then 5,4 (key 2, in input order).
    pairs.Sort(
        [this](void* a, void* b) { return (static_cast<int*>(a) - slots_) / 2 - (static_cast<int*>(b) - slots_) / 2; });
    EXPECT_EQ(Numbers(pairs), (std::vector<int>{0, 2, 3, 5, 4}));

    // Clear releases the storage as well, so Capacity drops to 0 and not only Count.
    pairs.Clear();
    EXPECT_EQ(pairs.Count(), 0);
    EXPECT_EQ(pairs.Capacity(), 0);
}

TEST_F(ListTest, CapacityGrowsInStepsAndNeverBelowCount)
{
    TList list;
    std::vector<int32_t> capacities;
    // Records each distinct capacity once while 100 items are added one at a time.
    for (int i = 0; i < 100; ++i) {
        list.Add(nullptr);
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    // The steps are +4 up to 12, then +16, then a quarter of the current capacity: 76 + 19 = 95
    // and 95 + 23 = 118.
    EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    // A capacity below Count (100) is refused.
    EXPECT_THROW(list.SetCapacity(99), EListError);
    list.SetCapacity(100);
    EXPECT_EQ(list.Capacity(), 100);
    // Expand on a full list grows by a quarter, 100 + 25 = 125, and returns the list itself so the
    // call can be chained.
    EXPECT_EQ(list.Expand()->Capacity(), 125);
}

TEST_F(ListTest, ThreadListDuplicatesAndLocking)
{
    TThreadList shared;
    shared.Add(P(1));
    shared.Add(P(1)); // ignored by default
    shared.SetDuplicates(dupAccept);
    shared.Add(P(1));
    shared.SetDuplicates(dupError);
    // With dupError, adding an item already present raises instead of being skipped.
    EXPECT_THROW(shared.Add(P(1)), EListError);
    shared.Add(P(2));
    {
        // The inner list stays locked until UnlockList, so calls that lock and unlock around it
        // must be paired.
        TList* list = shared.LockList();
        EXPECT_EQ(Numbers(*list), (std::vector<int>{1, 1, 2}));
        shared.Remove(P(1)); // the owner of the lock may lock again
        EXPECT_EQ(Numbers(*list), (std::vector<int>{1, 2}));
        shared.UnlockList();
    }

    shared.Clear();
    shared.SetDuplicates(dupAccept);
    std::vector<std::thread> threads;
    // Four threads each add 1000 items with duplicates accepted. The total of 4000 shows that no
    // add was lost while the threads contended for the lock.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                shared.Add(P(i % 10));
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(shared.LockList()->Count(), 4000);
    shared.UnlockList();
}
