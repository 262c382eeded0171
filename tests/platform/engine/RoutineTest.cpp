/*
 * Starts coroutines on a component and steps the engine in 0.1 s frames to see when they resume,
 * judged by the lines they leave in the host's log. StartRoutine runs a routine to its first wait
 * within the call; later resumes happen inside Step, at a point set by what was awaited. A routine
 * also ends when it is stopped by name or its object is deactivated or destroyed, and then the
 * rest of its body does not run. The clock test reads the static Time values the engine updates.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {
constexpr double kDt = 0.1;

class Host : public Component {
public:
    std::vector<std::string> log;

    // The name is taken by value because the coroutine outlives the call that made it, and a
    // reference could dangle after the first wait. With n = 2 it logs t0, t1 and t-end, with one
    // frame between them.
    Routine Ticker(std::string name, int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back(name + std::to_string(i));
            co_await NextFrame();
        }
        log.push_back(name + "-end");
    }
    Routine Waiter(std::string name, float seconds, bool unscaled) {
        if (unscaled)
            co_await WaitSecondsUnscaled(seconds);
        else
            co_await WaitSeconds(seconds);
        // The frame number shows in which Step the wait ended, so "real@3" means the third.
        log.push_back(name + "@" + std::to_string(Engine::Current().clock.frameCount));
    }
    Routine Inner() {
        log.push_back("inner-start");
        co_await NextFrame();
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-start");
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine AtEnd() {
        co_await EndOfFrame();
        log.push_back("end-of-frame");
    }
    Routine StopsItself() {
        log.push_back("before");
        // A running routine cannot be torn down under its own feet: this resume carries on to the
        // next co_await and is not resumed from there.
        StopRoutine("self");
        co_await NextFrame();
        log.push_back("after");  // never reached
    }
};

struct Fixture : ::testing::Test {
    // The order of the members matters: the engine comes first, then the object made in it, then
    // the component on that object.
    Engine engine{EngineOptions{1}};
    GameObject* obj = GameObject::Create("Host");
    Host* host = obj->AddComponent<Host>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
};

using Routines = Fixture;

TEST_F(Routines, RunAtOnceToTheirFirstWaitThenOncePerFrame) {
    host->StartRoutine("tick", host->Ticker("t", 2));
    EXPECT_EQ(host->log, (Lines{"t0"}));
    EXPECT_TRUE(host->IsRoutineRunning("tick"));
    Frames(1);
    EXPECT_EQ(host->log, (Lines{"t0", "t1"}));
    Frames(1);
    EXPECT_EQ(host->log, (Lines{"t0", "t1", "t-end"}));
    EXPECT_FALSE(host->IsRoutineRunning("tick"));
}

TEST_F(Routines, StopByNameStopsOnlyThatName) {
    host->StartRoutine("a", host->Ticker("a", 10));
    host->StartRoutine("b", host->Ticker("b", 10));
    host->StopRoutine("a");
    Frames(2);
    EXPECT_EQ(host->log, (Lines{"a0", "b0", "b1", "b2"}));
    EXPECT_FALSE(host->IsRoutineRunning("a"));
    EXPECT_TRUE(host->IsRoutineRunning("b"));
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
    host->StartRoutine("a", host->Ticker("a", 10));
    obj->SetActive(false);
    EXPECT_FALSE(host->IsRoutineRunning("a"));
    obj->SetActive(true);
    Frames(2);
    EXPECT_EQ(host->log, (Lines{"a0"})) << "reactivation does not resume a stopped routine";

    // The raw host pointer dangles once the frame has destroyed the object, so only the handle is
    // asked afterwards.
    Ref<Host> ref = host;
    host->StartRoutine("b", host->Ticker("b", 10));
    Destroy(obj);
    Frames(1);
    EXPECT_FALSE(ref);
    Frames(2);  // nothing left to resume; ASan would catch a dangling frame
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    LogCapture logs;
    obj->SetActive(false);
    host->StartRoutine("a", host->Ticker("a", 3));
    // The body has not run even to its first line, or "a0" would be here: making the routine does
    // not start it, and StartRoutine refused to.
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEnd) {
    host->StartRoutine("outer", host->Outer());
    EXPECT_EQ(host->log, (Lines{"outer-start", "inner-start"}));
    Frames(1);
    // The frame that finishes the inner routine also resumes the outer one, without a further
    // frame between them.
    EXPECT_EQ(host->log, (Lines{"outer-start", "inner-start", "inner-end", "outer-end"}));
    EXPECT_FALSE(host->IsRoutineRunning("outer"));
}

TEST_F(Routines, StoppingItselfEndsAfterTheCurrentResume) {
    host->StartRoutine("self", host->StopsItself());
    Frames(2);
    EXPECT_EQ(host->log, (Lines{"before"}));
    EXPECT_FALSE(host->IsRoutineRunning("self"));
}

TEST_F(Routines, EndOfFrameComesAfterDrawing) {
    std::vector<std::string> order;
    Subscription draw = engine.AddFrameHook(FramePhase::Draw, [&] { order.push_back("draw"); });
    host->StartRoutine("end", host->AtEnd());
    // Copies the host's log into the common order when the end-of-frame hooks run. The routine's
    // line is there to copy, so the routine resumed after the draw hook and before this one.
    Subscription end = engine.AddFrameHook(FramePhase::EndOfFrame, [&] {
        order.insert(order.end(), host->log.begin(), host->log.end());
        host->log.clear();
    });
    Frames(1);
    EXPECT_EQ(order, (Lines{"draw", "end-of-frame"}));
}

TEST_F(Routines, GameTimeStandsStillAtTimeScaleZeroUnscaledGoesOn) {
    host->StartRoutine("game", host->Waiter("game", 0.25f, false));
    host->StartRoutine("real", host->Waiter("real", 0.25f, true));
    engine.SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(host->log, (Lines{"real@3"})) << "0.1 s frames: 0.3 s have passed after frame 3";
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 0.5f, 1e-6);
    engine.SetTimeScale(1);
    Frames(3);
    // Frames 1 to 5 added no game time. Frames 6, 7 and 8 add 0.1 s each, and 0.3 s is the first
    // sum past 0.25 s.
    EXPECT_EQ(host->log, (Lines{"real@3", "game@8"}));
}

// A wait of zero is not skipped: the routine suspends all the same, so the log is empty until the
// first frame.
TEST_F(Routines, ZeroSecondWaitStillWaitsForTheNextFrame) {
    host->StartRoutine("z", host->Waiter("z", 0, false));
    EXPECT_TRUE(host->log.empty());
    Frames(1);
    EXPECT_EQ(host->log, (Lines{"z@1"}));
}

TEST(Clock, ScaledAndUnscaledDeltasAndFrameCount) {
    Engine engine{EngineOptions{1}};
    engine.SetTimeScale(0.5f);
    engine.Step(0.2);
    // 0.2 s at half speed gives a scaled delta of 0.1 s, while the unscaled one keeps the full
    // step.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.2f);
    EXPECT_EQ(Time::frameCount(), 1u);
    engine.SetTimeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "a negative scale is no scale";
}
}  // namespace
