// Observable values, event streams, subscriptions and groups, without an engine.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rx/Group.h"
#include "platform/rx/Property.h"
#include "platform/rx/Subject.h"

using rx::Group;
using rx::Property;
using rx::Subject;
using rx::Subscription;

// Pins down how values, completion and the end of links behave for Property, Subject, Subscription
// and Group. A Property replays its current value to a new subscriber and then reports changes,
// while a Subject passes on only what arrives after subscribing. Subscription owns one link and
// Group owns many, so destroying or clearing either one stops the callbacks. Several tests change
// the subscriptions, or destroy the source, from inside a running callback, because those are the
// orders in which delivery is easiest to break.
TEST(Property, NewSubscriberGetsCurrentValueAndEqualValuesNotifyNobody) {
    Property<int> p(5);
    std::vector<int> a, b;
    Subscription sa = p.Subscribe([&](int v) { a.push_back(v); });
    EXPECT_EQ(a, std::vector<int>({5}));

    p.SetValue(5);  // equal: nobody hears it
    p.SetValue(7);
    // The replay gives 7, the value at this moment, and not the 5 that came before it.
    Subscription sb = p.Subscribe([&](int v) { b.push_back(v); });
    p.SetValue(7);
    p.SetValue(9);
    EXPECT_EQ(a, std::vector<int>({5, 7, 9}));
    EXPECT_EQ(b, std::vector<int>({7, 9}));
    EXPECT_EQ(p.Value(), 9);
}

TEST(Property, ForcedPublicationNotifiesWithoutAChange) {
    Property<std::string> p("x");
    std::vector<std::string> seen;
    Subscription s = p.Subscribe([&](const std::string& v) { seen.push_back(v); });
    p.ForcePublish();
    // Equal to the stored value, yet it is delivered. The three "x" results are the replay,
    // ForcePublish and this call.
    p.SetValueAndForceNotify("x");
    p.SetValueAndForceNotify("y");
    EXPECT_EQ(seen, std::vector<std::string>({"x", "x", "x", "y"}));
}

TEST(Property, SettingInsideADeliveryLeavesEverySubscriberOnTheCurrentValue) {
    Property<int> p(0);
    std::vector<int> first, last;
    Subscription s1 = p.Subscribe([&](int v) { first.push_back(v); });
    Subscription s2 = p.Subscribe([&](int v) {
        // This nested call runs while 1 is still being delivered, and the test on 1 stops it from
        // recursing again on 2.
        if (v == 1) p.SetValue(2);  // a reaction that corrects the value
    });
    // Subscribed after the correcting callback, so this is the one that would end on a stale 1 if
    // the outer delivery went on with its old value.
    Subscription s3 = p.Subscribe([&](int v) { last.push_back(v); });
    p.SetValue(1);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(last.empty());
    // Only the last value is checked, so whether a subscriber also sees the 1 on the way is left
    // open.
    EXPECT_EQ(first.back(), 2);
    EXPECT_EQ(last.back(), 2);
    EXPECT_EQ(p.Value(), 2);
}

TEST(Property, ACopyKeepsTheValueButNotTheSubscribers) {
    Property<int> p(3);
    int calls = 0;
    Subscription s = p.Subscribe([&](int) { ++calls; });
    Property<int> copy(p);
    EXPECT_EQ(copy.Value(), 3);
    EXPECT_EQ(copy.ObserverCount(), 0u);
    // A copy that shared the subscriber list would raise `calls` to 2 here.
    copy.SetValue(4);
    EXPECT_EQ(calls, 1);  // only the replay of p
    EXPECT_EQ(p.Value(), 3);
}

TEST(Subject, DeliversInSubscriptionOrderWithoutReplay) {
    Subject<int> s;
    using Seen = std::pair<char, int>;
    std::vector<Seen> log;
    s.OnNext(1);  // nobody listens: lost
    Subscription a = s.Subscribe([&](int v) { log.emplace_back('a', v); });
    Subscription b = s.Subscribe([&](int v) { log.emplace_back('b', v); });
    Subscription c = s.Subscribe([&](int v) { log.emplace_back('c', v); });
    s.OnNext(2);
    // Removing the middle link must keep the order of the others: a, then c.
    b.Dispose();
    s.OnNext(3);
    EXPECT_EQ(log, std::vector<Seen>({{'a', 2}, {'b', 2}, {'c', 2}, {'a', 3}, {'c', 3}}));
}

TEST(Subject, SubscribingDuringADeliveryMissesThatValueOnly) {
    Subject<int> s;
    std::vector<int> late;
    std::optional<Subscription> added;
    Subscription a = s.Subscribe([&](int v) {
        // The optional guards against subscribing again on the second value, and holds the new
        // link after the callback returns.
        if (!added) added = s.Subscribe([&](int w) { late.push_back(w); });
        (void)v;
    });
    s.OnNext(1);
    EXPECT_TRUE(late.empty());
    s.OnNext(2);
    EXPECT_EQ(late, std::vector<int>({2}));
}

TEST(Subject, EndingALaterSubscriberDuringADeliveryStopsItAtOnce) {
    Subject<int> s;
    std::vector<int> second;
    // Declared empty before `a` so that the callback of `a` can refer to it, and filled in
    // afterwards.
    Subscription b;
    Subscription a = s.Subscribe([&](int) { b.Dispose(); });
    // Subscribed second, so its turn for 1 comes after `a` has already ended it. It must hear
    // nothing at all, not even the value in progress.
    b = s.Subscribe([&](int v) { second.push_back(v); });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_TRUE(second.empty());
    // Only `a` is left. Its second call disposed `b` again, with no effect.
    EXPECT_EQ(s.ObserverCount(), 1u);
}

TEST(Subject, ASubscriberMayEndItsOwnLinkWhileItRuns) {
    Subject<int> s;
    std::vector<int> self, other;
    // The captured string keeps the callback's state on the heap: ending the link must not
    // destroy it while the callback still runs (the sanitizer build checks that).
    Subscription mine;
    mine = s.Subscribe([&, tag = std::string(64, 'x')](int v) {
        mine.Dispose();
        // Reads `tag` after the link has ended, so a callback destroyed too early would be touched
        // here. The size is 64, which cancels out: 1 + 64 - 64 = 1.
        self.push_back(v + static_cast<int>(tag.size()) - 64);
    });
    Subscription after = s.Subscribe([&](int v) { other.push_back(v); });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(self, std::vector<int>({1}));
    EXPECT_EQ(other, std::vector<int>({1, 2}));
}

TEST(Subject, DestroyedDuringItsOwnDeliveryFinishesThatDeliverySafely) {
    auto s = std::make_unique<Subject<int>>();
    std::vector<int> log;
    Subscription a = s->Subscribe([&](int v) {
        log.push_back(v);
        // Destroys the subject while its own OnNext is still on the call stack. The delivery has
        // to keep what it needs alive by itself, since `b` is still due its 1 and logs 10.
        s.reset();
    });
    Subscription b = s->Subscribe([&](int v) { log.push_back(v * 10); });
    s->OnNext(1);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(log, std::vector<int>({1, 10}));
    a.Dispose();  // the stream is gone: ending the links is harmless
    b.Dispose();
}

TEST(Subject, CompletionReachesCurrentAndLateSubscribersAndEndsTheStream) {
    Subject<int> s;
    int values = 0, completions = 0;
    Subscription a = s.Subscribe([&](int) { ++values; }, [&] { ++completions; });
    s.OnCompleted();
    // A value after completion is dropped, which is why `values` stays 0.
    s.OnNext(1);
    Subscription late = s.Subscribe([&](int) { ++values; }, [&] { ++completions; });
    EXPECT_EQ(values, 0);
    // One completion for `a` when the stream ended, and one for `late` as it subscribed to a
    // stream already over.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(s.ObserverCount(), 0u);
}

TEST(Subscription, EndsWhenDestroyedDisposedOrReplaced) {
    Subject<int> s;
    int a = 0, b = 0;
    {
        Subscription scoped = s.Subscribe([&](int) { ++a; });
        s.OnNext(1);
    }
    s.OnNext(2);
    EXPECT_EQ(a, 1);

    Subscription held = s.Subscribe([&](int) { ++a; });
    // Ownership passes to `moved`, and `held` is left empty, so its destruction later ends
    // nothing.
    Subscription moved = std::move(held);
    EXPECT_FALSE(held.Held());
    s.OnNext(3);
    EXPECT_EQ(a, 2);                         // the link moved, it did not end
    moved = s.Subscribe([&](int) { ++b; });  // the old link ends
    s.OnNext(4);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    moved.Dispose();
    // A second Dispose is allowed and does nothing.
    moved.Dispose();
    s.OnNext(5);
    EXPECT_EQ(b, 1);
}

TEST(Subscription, ADetachedLinkLivesAsLongAsItsSource) {
    Subject<int> s;
    int calls = 0;
    // Without Detach the temporary Subscription would be destroyed at the end of this statement
    // and take the link with it.
    s.Subscribe([&](int) { ++calls; }).Detach();
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(calls, 2);
}

TEST(Group, ClearEndsEveryLinkAndTheGroupStaysUsable) {
    Subject<int> s;
    int calls = 0;
    Group g;
    s.Subscribe([&](int) { ++calls; }).AddTo(g);
    g.Add(s.Subscribe([&](int) { ++calls; }));
    s.OnNext(1);
    EXPECT_EQ(calls, 2);
    g.Clear();
    s.OnNext(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s.ObserverCount(), 0u);

    s.Subscribe([&](int) { ++calls; }).AddTo(g);
    s.OnNext(3);
    EXPECT_EQ(calls, 3);
}

TEST(Group, DestroyingTheGroupEndsItsLinks) {
    Subject<int> s;
    int calls = 0;
    {
        Group g;
        s.Subscribe([&](int) { ++calls; }).AddTo(g);
    }
    s.OnNext(1);
    EXPECT_EQ(calls, 0);
}

TEST(Group, ClearingFromInsideADeliveryOfItsOwnLinkIsSafe) {
    Subject<int> s;
    Group g;
    std::vector<int> log;
    s.Subscribe([&](int v) {
         log.push_back(v);
         // Ends both the link that is running now and the one after it. The second would have
         // logged 10 for this same value, so the log holds only 1.
         g.Clear();
     }).AddTo(g);
    s.Subscribe([&](int v) { log.push_back(v * 10); }).AddTo(g);
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(log, std::vector<int>({1}));
}

TEST(Group, LetsGoOfLinksThatEndedByThemselvesAsItGrows) {
    Subject<int> s;
    Group g;
    int heard = 0;
    // Held outside the group, so Clear must not touch it.
    Subscription live = s.Subscribe([&](int) { ++heard; });
    for (int i = 0; i < 200; ++i) {
        s.First().Subscribe([&](int) { ++heard; }).AddTo(g);
        s.OnNext(i);  // each one-shot link ends here
    }
    // Each of the 200 rounds is heard twice, by `live` and by that round's one-shot link.
    EXPECT_EQ(heard, 400);
    // The bound leaves room for some ended links to wait for a later clean-up, but a group that
    // kept them all would count 200.
    EXPECT_LT(g.Count(), 20u);

    // Links still running are kept, and still end with the group.
    Subscription first = s.First().Subscribe([&](int) { ++heard; });
    EXPECT_FALSE(first.Ended());
    for (int i = 0; i < 50; ++i) s.Subscribe([&](int) { ++heard; }).AddTo(g);
    // The clean-up may drop only ended links, so all 50 running ones must still be counted.
    EXPECT_GE(g.Count(), 50u);
    g.Clear();
    s.OnNext(0);
    EXPECT_EQ(heard, 402);  // `live` and `first`
    // It ended through First taking its one value, not through the group, which never held it.
    EXPECT_TRUE(first.Ended());
}
