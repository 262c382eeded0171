#include "platform/render/LruCache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LruCacheTest, TheLeastRecentlyUsedGoFirstByCountOrByCost) {
    LruCache<std::string, int> byCount(2);
    byCount.Put("a", 1);
    byCount.Put("b", 2);
    ASSERT_TRUE(byCount.Find("a"));  // now b is the oldest
    byCount.Put("c", 3);
    EXPECT_FALSE(byCount.Find("b"));
    EXPECT_EQ(*byCount.Find("a"), 1);
    EXPECT_EQ(*byCount.Find("c"), 3);
    byCount.Put("a", 10);  // replacing keeps the count
    EXPECT_EQ(byCount.Size(), 2u);
    EXPECT_EQ(*byCount.Find("a"), 10);

    LruCache<int, int> bytes(100);
    bytes.Put(1, 0, 40);
    bytes.Put(2, 0, 40);
    bytes.Put(3, 0, 40);  // 120 > 100: the first goes
    EXPECT_FALSE(bytes.Find(1));
    EXPECT_EQ(bytes.Cost(), 80u);
    bytes.Put(4, 0, 500);  // alone over the cap: it stays, everything else goes
    EXPECT_EQ(bytes.Size(), 1u);
    EXPECT_TRUE(bytes.Find(4));
    bytes.Put(4, 0, 10);
    EXPECT_EQ(bytes.Cost(), 10u);
}

TEST(LruCacheTest, ACapInBytesWithACapOnEntriesAndCostAddedLater) {
    // Capped at 100 bytes and at 3 entries: whichever is passed first lets the oldest go.
    LruCache<int, int> both(100, 3);
    for (int k = 1; k <= 4; ++k) both.Put(k, 0, 10);
    EXPECT_EQ(both.Size(), 3u);  // the entry cap: 1 went
    EXPECT_FALSE(both.Find(1));
    both.Put(5, 0, 80);  // 4 entries and 110 bytes: 2 goes, then 3 entries of 100 bytes fit
    EXPECT_FALSE(both.Find(2));
    EXPECT_EQ(both.Cost(), 100u);
    ASSERT_TRUE(both.Find(3));  // now 4 is the oldest
    both.Put(6, 0, 5);
    EXPECT_FALSE(both.Find(4));
    EXPECT_EQ(both.Size(), 3u);
    EXPECT_EQ(both.Cost(), 95u);

    // An entry that grows after it was put counts its new cost; it stays, older ones go.
    LruCache<int, int> growing(100);
    growing.Put(1, 0, 30);
    growing.Put(2, 0, 30);
    growing.Put(3, 0, 30);
    growing.AddCost(2, 40);  // 130 over 100: 1 goes (3 is newer than 1, 2 now the newest)
    EXPECT_FALSE(growing.Find(1));
    EXPECT_EQ(growing.Cost(), 100u);
    growing.AddCost(2, 10);  // 110: 3 goes
    EXPECT_FALSE(growing.Find(3));
    EXPECT_EQ(growing.Cost(), 80u);
    growing.AddCost(7, 500);  // absent: nothing changes
    EXPECT_EQ(growing.Cost(), 80u);
    growing.AddCost(2, 500);  // alone over the cap: it stays
    EXPECT_EQ(growing.Size(), 1u);
    EXPECT_EQ(growing.Cost(), 580u);
}

}  // namespace
