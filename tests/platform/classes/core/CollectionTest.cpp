/*
 * Exercises TCollection with test column items: adding, inserting and deleting while checking
 * order, owning collection and IDs, moving items between collections, batching change reports with
 * nested BeginUpdate/EndUpdate, and copying with Assign. A small subclass records every Update
 * call, so the tests can see when a change is reported and for which item.
 */
#include "platform/classes/core/Collection.h"

#include "tests/support/TestClasses.h"

#include <gtest/gtest.h>

namespace {

// Records each Update call in order; in these tests an Add is reported with a null item and a
// property change with the item itself.
class TCountingCollection : public TCollection {
public:
    TCountingCollection() : TCollection(TTestColumn::StaticClass()) {}
    std::vector<TCollectionItem*> Updates;

protected:
    void Update(TCollectionItem* Item) override { Updates.push_back(Item); }
};

// Items returns the base item pointer; the cast holds because every collection passed here is
// built for TTestColumn.
TTestColumn* Column(TCollection& C, int32_t Index)
{
    return static_cast<TTestColumn*>(C.Items(Index));
}

} // namespace

// IDs follow creation order, not position: A is 0, B is 1 and Front is 2 although Front sits at
// index 0. Deleting index 1 removes A, so FindItemID(0) finds nothing and the next Add gets 3.
TEST(Collection, AddInsertDeleteKeepOrderAndIds)
{
    TCollection Columns(TTestColumn::StaticClass());
    auto* A = static_cast<TTestColumn*>(Columns.Add());
    auto* B = static_cast<TTestColumn*>(Columns.Add());
    auto* Front = static_cast<TTestColumn*>(Columns.Insert(0));
    ASSERT_EQ(Columns.Count(), 3);
    EXPECT_EQ(Columns.Items(0), Front);
    EXPECT_EQ(A->Index(), 1);
    EXPECT_EQ(A->Collection(), &Columns);
    EXPECT_EQ(Front->ID(), 2);
    Columns.Delete(1);
    EXPECT_EQ(Columns.Count(), 2);
    EXPECT_EQ(Columns.FindItemID(1), B);
    EXPECT_EQ(Columns.FindItemID(0), nullptr);
    EXPECT_EQ(Columns.Add()->ID(), 3) << "IDs are never reused";
    EXPECT_THROW(Columns.Items(3), EListError);
    EXPECT_THROW(Columns.Delete(-1), EListError);
    // An index past the end is clamped to the last position, here 2 of 3 items.
    B->SetIndex(10);
    EXPECT_EQ(B->Index(), 2);
}

TEST(Collection, ItemsMoveBetweenCollectionsAndLeaveWhenDeleted)
{
    TCollection First(TTestColumn::StaticClass()), Second(TTestColumn::StaticClass());
    TCollectionItem* Item = First.Add();
    // Moving the item takes it out of its old collection before adding it to the new one.
    Item->SetCollection(&Second);
    EXPECT_EQ(First.Count(), 0);
    EXPECT_EQ(Second.Items(0), Item);
    // Deleting an item directly also unlinks it from the collection that holds it.
    delete Item;
    EXPECT_EQ(Second.Count(), 0);
}

TEST(Collection, UpdatesAreReportedOnceForAnOpenUpdate)
{
    TCountingCollection Columns;
    auto* Item = static_cast<TTestColumn*>(Columns.Add());
    Item->SetWidth(3);
    EXPECT_EQ(Columns.Updates, (std::vector<TCollectionItem*>{nullptr, Item}));
    Columns.Updates.clear();
    // Two opens need two closes; only the outer EndUpdate reports, once and with a null item for
    // the whole collection, rather than once per change made inside.
    Columns.BeginUpdate();
    Columns.BeginUpdate();
    Columns.Add();
    Item->SetWidth(4);
    Columns.EndUpdate();
    EXPECT_TRUE(Columns.Updates.empty());
    Columns.EndUpdate();
    Columns.EndUpdate(); // one too many: ignored
    EXPECT_EQ(Columns.Updates, (std::vector<TCollectionItem*>{nullptr}));
    EXPECT_EQ(Columns.UpdateCount(), 0);
}

TEST(Collection, AssignCopiesItemByItem)
{
    TCollection Source(TTestColumn::StaticClass()), Dest(TTestColumn::StaticClass());
    static_cast<TTestColumn*>(Source.Add())->SetCaption("Title");
    static_cast<TTestColumn*>(Source.Add())->SetWidth(7);
    Dest.Add();
    Dest.Add();
    Dest.Add();
    // Assign makes Dest match Source in count, so Dest's third item is dropped, and copies each
    // item's properties into Dest's own items instead of sharing Source's.
    Dest.Assign(&Source);
    ASSERT_EQ(Dest.Count(), 2);
    EXPECT_EQ(Column(Dest, 0)->Caption(), "Title");
    EXPECT_EQ(Column(Dest, 1)->Width(), 7);
    EXPECT_NE(Dest.Items(0), Source.Items(0));
    TTestFont Font;
    // Assigning from an unrelated kind of object throws and leaves the existing items untouched.
    EXPECT_THROW(Dest.Assign(&Font), EConvertError);
    EXPECT_EQ(Dest.Count(), 2);
}
