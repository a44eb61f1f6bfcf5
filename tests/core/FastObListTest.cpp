/*
 * Checks the pointer list CFastObList and its owning form CFastDObList: growth, the removal
 * variants, truncation, set comparisons and deletion of owned objects. Elements are told apart by
 * address alone. The first three tests put stack objects into plain CFastObList instances, which
 * must not delete them, while the last one uses heap objects and a live counter to see who
 * deletes.
 */
#include <gtest/gtest.h>

#include "core/CFastObList.h"

namespace {

// The default constructor adds one and the destructor takes one away, so a deletion by the list
// shows up as a drop in s_nAlive.
struct CCounted : CObject {
    static inline int s_nAlive = 0;
    CCounted() { ++s_nAlive; }
    ~CCounted() override { --s_nAlive; }
};

TEST(FastObList, GrowsPastInlineStoreAndRemovesFast) {
    CObject items[25];
    CFastObList list;
    for (auto& o : items) list.Add(&o);
    ASSERT_EQ(list.GetCount(), 25);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(list[i], &items[i]);

    EXPECT_TRUE(list.RemoveFast(&items[3]));  // the last element takes its place
    EXPECT_EQ(list[3], &items[24]);
    EXPECT_EQ(list.GetCount(), 24);
    // The order is now 0, 1, 2, 24, 4 and so on; Remove closes the gap by shifting, so item 1
    // moves to index 0.
    EXPECT_TRUE(list.Remove(&items[0]));      // order kept
    EXPECT_EQ(list[0], &items[1]);
    EXPECT_FALSE(list.Remove(&items[0]));
}

TEST(FastObList, RemovesTheLastOccurrenceAndTruncates) {
    CObject a, b, c;
    CFastObList list;
    for (CObject* p : {&a, &b, &a, &c}) list.Add(p);
    EXPECT_TRUE(list.RemoveFastLast(&a));  // the second a; c takes its place
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(list[2], &c);
    EXPECT_TRUE(list.RemoveFastLast(&c));  // the last element itself
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_FALSE(list.RemoveFastLast(&c));

    list.Truncate(5);  // longer than the list: nothing changes
    EXPECT_EQ(list.GetCount(), 2);
    list.Truncate(1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list[0], &a);
    list.Truncate(-1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.RemoveFastLast(&a));
}

TEST(FastObList, SetQueries) {
    CObject a, b, c;
    CFastObList x, y, empty;
    x.Add(&a);
    x.Add(&b);
    y.Add(&b);
    y.Add(&a);
    EXPECT_TRUE(x.ContainsAll(y));
    EXPECT_TRUE(x.ContainsAll(empty));
    EXPECT_TRUE(x.ContainsAll(x));
    EXPECT_FALSE(x.IsEqualOrdered(y));
    EXPECT_TRUE(x.IsEqualUnordered(y));
    y.Add(&c);
    EXPECT_FALSE(x.ContainsAll(y));
    EXPECT_TRUE(x.ContainsAny(y));
    EXPECT_FALSE(x.AddUnique(&a));
    EXPECT_TRUE(x.AddUnique(&c));
}

TEST(FastObList, OwningListDeletesAndCopiesDoNot) {
    {
        CFastDObList owned;
        for (int i = 0; i < 12; ++i) owned.Add(new CCounted);
        CFastObList view(owned);  // a copy never owns
        EXPECT_FALSE(view.OwnsObjects());
        EXPECT_EQ(CCounted::s_nAlive, 12);
        owned.RemoveAll();
        EXPECT_EQ(CCounted::s_nAlive, 0);
        // Left in the list on purpose, so that the end of the scope tests the destructor and not
        // just RemoveAll.
        owned.Add(new CCounted);
    }
    EXPECT_EQ(CCounted::s_nAlive, 0);
}

}  // namespace
