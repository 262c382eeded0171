// The engine run's tween system as a wake source: busy while a tween moves, awake at the
// end of a delay, quiet once every tween has landed.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

// Seconds of unscaled time left until the deadline, so the result does not depend on how long the
// engine has run.
double After(const Engine& e) { return e.NextWakeDeadline() - e.clock.unscaledTime; }

TEST(TweenWake, ARunningTweenIsBusyUntilItLands) {
    Engine engine;
    engine.Step(1.0 / 60);
    float v = 0;
    Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 0.5f);
    EXPECT_TRUE(engine.Busy());
    for (int i = 0; i < 10; ++i) {
        engine.Step(0.04);
        EXPECT_TRUE(engine.Busy()) << "step " << i;
    }
    // The ten steps above make 0.4 s, short of the 0.5 s length. These five bring it to 0.6 s,
    // past the landing.
    for (int i = 0; i < 5; ++i) engine.Step(0.04);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(engine.NextWakeDeadline(), Engine::kNoWake);
}

TEST(TweenWake, ADelayedCallWakesTheEngineAtItsEndOnGameOrUnscaledTime) {
    struct Case {
        const char* name;
        bool unscaled;
        float timeScale;
        // The expected wait is the delay divided by the time scale: 3 / 2 = 1.5 s. Game time at
        // scale 0 never gets there, so there is no deadline.
        double after;
    };
    const Case cases[] = {
        {"game time", false, 1, 3},
        {"game time at double speed", false, 2, 1.5},
        {"game time standing still", false, 0, Engine::kNoWake},
        {"unscaled time standing still", true, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.Step(1.0 / 60);
        int called = 0;
        Tween call = TweenSystem::Current().DelayedCall(3, [&] { ++called; });
        if (c.unscaled) call.Unscaled();
        engine.SetTimeScale(c.timeScale);
        EXPECT_TRUE(engine.Busy());  // it joins at the next update
        // A step of no length takes the call in without using up any of its 3 s.
        engine.Step(0);
        if (c.after == Engine::kNoWake) {
            EXPECT_EQ(engine.NextWakeDeadline(), Engine::kNoWake);
            continue;
        }
        EXPECT_NEAR(After(engine), c.after, 1e-6);
        // The small extra carries the step past the deadline even when rounding leaves the sum a
        // hair short.
        engine.Step(After(engine) + 1e-6);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(engine.NextWakeDeadline(), Engine::kNoWake);
    }
}

}  // namespace
