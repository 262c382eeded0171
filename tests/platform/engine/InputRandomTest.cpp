/*
 * Feeds scripted input events to an engine, steps it by fixed times and checks the input state of
 * the frame, then checks the static random generator both alone and through the engine's seed.
 * Events wait in a ScriptedEventSource until a Step takes the ones that are due. That Step sets
 * the flags, pointers and hook results the assertions read, and the next Step clears the per-frame
 * ones.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace {
TEST(Input, DownAndUpInOneFrameAreBothSeenAndClearedNextFrame) {
    Engine engine{EngineOptions{1}};
    ScriptedEventSource src;
    engine.SetEventSource(&src);
    src.PointerDown({10, 20});
    src.PointerUp({12, 22});
    engine.Step(0.016);
    EXPECT_TRUE(engine.Input().PointerDownThisFrame());
    EXPECT_TRUE(engine.Input().PointerUpThisFrame());
    EXPECT_FALSE(engine.Input().PointerHeld());
    EXPECT_EQ(engine.Input().PointerPosition(), (Vector2{12, 22}));
    EXPECT_EQ(engine.Input().EventsThisFrame().size(), 2u);
    engine.Step(0.016);
    EXPECT_FALSE(engine.Input().PointerDownThisFrame());
    EXPECT_FALSE(engine.Input().PointerUpThisFrame());
    EXPECT_TRUE(engine.Input().Pointers().empty());
}

TEST(Input, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Engine engine{EngineOptions{1}};
    engine.multiTouchEnabled = false;
    ScriptedEventSource src;
    engine.SetEventSource(&src);
    src.PointerDown({1, 1}, 0);
    src.PointerDown({5, 5}, 1);
    // The last argument counts steps of delay: both moves arrive in the second Step and the
    // release in the third, so the first Step sees just the two presses.
    src.PointerMove({6, 6}, 1, 1);
    src.PointerMove({2, 2}, 0, 1);
    src.PointerUp({6, 6}, 1, 2);
    engine.Step(0.016);
    ASSERT_EQ(engine.Input().Pointers().size(), 1u);
    engine.Step(0.016);
    EXPECT_EQ(engine.Input().Primary()->position, (Vector2{2, 2}));
    engine.Step(0.016);
    EXPECT_FALSE(engine.Input().PointerUpThisFrame()) << "the ignored finger's release is no release";
    EXPECT_TRUE(engine.Input().PointerHeld());
}

TEST(Input, BackKeyQuitPauseAndResize) {
    Engine engine{EngineOptions{1}};
    ScriptedEventSource src;
    engine.SetEventSource(&src);
    Vector2 resized;
    // The handle is kept in a variable because a hook ends when its Subscription is replaced or
    // disposed.
    Subscription hook = engine.AddResizeHook([&](Vector2 s) { resized = s; });
    src.Back();
    src.Push({InputEventType::Resize, 0, {}, {}, 720, 1280});
    src.Push({InputEventType::Quit, 0, {}, {}, 0, 0});
    engine.Step(0.016);
    EXPECT_TRUE(engine.Input().BackKeyDown());
    EXPECT_EQ(resized, (Vector2{720, 1280}));
    EXPECT_EQ(engine.screenSize, (Vector2{720, 1280}));
    EXPECT_TRUE(engine.QuitRequested());
    engine.Step(0.016);
    EXPECT_FALSE(engine.Input().BackKeyDown());
}

TEST(RandomGen, RangesAndSeeding) {
    Random::Seed(7);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[Random::Range(0, 3)];
    EXPECT_EQ(seen.size(), 3u) << "upper bound excluded, every value hit";
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, 2);
    // An empty range gives its lower bound, and a range one wide has a single possible result.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
    for (int i = 0; i < 1000; ++i) {
        // The float overload may return its upper bound, unlike the int one, hence LE here.
        const float f = Random::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }
    Random::Seed(99);
    const uint32_t a = Random::Next();
    Random::Seed(99);
    EXPECT_EQ(Random::Next(), a);
    {
        Engine e1{EngineOptions{42}};
        const int x = Random::Range(0, 1000000);
        e1.Step(0);
        (void)x;
    }
    // Constructing an engine seeds the shared generator again, so this is the first draw after
    // seed 42, whatever was drawn before.
    Engine e1{EngineOptions{42}};
    const int first = Random::Range(0, 1000000);
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), first) << "the engine's seed seeds the generator";
}
}  // namespace
