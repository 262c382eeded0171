// The tween system on its own, stepped by hand with fixed deltas.
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace {

// gtest builds a new fixture for each test, so the system starts with no tweens and value and
// writes start at zero without a reset.
class TweenSystemTest : public ::testing::Test {
protected:
    TweenSystem sys;
    float value = 0;
    int writes = 0;

    // The getter and setter both go through this, so the tweens made here read and write the same
    // member. The returned handle takes further settings, which the tests chain on before the next
    // update.
    Tween Float(float end, float duration) {
        return sys.To<float>([this] { return value; },
                             [this](float v) {
                                 value = v;
                                 ++writes;
                             },
                             end, duration);
    }
    // Hands over the same delta as game time and as unscaled time. A step of 0.25 is exact in
    // binary, so four of them add up to exactly 1 and a 1 s tween ends on the step meant.
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) sys.Update(dt, dt);
    }
};

TEST_F(TweenSystemTest, DefaultEaseIsOutQuadAndItLandsExactly) {
    value = 2;
    Float(6, 1);
    Run(2, 0.25f);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, so the value is 5 here.
    EXPECT_NEAR(value, 2 + 4 * 0.75f, 1e-5f);
    Run(2, 0.25f);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(sys.ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, StartValueIsReadWhenTheDelayEnds) {
    int done = 0;
    Tween t = Float(10, 1).Ease(Ease::Linear).Delay(0.5f).OnComplete([&] { ++done; });
    Run(1, 0.25f);
    EXPECT_EQ(writes, 0);
    value = 4;  // changed while the tween waits: it starts from here
    Run(1, 0.25f);
    EXPECT_EQ(value, 4);
    Run(2, 0.25f);
    // Half of the way from 4 to 10 is 4 + 6 * 0.5 = 7. A start read at creation, when value was 0,
    // would give 5.
    EXPECT_NEAR(value, 7, 1e-5f);
    EXPECT_TRUE(t.IsActive());
    // A step across the end of a delay carries its remainder into the tween.
    float other = 0;
    sys.To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1).Ease(Ease::Linear).Delay(0.1f);
    // 0.35 - 0.1 leaves 0.25 s for the linear 0 to 1 tween. The first tween gets the same step and
    // stands at 0.85 s of its 1 s, so the two steps below end it.
    Run(1, 0.35f);
    EXPECT_NEAR(other, 0.25f, 1e-5f);
    Run(2, 0.25f);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenSystemTest, LoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        int loops;
        // Each list has one entry more than the loops need, so the last step also shows that a
        // finished tween stays where it landed. At the inner loop end Restart already shows the
        // new loop's 0; only the final end shows 1.
        std::vector<float> expected;  // after each 0.25 s step of a 1 s linear 0 -> 1 tween
    };
    const Case cases[] = {
        {LoopType::Restart, 2, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1}},
        {LoopType::Yoyo, 2, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}},
        {LoopType::Yoyo, 3, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1, 1}},
    };
    for (const Case& c : cases) {
        TweenSystem local;
        float v = 0;
        int done = 0;
        local.To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1)
            .Ease(Ease::Linear)
            .Loops(c.loops, c.type)
            .OnComplete([&] { ++done; });
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            local.Update(0.25f, 0.25f);
            EXPECT_NEAR(v, c.expected[i], 1e-5f)
                << "loops " << c.loops << " yoyo " << (c.type == LoopType::Yoyo) << " step " << i;
        }
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenSystemTest, YoyoPlaysTheEaseBackwards) {
    Float(1, 1).Ease(Ease::InQuad).Loops(2, LoopType::Yoyo);
    Run(5, 0.25f);  // 0.25 s into the backward play: the forward curve at 0.75
    // InQuad at 0.75 is 0.5625. A backward play eased afresh from the end would give 1 - 0.25^2 =
    // 0.9375 instead.
    EXPECT_NEAR(value, 0.5625f, 1e-5f);
}

TEST_F(TweenSystemTest, EndlessLoopsNeverComplete) {
    int done = 0;
    Tween t = Float(1, 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
    // 1001 * 0.125 = 125.125 s, or 250.25 loops of 0.5 s. Loop 250, counted from 0, is even and so
    // plays forward, which gives 0.25 and not 0.75.
    Run(1001, 0.125f);  // 250 loops and a quarter
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(done, 0);
}

TEST_F(TweenSystemTest, KillByIdStopsOnlyThatId) {
    float a = 0, b = 0, plain = 0;
    int doneA = 0, doneB = 0;
    // The inner lambdas capture v, which is itself a reference, so they refer to the caller's
    // float and stay valid after make returns.
    auto make = [&](float& v) { return sys.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 1); };
    make(a).Id("continue").OnComplete([&] { ++doneA; });
    make(a).Id("continue").Delay(5);  // still waiting: stopped all the same
    make(b).Id("combo").OnComplete([&] { ++doneB; });
    make(plain);
    sys.Update(0.5f, 0.5f);
    const float aAtKill = a;
    EXPECT_EQ(sys.Kill(std::string("continue")), 2);
    EXPECT_FALSE(sys.IsTweening("continue"));
    EXPECT_TRUE(sys.IsTweening("combo"));
    sys.Update(1, 1);
    EXPECT_EQ(a, aAtKill);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(sys.Kill("continue"), 0);
}

TEST_F(TweenSystemTest, KillWithCompleteLandsAndCompletes) {
    int done = 0;
    float other = 0;
    value = 3;
    // Still in its delay: it takes its start now, and an even yoyo lands back on it.
    Float(8, 1).Id("pad_a").Delay(1).Loops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    sys.To<float>([&] { return other; }, [&](float v) { other = v; }, 8, 2).Id("pad_a");
    sys.Update(0.5f, 0.5f);
    EXPECT_EQ(sys.Kill("pad_a", true), 2);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(other, 8);
    EXPECT_EQ(done, 1);
    sys.Update(1, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sys.ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, ZeroLengthLandsAtTheNextUpdateNotAtOnce) {
    value = 1;
    int done = 0, calls = 0;
    Float(0, 0).OnComplete([&] { ++done; });
    sys.DelayedCall(0, [&] { ++calls; });
    // Creating a tween runs nothing, so a caller can still chain settings such as OnComplete
    // before the first write.
    EXPECT_EQ(value, 1);
    EXPECT_EQ(done + calls, 0);
    sys.Update(0, 0);  // lands even when no time passes
    EXPECT_EQ(value, 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(calls, 1);
    Float(5, 0).Loops(-1);  // endless loops of nothing still land once
    sys.Update(0.1f, 0.1f);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(sys.ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, DelayedCallWaitsItsTime) {
    int calls = 0;
    sys.DelayedCall(1, [&] { ++calls; });
    // 0.9 s falls short of the wait. The fourth step reaches 1.2 s, and the two after it show that
    // the call is not repeated.
    Run(3, 0.3f);
    EXPECT_EQ(calls, 0);
    Run(3, 0.3f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenSystemTest, DestroyedTargetIsNotTouchedAndNotCompleted) {
    auto target = std::make_unique<Object>();
    int done = 0, calls = 0;
    Tween t = Float(1, 1).Target(target.get()).OnComplete([&] { ++done; });
    sys.DelayedCall(0.5f, [&] { ++calls; }).Target(target.get());
    Run(1, 0.25f);
    const int writesBefore = writes;
    target.reset();
    Run(8, 0.25f);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(done + calls, 0);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // stopping a stopped tween does nothing
    EXPECT_EQ(done, 0);
    // Completing a tween whose target is gone does not touch it either.
    auto early = std::make_unique<Object>();
    Float(1, 1).Id("gone").Target(early.get()).OnComplete([&] { ++done; });
    early.reset();
    // No update has run since the target went, so the tween is still found and counted, but it
    // ends without a write or a completion.
    EXPECT_EQ(sys.Kill("gone", true), 1);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(done, 0);
    // A live target does not hold the tween back.
    Object alive;
    Float(2, 0.5f).Target(&alive).OnComplete([&] { ++done; });
    Run(2, 0.25f);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenSystemTest, UnscaledTweensTakeTheUnscaledDelta) {
    float game = 0, real = 0;
    sys.To<float>([&] { return game; }, [&](float v) { game = v; }, 1, 1).Ease(Ease::Linear);
    sys.To<float>([&] { return real; }, [&](float v) { real = v; }, 1, 1).Ease(Ease::Linear).Unscaled();
    // No game time and half a second of unscaled time, as in a paused game: only the Unscaled
    // tween may move.
    sys.Update(0, 0.5f);
    EXPECT_EQ(game, 0);
    EXPECT_NEAR(real, 0.5f, 1e-6f);
}

TEST_F(TweenSystemTest, CompletionRunsOnceHoweverItIsReached) {
    int done = 0;
    Tween t = Float(1, 0.5f).OnComplete([&] { ++done; });
    Run(4, 0.25f);
    // The tween landed at the second of the four steps, so this adds no completion. The first kill
    // of u below completes it, which makes 2.
    t.Kill(true);
    Tween u = Float(1, 0.5f).OnComplete([&] { ++done; });
    u.Kill(true);
    u.Kill(true);
    Run(4, 0.25f);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenSystemTest, CallbacksMayStopAndStartTweens) {
    float b = 0, c = 0;
    int doneB = 0, doneC = 0;
    // Declared ahead of A so that A's completion can capture it by reference. It is given its
    // tween after A is made, before any update runs.
    Tween tb;
    // A lands first and, from its completion, stops B and starts C.
    Float(1, 0.5f).OnComplete([&] {
        tb.Kill();
        sys.To<float>([&] { return c; }, [&](float v) { c = v; }, 1, 0).OnComplete([&] { ++doneC; });
    });
    tb = sys.To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 1).OnComplete([&] { ++doneB; });
    Run(2, 0.25f);
    const float bAtKill = b;
    EXPECT_EQ(c, 0);  // C joins at the following update
    EXPECT_EQ(doneC, 0);
    Run(1, 0.25f);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(doneC, 1);
    Run(4, 0.25f);
    EXPECT_EQ(b, bAtKill);
    EXPECT_EQ(doneB, 0);
}

TEST_F(TweenSystemTest, CallbacksDuringKillByIdAreSafe) {
    int doneFirst = 0, doneSecond = 0, doneOther = 0;
    // The first one's completion stops the second (same id) and starts another with it.
    Float(1, 1).Id("x").OnComplete([&] {
        ++doneFirst;
        sys.Kill("x");
        Float(9, 1).Id("x").OnComplete([&] { ++doneOther; });
    });
    Float(2, 1).Id("x").OnComplete([&] { ++doneSecond; });
    // Counts just the first tween: the inner kill has already stopped the second, and the third
    // did not exist when this kill began. A kill that went on looking for the id as it ran would
    // stop the third as well.
    EXPECT_EQ(sys.Kill("x", true), 1);
    EXPECT_EQ(doneFirst, 1);
    EXPECT_EQ(doneSecond, 0);
    EXPECT_TRUE(sys.IsTweening("x"));  // the one started from the completion lives on
    Run(4, 0.25f);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(doneOther, 1);
}

TEST_F(TweenSystemTest, ASetterThatStopsItsOwnTweenEndsIt) {
    int done = 0;
    Tween t;
    // The setter captures t by reference, so t must be declared before and hold the handle by the
    // first update. With no length the first write is also the landing, and a stop from inside it
    // must still hold back the completion.
    t = sys.To<float>([&] { return value; },
                      [&](float v) {
                          value = v;
                          ++writes;
                          t.Kill();
                      },
                      1, 0)
            .OnComplete([&] { ++done; });
    Run(3, 0.25f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenSystemTest, HandlesOutliveTheirSystem) {
    Tween t;
    {
        TweenSystem gone;
        t = gone.DelayedCall(1, [] {});
        EXPECT_TRUE(t.IsActive());
    }
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    t.Id("late").Delay(1);  // settings on a gone tween do nothing
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenSystemTest, AnimatesVectorsAndColours) {
    Vector3 pos{1, 1, 1};
    Color col{0, 0, 0, 0};
    Vector2 anchor{0, 10};
    sys.To<Vector3>([&] { return pos; }, [&](Vector3 v) { pos = v; }, Vector3{3, -1, 1}, 1).Ease(Ease::Linear);
    sys.To<Color>([&] { return col; }, [&](Color v) { col = v; }, Color{1, 0.5f, 0, 1}, 1).Ease(Ease::Linear);
    sys.To<Vector2>([&] { return anchor; }, [&](Vector2 v) { anchor = v; }, Vector2{4, 0}, 1).Ease(Ease::Linear);
    sys.Update(0.5f, 0.5f);
    // Components move independently, downwards too: 1 to -1 is 0 at half way. These halves are
    // exact, so plain equality works.
    EXPECT_EQ(pos, (Vector3{2, 0, 1}));
    EXPECT_EQ(col, (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_EQ(anchor, (Vector2{2, 5}));
}

}  // namespace
