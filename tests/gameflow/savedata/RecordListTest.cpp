/*
 * Pins down the bookkeeping a RecordList keeps beside its items: the capacity and the change
 * counter. The tests drive it through Add, Set, Insert, RemoveAt and Clear and through the
 * factories CopyOf and Stored, then read both numbers back.
 */
#include "platform/nrbf/RecordList.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RecordList, GrowsAndCountsChangesAsThePlatformListDoes) {
    RecordList<int> l;
    EXPECT_EQ(l.Capacity(), 0);
    std::vector<int> capacities;
    for (int i = 0; i < 17; ++i) {
        l.Add(i);
        capacities.push_back(l.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
    EXPECT_EQ(l.Version(), 17);

    // The list holds 0 to 16 here. The three edits leave -1, 0, 1, 2, 30, 5 and so on, and each
    // adds one to the counter: 17 becomes 20.
    l.Set(3, 30);
    l.Insert(0, -1);
    l.RemoveAt(5);
    EXPECT_EQ(l.Version(), 20);
    EXPECT_EQ(l[0], -1);
    EXPECT_EQ(l[4], 30);
    EXPECT_EQ(l.Count(), 17);

    l.Clear();  // keeps the backing array
    EXPECT_TRUE(l.Empty());
    EXPECT_EQ(l.Capacity(), 32);
    EXPECT_EQ(l.Version(), 21);
}

TEST(RecordList, ACopyFitsItsItemsAndStartsItsCounterAfresh) {
    RecordList<int> l{1, 2, 3, 4, 5};
    EXPECT_EQ(l.Capacity(), 8);
    RecordList<int> copy = RecordList<int>::CopyOf(l);
    EXPECT_EQ(copy.Items(), l.Items());
    EXPECT_EQ(copy.Capacity(), 5);
    EXPECT_EQ(copy.Version(), 0);
    copy.Add(6);  // a full list doubles
    EXPECT_EQ(copy.Capacity(), 10);
    EXPECT_EQ(RecordList<int>::CopyOf(RecordList<int>()).Capacity(), 0);
}

TEST(RecordList, TheCounterWrapsLikeA32BitInteger) {
    auto l = RecordList<int>::Stored({7}, 1, std::numeric_limits<std::int32_t>::max());
    l.Set(0, 8);
    EXPECT_EQ(l.Version(), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
