// When the engine says it next needs a step (NextWakeDeadline), on a stepped clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {
constexpr double kDt = 1.0 / 60;

// Awaits one chosen kind of wait and notes when it came back, so a test can compare the engine's
// deadline with the actual resume.
class Waiter : public Component {
public:
    enum class Kind { Game, Unscaled, Frame, EndOfFrame };
    Kind kind = Kind::Game;
    float seconds = 0;
    std::vector<double> resumedAt;  // game time of each resume

    // The fields are set before the routine starts, because StartRoutine runs it to its first wait
    // at once and Run reads them there. The wait is therefore already pending when Begin returns.
    void Begin(Kind k, float s) {
        kind = k;
        seconds = s;
        StartRoutine("wait", Run());
    }

private:
    Routine Run() {
        switch (kind) {
            case Kind::Game: co_await WaitSeconds(seconds); break;
            case Kind::Unscaled: co_await WaitSecondsUnscaled(seconds); break;
            case Kind::Frame: co_await NextFrame(); break;
            case Kind::EndOfFrame: co_await EndOfFrame(); break;
        }
        resumedAt.push_back(Engine::Current().clock.time);
    }
};

// Asks for frames while it "animates", like a particle burst.
class Animator : public Component {
public:
    int framesLeft = 0;

protected:
    // Counts down before asking, so framesLeft = 2 gives requests in exactly two frames. A request
    // made during a frame outlasts that frame and keeps the engine busy until the next begins.
    void Update() override {
        if (framesLeft <= 0) return;
        --framesLeft;
        Engine::Current().RequestFrame();
    }
};

// An engine with one object whose Start has run: nothing pending.
struct Settled {
    // Has to stay above obj: members are initialised in order, and the object is created in the
    // engine that exists by then.
    Engine engine;
    GameObject* obj = GameObject::Create("host");
    Settled() { engine.Step(kDt); }
};

TEST(Pacing, NothingPendingMeansNoWakeButANewComponentIsBusyUntilItStarted) {
    Settled s;
    EXPECT_EQ(s.engine.NextWakeDeadline(), Engine::kNoWake);
    EXPECT_FALSE(s.engine.Busy());
    s.obj->AddComponent<Animator>();  // its Start is due
    EXPECT_TRUE(s.engine.Busy());
    s.engine.Step(kDt);
    EXPECT_FALSE(s.engine.Busy());
}

// Deadlines are in unscaled time, so game seconds are divided by the time scale: 2 s at 0.5 come
// due after 4 s, and at scale 0 they never do. Waits for a frame are due now, whatever the scale.
TEST(Pacing, ARoutineWaitIsItsDeadlineAtTheTimeScale) {
    struct Case {
        const char* name;
        Waiter::Kind kind;
        float seconds;
        float timeScale;
        double after;  // expected deadline minus now; -1: now; kNoWake: never
    };
    const Case cases[] = {
        {"game seconds", Waiter::Kind::Game, 2, 1, 2},
        {"game seconds at half speed", Waiter::Kind::Game, 2, 0.5f, 4},
        {"game seconds with time stopped", Waiter::Kind::Game, 2, 0, Engine::kNoWake},
        {"unscaled seconds with time stopped", Waiter::Kind::Unscaled, 2, 0, 2},
        {"next frame", Waiter::Kind::Frame, 0, 1, -1},
        {"end of frame", Waiter::Kind::EndOfFrame, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settled s;
        auto* w = s.obj->AddComponent<Waiter>();
        // Lets the new component's Start run first. While it is due the engine is busy, which
        // would hide the deadline of the wait.
        s.engine.Step(kDt);
        s.engine.SetTimeScale(c.timeScale);
        w->Begin(c.kind, c.seconds);
        const double now = s.engine.clock.unscaledTime;
        const double got = s.engine.NextWakeDeadline();
        // The no-wake value is compared first, so that it is never used in a subtraction or taken
        // for the -1 marker.
        if (c.after == Engine::kNoWake)
            EXPECT_EQ(got, Engine::kNoWake);
        else if (c.after < 0)
            EXPECT_EQ(got, now);
        else
            EXPECT_NEAR(got - now, c.after, 1e-9);
    }
}

TEST(Pacing, SteppingOnlyAtTheDeadlinesKeepsGameTimeExact) {
    // A window at rest steps once at each deadline, covering all the time in between: the
    // routine resumes at the game time it would resume at with 60 steps a second.
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced" : "every frame");
        Settled s;
        auto* w = s.obj->AddComponent<Waiter>();
        s.engine.Step(kDt);
        const double begun = s.engine.clock.time;
        w->Begin(Waiter::Kind::Game, 1.5f);
        int steps = 0;
        // The step limit only keeps a routine that never resumes from hanging the test; 1.5 s at
        // 60 steps a second needs about 90.
        while (w->resumedAt.empty() && steps < 1000) {
            double dt = kDt;
            // The extra microsecond carries the step just past the deadline, so rounding cannot
            // leave the wait a hair short. It is also why the paced run may resume up to 1e-5 s
            // late below.
            if (paced && !s.engine.Busy()) dt = s.engine.NextWakeDeadline() - s.engine.clock.unscaledTime + 1e-6;
            s.engine.Step(dt);
            ++steps;
        }
        ASSERT_EQ(w->resumedAt.size(), 1u);
        EXPECT_GE(w->resumedAt[0] - begun, 1.5 - 1e-9);
        EXPECT_LT(w->resumedAt[0] - begun, 1.5 + (paced ? 1e-5 : kDt));
        if (paced) { EXPECT_LE(steps, 2); }
        EXPECT_EQ(s.engine.NextWakeDeadline(), Engine::kNoWake);
    }
}

TEST(Pacing, RequestsLastUntilTheNextFrameBegins) {
    Settled s;
    auto* a = s.obj->AddComponent<Animator>();
    a->framesLeft = 2;
    s.engine.Step(kDt);  // Start, then Update asks
    EXPECT_TRUE(s.engine.Busy());
    s.engine.Step(kDt);  // asks once more
    EXPECT_TRUE(s.engine.Busy());
    s.engine.Step(kDt);  // done: asks no more
    EXPECT_FALSE(s.engine.Busy());

    s.engine.RequestWakeAt(s.engine.clock.unscaledTime + 0.5);
    s.engine.RequestWakeAt(s.engine.clock.unscaledTime + 3);  // the earlier one wins
    EXPECT_NEAR(s.engine.NextWakeDeadline() - s.engine.clock.unscaledTime, 0.5, 1e-9);
    // Beginning a frame drops the 3 s request along with the one that was met. If it had been
    // kept, a deadline 2.5 s ahead would remain.
    s.engine.Step(0.5);
    EXPECT_EQ(s.engine.NextWakeDeadline(), Engine::kNoWake);
    s.engine.RequestWakeAt(0);  // passed already: now
    EXPECT_TRUE(s.engine.Busy());
}

TEST(Pacing, WakeSourcesAreAskedWhileTheyLive) {
    Settled s;
    // Captured by reference, so the source gives the new value on the next question without a Step
    // in between.
    double answer = Engine::kNoWake;
    Subscription source = s.engine.AddWakeSource([&] { return answer; });
    EXPECT_EQ(s.engine.NextWakeDeadline(), Engine::kNoWake);
    answer = s.engine.clock.unscaledTime + 7;
    EXPECT_NEAR(s.engine.NextWakeDeadline() - s.engine.clock.unscaledTime, 7, 1e-9);
    answer = s.engine.clock.unscaledTime - 1;  // overdue: now
    EXPECT_TRUE(s.engine.Busy());
    source.Dispose();
    EXPECT_EQ(s.engine.NextWakeDeadline(), Engine::kNoWake);
}

TEST(Pacing, AHandOverWakesTheLoopAndIsBusyUntilItRan) {
    Settled s;
    int wakes = 0, ran = 0;
    s.engine.SetWakeHandler([&] { ++wakes; });
    // The handler is called within this call, before any Step, so a sleeping loop can be woken.
    // The posted function itself waits for the Step.
    s.engine.PostToMainThread([&] { ++ran; });
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(s.engine.Busy());
    s.engine.Step(kDt);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(s.engine.Busy());
}

TEST(Pacing, APendingSceneLoadOrDestructionIsBusy) {
    Settled s;
    s.engine.RegisterScene("Other", [] { GameObject::Create("other"); });
    auto load = s.engine.LoadSceneAsync("Other");
    EXPECT_TRUE(s.engine.Busy());
    // The number of frames a load takes is left open; 20 is only a limit that stops the loop.
    for (int i = 0; i < 20 && !load->isDone; ++i) s.engine.Step(kDt);
    ASSERT_TRUE(load->isDone);
    s.engine.Step(kDt);  // the new scene's pending starts ran
    EXPECT_FALSE(s.engine.Busy());
    GameObject* gone = GameObject::Create("gone");
    // Settles the new object, so that the pending destruction is the only reason to be busy
    // afterwards.
    s.engine.Step(kDt);
    s.engine.Destroy(gone);
    EXPECT_TRUE(s.engine.Busy());
}

}  // namespace
