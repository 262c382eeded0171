// The stream operators, on plain subjects and observable values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/rx/Property.h"
#include "platform/rx/Subject.h"

using rx::Property;
using rx::Subject;
using rx::Subscription;

// Builds chains of operators on a source, pushes values in by hand and compares what the final
// callback collected. A chain does nothing until it is subscribed to, and the local Subscription
// keeps that link alive for the length of the test. Where the end of a link matters, ObserverCount
// on the source shows whether the chain has let go upstream, which the collected values alone
// would not prove.
TEST(Operators, WhereAndSelectFilterAndMapAndPassTheCompletionOn) {
    Subject<int> s;
    std::vector<std::string> seen;
    bool completed = false;
    Subscription sub = s.Where([](int v) { return v % 2 == 0; })
                           .Select([](int v) { return std::to_string(v * 10); })
                           .Subscribe([&](const std::string& v) { seen.push_back(v); }, [&] { completed = true; });
    for (int i = 1; i <= 5; ++i) s.OnNext(i);
    s.OnCompleted();
    // Of 1 to 5 only 2 and 4 pass the filter, then become "20" and "40".
    EXPECT_EQ(seen, std::vector<std::string>({"20", "40"}));
    EXPECT_TRUE(completed);
}

TEST(Operators, SkipCountsPerSubscriptionAndSkipsAPropertysCurrentValue) {
    Property<bool> pressed(false);
    std::vector<bool> changes;
    Subscription sub = pressed.Skip(1).Subscribe([&](bool v) { changes.push_back(v); });
    EXPECT_TRUE(changes.empty());
    pressed.SetValue(true);
    pressed.SetValue(false);
    EXPECT_EQ(changes, std::vector<bool>({true, false}));

    Subject<int> s;
    // The count must belong to each subscription, not to this shared stream object, or the second
    // subscriber would inherit the first one's progress.
    auto skipped = s.Skip(2);
    std::vector<int> one, two;
    Subscription s1 = skipped.Subscribe([&](int v) { one.push_back(v); });
    s.OnNext(1);
    Subscription s2 = skipped.Subscribe([&](int v) { two.push_back(v); });
    s.OnNext(2);
    s.OnNext(3);
    s.OnNext(4);
    EXPECT_EQ(one, std::vector<int>({3, 4}));
    // This one joined after 1 had gone by, so 2 and 3 are its two skipped values.
    EXPECT_EQ(two, std::vector<int>({4}));
}

TEST(Operators, FirstTakesOneValueCompletesAndEndsTheUpstreamLink) {
    Subject<int> s;
    std::vector<int> seen;
    int completions = 0;
    Subscription sub = s.First().Subscribe([&](int v) { seen.push_back(v); }, [&] { ++completions; });
    s.OnNext(7);
    s.OnNext(8);
    EXPECT_EQ(seen, std::vector<int>({7}));
    EXPECT_EQ(completions, 1);
    // The link upstream is gone although `sub` is still held.
    EXPECT_EQ(s.ObserverCount(), 0u);

    // On an observable value the current value is the first one, delivered at subscription.
    Property<bool> shown(true);
    int calls = 0;
    Subscription once = shown.Where([](bool v) { return v; }).First().Subscribe([&](bool) { ++calls; });
    shown.SetValue(false);
    shown.SetValue(true);
    // The replayed true used up First, so the later true is not counted.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shown.ObserverCount(), 0u);
}

TEST(Operators, FirstAfterSkipTakesTheSecondValue) {
    Subject<int> ticks;
    std::vector<int> seen;
    Subscription sub = ticks.Skip(1).First().Subscribe([&](int v) { seen.push_back(v); });
    ticks.OnNext(1);
    ticks.OnNext(2);
    ticks.OnNext(3);
    // Skip drops 1, First takes 2 and ends the chain before 3.
    EXPECT_EQ(seen, std::vector<int>({2}));
}

TEST(Operators, PairwisePrimesOnTheFirstValue) {
    Property<float> value(10);
    std::vector<std::pair<float, float>> pairs;
    Subscription sub = value.Pairwise().Subscribe([&](const std::pair<float, float>& p) { pairs.push_back(p); });
    EXPECT_TRUE(pairs.empty());  // the current value only primes the pair
    value.ForcePublish();        // re-publishing shows the current value as (cur, cur)
    value.SetValue(25);
    value.SetValue(30);
    using P = std::pair<float, float>;
    EXPECT_EQ(pairs, std::vector<P>({P{10, 10}, P{10, 25}, P{25, 30}}));
}

TEST(Operators, DisposingAChainEndsItsSourceLink) {
    Subject<int> s;
    int calls = 0;
    Subscription sub =
        s.Where([](int) { return true; }).Select([](int v) { return v; }).Pairwise().Subscribe([&](auto&&) {
            ++calls;
        });
    // Three operators still make a single observer on the source.
    EXPECT_EQ(s.ObserverCount(), 1u);
    sub.Dispose();
    EXPECT_EQ(s.ObserverCount(), 0u);
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(calls, 0);
}
