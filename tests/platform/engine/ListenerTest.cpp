// The one guarded listener list, and the engine hooks that keep their listeners in it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ListenerList.h"

namespace {
constexpr double kDt = 1.0 / 60;
using Lines = std::vector<std::string>;

// Three listeners a, b, c; `act(who, links)` runs inside each one's call before it logs.
struct Trio {
    ListenerList<std::function<void()>> list;
    Lines log;
    // Index 0, 1 and 2 are the handles of a, b and c. The cases end a listener by disposing its
    // entry here.
    std::vector<Subscription> links;
    // May be empty, which means a plain delivery. It runs before the listener logs, so lines
    // caused by the action come ahead of the listener's own line.
    std::function<void(char)> act;
    Trio() {
        for (char who : {'a', 'b', 'c'})
            links.push_back(list.Add([this, who] {
                if (act) act(who);
                log.push_back(std::string(1, who));
            }));
    }
    // Clears the log first, so the result holds one delivery and not the one before it.
    Lines Deliver() {
        log.clear();
        list.ForEach([](const std::function<void()>& fn) { fn(); });
        return log;
    }
};

// Each case gets a fresh Trio and two deliveries. The first runs with the action and shows its
// effect on a delivery under way; the second runs without it and shows what lasts.
TEST(ListenerList, ChangesDuringADeliveryFollowOneRule) {
    struct Case {
        const char* what;
        std::function<void(Trio&, char)> act;
        Lines first, second;
    };
    const std::vector<Case> cases = {
        {"nothing changes", nullptr, {"a", "b", "c"}, {"a", "b", "c"}},
        {"a ends its own link: the others still get this delivery",
         [](Trio& t, char who) {
             // The listener still reads its captures to log "a" after this call, so the list has
             // to keep the function alive until it returns, even though its link has ended.
             if (who == 'a') t.links[0].Dispose();
         },
         {"a", "b", "c"},
         {"b", "c"}},
        {"a ends b's link: b gets nothing more, at once",
         [](Trio& t, char who) {
             if (who == 'a') t.links[1].Dispose();
         },
         {"a", "c"},
         {"a", "c"}},
        {"c ends a's link: a already had this delivery",
         [](Trio& t, char who) {
             if (who == 'c') t.links[0].Dispose();
         },
         {"a", "b", "c"},
         {"b", "c"}},
        {"a adds d: d waits for the next delivery",
         [](Trio& t, char who) {
             // The size check lets d be added only once, while the three first links are the only
             // ones.
             if (who == 'a' && t.links.size() == 3) t.links.push_back(t.list.Add([&t] { t.log.push_back("d"); }));
         },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
        {"b delivers again from inside: the inner delivery is whole and ordered",
         [](Trio& t, char who) {
             // Only the outer call of b finds a single line in the log. In the inner delivery the
             // log already holds "a", "[", "a", so b does not deliver again and the nesting stops
             // at one level.
             if (who == 'b' && t.log.size() == 1) {
                 t.log.push_back("[");
                 t.list.ForEach([](const std::function<void()>& fn) { fn(); });
                 t.log.push_back("]");
             }
         },
         {"a", "[", "a", "b", "c", "]", "b", "c"},
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        Trio t;
        if (c.act) t.act = [&t, &c](char who) { c.act(t, who); };
        EXPECT_EQ(t.Deliver(), c.first) << c.what;
        t.act = nullptr;
        EXPECT_EQ(t.Deliver(), c.second) << c.what;
    }
}

TEST(ListenerList, TheListMayGoDuringItsOwnDeliveryAndHandlesMayOutliveIt) {
    auto list = std::make_unique<ListenerList<std::function<void()>>>();
    Lines log;
    Subscription a = list->Add([&] {
        log.push_back("a");
        list.reset();  // the owner destroyed by its own listener
    });
    Subscription b = list->Add([&] { log.push_back("b"); });
    // The list object is destroyed while this call is still running on it, so the loop must not
    // touch its members afterwards. The pointer is null from here on, and the handles are all that
    // is left to use.
    list->ForEach([](const std::function<void()>& fn) { fn(); });
    EXPECT_EQ(log, (Lines{"a"})) << "a destroyed list delivers nothing more";
    EXPECT_TRUE(a.Ended());
    a.Dispose();  // ending a handle of a list that is gone is harmless
    b.Dispose();
}

TEST(ListenerList, EndAllEndsEveryLinkAndCountsOnlyLiveListeners) {
    // The list stores plain values as well as functions; what to do with them is up to the
    // callback given to ForEach or EndAll.
    ListenerList<int> list;
    Subscription one = list.Add(1);
    Subscription two = list.Add(2);
    one.Dispose();
    EXPECT_EQ(list.Count(), 1u);
    std::vector<int> ended;
    // The callback gets the values whose links were still live, so 1, disposed above, is left out.
    list.EndAll([&](int& v) { ended.push_back(v); });
    EXPECT_EQ(ended, (std::vector<int>{2}));
    EXPECT_TRUE(two.Ended());
    EXPECT_TRUE(list.Empty());
}

TEST(EngineHooks, AFrameHookMayEndItselfAndOthersFromInsideItsOwnCall) {
    Engine engine{EngineOptions{1}};
    Lines log;
    // Declared ahead of the hooks because the lambdas capture them by reference and use them only
    // once the engine calls back, when they have been assigned.
    Subscription first, second, late;
    first = engine.AddFrameHook(FramePhase::AfterUpdate, [&] {
        log.push_back("first");
        first.Dispose();
        second.Dispose();
        // Added to the phase being delivered, so it first runs in the next frame, after third,
        // which was there before it.
        late = engine.AddFrameHook(FramePhase::AfterUpdate, [&] { log.push_back("late"); });
    });
    second = engine.AddFrameHook(FramePhase::AfterUpdate, [&] { log.push_back("second"); });
    Subscription third = engine.AddFrameHook(FramePhase::AfterUpdate, [&] { log.push_back("third"); });
    engine.Step(kDt);
    EXPECT_EQ(log, (Lines{"first", "third"}));
    log.clear();
    engine.Step(kDt);
    EXPECT_EQ(log, (Lines{"third", "late"}));
    log.clear();
    third = {};  // replacing the handle ends the hook it held
    engine.Step(kDt);
    EXPECT_EQ(log, (Lines{"late"}));
}

TEST(EngineHooks, AHookAddedForALaterPhaseRunsInTheSameFrame) {
    Engine engine{EngineOptions{1}};
    Lines log;
    Subscription draw;
    Subscription update = engine.AddFrameHook(FramePhase::AfterUpdate, [&] {
        log.push_back("update " + std::to_string(engine.clock.frameCount));
        // The update hook runs in both frames; without this check it would replace the draw hook
        // each time. Draw comes after AfterUpdate, so a hook added here is in place before its
        // phase is delivered in frame 1.
        if (!draw.Held())
            draw = engine.AddFrameHook(FramePhase::Draw,
                                       [&] { log.push_back("draw " + std::to_string(engine.clock.frameCount)); });
    });
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(log, (Lines{"update 1", "draw 1", "update 2", "draw 2"}));
}

TEST(EngineHooks, AResizeHookMayEndItselfOrAnotherFromInsideAResize) {
    Engine engine{EngineOptions{1}};
    ScriptedEventSource src;
    engine.SetEventSource(&src);
    Lines log;
    Subscription a, b, c, added;
    a = engine.AddResizeHook([&](Vector2 s) {
        log.push_back("a " + std::to_string(static_cast<int>(s.x)));
        a.Dispose();  // itself
        c.Dispose();  // one further on
        // Joins while the 720 resize is being delivered and so misses it. The first resize it
        // hears is the 600 one, which the trailing 1 in the Push below holds back to the second
        // Step.
        added = engine.AddResizeHook([&](Vector2) { log.push_back("added"); });
    });
    b = engine.AddResizeHook([&](Vector2 s) { log.push_back("b " + std::to_string(static_cast<int>(s.x))); });
    c = engine.AddResizeHook([&](Vector2) { log.push_back("c"); });
    src.Push({InputEventType::Resize, 0, {}, {}, 720, 1280});
    src.Push({InputEventType::Resize, 0, {}, {}, 600, 900}, 1);
    engine.Step(kDt);
    EXPECT_EQ(log, (Lines{"a 720", "b 720"}));
    log.clear();
    engine.Step(kDt);
    EXPECT_EQ(log, (Lines{"b 600", "added"}));
}

TEST(EngineHooks, HandlesThatOutliveTheEngineEndNothing) {
    // Declared outside the block so they outlive the engine. Its destruction ends the links, and
    // disposing them afterwards has nothing left to reach.
    Subscription frame, resize;
    {
        Engine engine{EngineOptions{1}};
        frame = engine.AddFrameHook(FramePhase::Draw, [] {});
        resize = engine.AddResizeHook([](Vector2) {});
    }
    EXPECT_TRUE(frame.Ended());
    frame.Dispose();
    resize.Dispose();
}
}  // namespace
