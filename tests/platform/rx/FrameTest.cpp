// Frame streams, timers, the per-frame watch and the hand-over to the main thread, on an
// engine stepped with a fixed delta.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/rx/Frame.h"
#include "platform/rx/Subject.h"

using rx::Subscription;
using rx::TimeKind;
using rx::Unit;

namespace {

// Checks when frame streams, timers, intervals, watched values and main-thread hand-overs deliver,
// by stepping an engine by hand. Driver runs test code inside a frame's Update and LateUpdate, and
// FrameLog notes the frame number of each delivery. Engine time moves only by the delta given to
// Step, so the expected frames follow from adding up the steps. The rx calls take no engine
// argument, so an engine has to be alive when a test subscribes through them. Worker threads are
// joined before the next step, which keeps the hand-over tests deterministic.
class Driver : public Component {
public:
    std::function<void()> onUpdate, onLateUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

// The frames (1-based, as the engine counts them) in which a stream delivered.
struct FrameLog {
    std::vector<uint64_t> frames;
    int completions = 0;
    // The callbacks hold this, so the log must stay in place and outlive the subscription; the
    // tests declare the log first for that reason.
    Subscription Watch(const rx::Observable<Unit>& stream) {
        return stream.Subscribe([this](Unit) { frames.push_back(Engine::Current().clock.frameCount); },
                                [this] { ++completions; });
    }
};

}  // namespace

TEST(FrameStreams, RunAfterUpdatesAfterLateUpdatesAndAtTheEndOfTheFrame) {
    Engine engine;
    std::vector<std::string> order;
    auto* d = GameObject::Create("driver")->AddComponent<Driver>();
    d->onUpdate = [&] { order.push_back("Update"); };
    d->onLateUpdate = [&] { order.push_back("LateUpdate"); };
    // Subscribed in the reverse of the expected order, so the result shows the phase of the frame
    // and not the order of subscription.
    Subscription a = rx::EveryEndOfFrame().Subscribe([&](Unit) { order.push_back("end"); });
    Subscription b = rx::EveryLateUpdate().Subscribe([&](Unit) { order.push_back("late"); });
    Subscription c = rx::EveryUpdate().Subscribe([&](Unit) { order.push_back("update"); });
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(order,
              std::vector<std::string>(
                  {"Update", "update", "LateUpdate", "late", "end", "Update", "update", "LateUpdate", "late", "end"}));
}

TEST(FrameStreams, ASubscriberAddedDuringATickStartsWithTheNextFrame) {
    Engine engine;
    FrameLog inner;
    Subscription added;
    Subscription outer = rx::EveryUpdate().Subscribe([&](Unit) {
        // Subscribes once, during the tick of frame 1. The new stream misses the tick it was added
        // in and first delivers in frame 2.
        if (!added.Held()) added = inner.Watch(rx::EveryUpdate());
    });
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(inner.frames, std::vector<uint64_t>({2}));
}

TEST(Timers, GameTimeStandsStillAtTimeScaleZeroWhileUnscaledTimeRuns) {
    Engine engine;
    FrameLog game, unscaled;
    Subscription g = game.Watch(rx::Timer(1.0, TimeKind::Game));
    Subscription u = unscaled.Watch(rx::Timer(1.0, TimeKind::Unscaled));
    engine.SetTimeScale(0);
    // Eight steps make 2 s of unscaled time, and the timer is due at 4 * 0.25 = 1.0, in frame 4.
    // Game time has not moved at all.
    for (int i = 0; i < 8; ++i) engine.Step(0.25);
    EXPECT_EQ(unscaled.frames, std::vector<uint64_t>({4}));
    EXPECT_EQ(unscaled.completions, 1);
    EXPECT_TRUE(game.frames.empty());

    engine.SetTimeScale(1);
    // Game time starts from zero here, so its 1.0 s is reached in frame 8 + 4 = 12.
    for (int i = 0; i < 4; ++i) engine.Step(0.25);
    EXPECT_EQ(game.frames, std::vector<uint64_t>({12}));
    EXPECT_EQ(game.completions, 1);
}

TEST(Timers, NeverFireInTheFrameOfTheirSubscription) {
    Engine engine;
    FrameLog zero;
    Subscription holder;
    auto* d = GameObject::Create("driver")->AddComponent<Driver>();
    d->onUpdate = [&] {
        // A delay of 0 is due at once, yet the timer made in frame 1 waits for frame 2. The third
        // step shows that it fires only once.
        if (!holder.Held()) holder = zero.Watch(rx::Timer(0));
    };
    engine.Step(0.1);
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(zero.frames, std::vector<uint64_t>({2}));
}

TEST(Timers, ADisposedTimerNeverFires) {
    Engine engine;
    FrameLog log;
    Subscription t = log.Watch(rx::Timer(0.2));
    engine.Step(0.1);
    // Disposed at 0.1, before the due time of 0.2 that the next step reaches; neither a value nor
    // a completion may follow.
    t.Dispose();
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_TRUE(log.frames.empty());
    EXPECT_EQ(log.completions, 0);
}

TEST(Intervals, KeepToTheirPeriodOnASteppedClock) {
    Engine engine;
    FrameLog log;
    Subscription i = log.Watch(rx::Interval(0.25));
    // Due times stay on multiples of the period: 0.25 is delivered at 0.3 (frame 3) and 0.5 in
    // frame 5. Counting from the late delivery would give 0.55 and frame 6.
    for (int f = 0; f < 10; ++f) engine.Step(0.1);  // due at 0.25, 0.5, 0.75, 1.0
    EXPECT_EQ(log.frames, std::vector<uint64_t>({3, 5, 8, 10}));
    // The clock goes from 1.0 to 1.6, past 1.25 and 1.5, and both ticks are delivered, not merged:
    // 4 + 2 = 6.
    engine.Step(0.6);  // a long frame passes two more due times
    EXPECT_EQ(log.frames.size(), 6u);
    EXPECT_EQ(log.completions, 0);
}

TEST(Intervals, OnGameTimePauseAtTimeScaleZero) {
    Engine engine;
    FrameLog game, unscaled;
    // With no kind given the interval runs on game time.
    Subscription g = game.Watch(rx::Interval(0.5));
    Subscription u = unscaled.Watch(rx::Interval(0.5, TimeKind::Unscaled));
    engine.SetTimeScale(0);
    for (int f = 0; f < 4; ++f) engine.Step(0.25);
    EXPECT_TRUE(game.frames.empty());
    EXPECT_EQ(unscaled.frames, std::vector<uint64_t>({2, 4}));
}

TEST(EveryValueChanged, PublishesAtOnceThenAtMostOncePerFrameOnAChange) {
    Engine engine;
    int score = 3;
    std::vector<int> seen;
    auto* d = GameObject::Create("driver")->AddComponent<Driver>();
    Subscription w = rx::EveryValueChanged([&] { return score; }).Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<int>({3}));

    d->onUpdate = [&] { score += 2; };   // two changes within one frame's updates...
    d->onLateUpdate = [&] { ++score; };  // ...and one after the sample
    // Update takes the score from 3 to 5, which is sampled and published; the late update then
    // makes it 6, too late for this frame.
    engine.Step(0.1);
    EXPECT_EQ(seen, std::vector<int>({3, 5}));
    d->onUpdate = nullptr;
    d->onLateUpdate = nullptr;
    engine.Step(0.1);  // the late change is seen by the next frame
    engine.Step(0.1);  // nothing changed: nothing published
    EXPECT_EQ(seen, std::vector<int>({3, 5, 6}));
}

TEST(MainThread, ValuesFromAnotherThreadArriveOnTheMainThreadInTheNextFrame) {
    Engine engine;
    rx::Subject<int> sdkEvents;  // published by a worker, as an advertising SDK does
    std::vector<int> seen;
    // Neither vector has a lock: the callbacks run on the main thread only, which the recorded ids
    // confirm.
    std::vector<std::thread::id> threads;
    int completions = 0;
    Subscription s = sdkEvents.ObserveOnMainThread().Subscribe(
        [&](int v) {
            seen.push_back(v);
            threads.push_back(std::this_thread::get_id());
        },
        [&] { ++completions; });

    std::thread worker([&] {
        sdkEvents.OnNext(1);
        sdkEvents.OnNext(2);
        sdkEvents.OnCompleted();
    });
    worker.join();
    EXPECT_TRUE(seen.empty());  // nothing runs on the worker
    // The step delivers both values in the order they were published, then the completion.
    engine.Step(0.1);
    EXPECT_EQ(seen, std::vector<int>({1, 2}));
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], std::this_thread::get_id());
}

TEST(MainThread, AHandOverPendingWhenTheLinkEndsIsDropped) {
    Engine engine;
    rx::Subject<int> sdkEvents;
    int heard = 0;
    Subscription s = sdkEvents.ObserveOnMainThread().Subscribe([&](int) { ++heard; });
    std::thread worker([&] { sdkEvents.OnNext(1); });
    worker.join();
    // The value was published before this, so it is already waiting for the next frame when the
    // link ends.
    s.Dispose();
    engine.Step(0.1);
    EXPECT_EQ(heard, 0);
}

TEST(MainThread, AWorkerPublishingAfterTheEngineRunEndedReachesNothing) {
    rx::Subject<int> sdkEvents;
    int heard = 0;
    // Declared outside the block so that the link and its subject outlive the engine.
    Subscription s;
    {
        Engine engine;
        s = sdkEvents.ObserveOnMainThread().Subscribe([&](int) { ++heard; });
    }
    std::thread worker([&] { sdkEvents.OnNext(1); });  // the engine is gone
    worker.join();
    // A second engine is stepped to show that the value does not turn up in a later run either.
    Engine next;
    next.Step(0.1);
    EXPECT_EQ(heard, 0);
}

namespace {

// Seconds of unscaled time until the next wake. With nothing to wake for, the tests compare the
// deadline with kNoWake directly.
double After(const Engine& e) { return e.NextWakeDeadline() - e.clock.unscaledTime; }

TEST(TimerWakes, ATimerIsBusyInItsFirstFrameThenWakesTheEngineAtItsDueTime) {
    Engine engine;
    engine.Step(1.0 / 60);
    int fired = 0;
    Subscription s = rx::Timer(2.0).Subscribe([&](const Unit&) { ++fired; });
    EXPECT_TRUE(engine.Busy());  // it never fires in the frame it was made in: one more
    engine.Step(0.5);
    EXPECT_NEAR(After(engine), 1.5, 1e-6);
    engine.SetTimeScale(0.5);
    // The 1.5 s of game time left take 1.5 / 0.5 = 3.0 s of unscaled time; at scale 0 they would
    // never pass, so there is no deadline.
    EXPECT_NEAR(After(engine), 3.0, 1e-6);  // game time goes at half speed
    engine.SetTimeScale(0);
    EXPECT_EQ(engine.NextWakeDeadline(), Engine::kNoWake);
    engine.SetTimeScale(1);
    // The extra microsecond keeps rounding from leaving the clock just short of the due time.
    engine.Step(After(engine) + 1e-6);  // one step straight to the due time fires it
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(engine.NextWakeDeadline(), Engine::kNoWake);  // done: nothing more to wake for
}

TEST(TimerWakes, AnIntervalWakesForItsNextTickAndADisposedOneForNothing) {
    Engine engine;
    engine.Step(1.0 / 60);
    int ticks = 0;
    Subscription s = rx::Interval(1.0, TimeKind::Unscaled).Subscribe([&](const Unit&) { ++ticks; });
    engine.Step(0.25);
    EXPECT_NEAR(After(engine), 0.75, 1e-6);
    engine.Step(After(engine) + 1e-6);
    EXPECT_EQ(ticks, 1);
    // The step overshot the tick by 1e-6, so slightly less than 1.0 is left, hence the wider
    // tolerance.
    EXPECT_NEAR(After(engine), 1.0, 1e-5);
    engine.SetTimeScale(0);  // unscaled: still due
    EXPECT_NEAR(After(engine), 1.0, 1e-5);
    s.Dispose();
    EXPECT_EQ(engine.NextWakeDeadline(), Engine::kNoWake);
}

}  // namespace
