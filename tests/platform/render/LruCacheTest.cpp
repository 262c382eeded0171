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

}  // namespace
