#include "platform/rx/Frame.h"

#include <cassert>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/engine/Engine.h"

namespace rx {

namespace {

// Time readings on a stepped clock are sums of float deltas; a tick due "now" must not
// slip a frame over the last bits of rounding.
constexpr double kTimeEpsilon = 1e-9;

// The per-frame ticks of one engine run: one frame hook per phase, made on first use.
struct FrameTicks {
    Subject<Unit> update;
    Subject<Unit> lateUpdate;
    Subject<Unit> endOfFrame;
    Subscription hooks[3];
    bool hooked = false;
};

Engine& CurrentEngine() {
    assert(Engine::Exists() && "frame streams need a running engine");
    return Engine::Current();
}

FrameTicks& Ticks(Engine& e) {
    FrameTicks& t = e.State<FrameTicks>();
    if (!t.hooked) {
        t.hooked = true;
        // The hooks end with the state, so they may hold it.
        FrameTicks* p = &t;
        t.hooks[0] = e.AddFrameHook(FramePhase::AfterUpdate, [p] { p->update.OnNext(Unit{}); });
        t.hooks[1] = e.AddFrameHook(FramePhase::AfterLateUpdate, [p] { p->lateUpdate.OnNext(Unit{}); });
        t.hooks[2] = e.AddFrameHook(FramePhase::EndOfFrame, [p] { p->endOfFrame.OnNext(Unit{}); });
    }
    return t;
}

double Now(const Engine& e, TimeKind kind) { return kind == TimeKind::Game ? e.clock.time : e.clock.unscaledTime; }

// A tick due at `at` (game or unscaled time) as a wake deadline of the engine.
double Deadline(const Engine& e, TimeKind kind, double at) {
    return kind == TimeKind::Game ? e.UnscaledTimeAtGameTime(at - kTimeEpsilon)
                                  : std::max(e.clock.unscaledTime, at - kTimeEpsilon);
}

// Timers and intervals tell the engine when they tick next, so an idle window sleeps
// until then.
Subscription WakeAt(Engine& e, std::function<double()> deadline) { return e.AddWakeSource(std::move(deadline)); }

// Two links ended together.
Subscription Both(Subscription a, Subscription b) {
    auto held = std::make_shared<std::pair<Subscription, Subscription>>(std::move(a), std::move(b));
    return Subscription([held] {
        held->first.Dispose();
        held->second.Dispose();
    });
}

}  // namespace

Observable<Unit> EveryUpdate() {
    return Observable<Unit>([](Observer<Unit> o) { return Ticks(CurrentEngine()).update.Subscribe(std::move(o)); });
}

Observable<Unit> EveryLateUpdate() {
    return Observable<Unit>([](Observer<Unit> o) { return Ticks(CurrentEngine()).lateUpdate.Subscribe(std::move(o)); });
}

Observable<Unit> EveryEndOfFrame() {
    return Observable<Unit>([](Observer<Unit> o) { return Ticks(CurrentEngine()).endOfFrame.Subscribe(std::move(o)); });
}

Observable<Unit> Timer(double seconds, TimeKind kind) {
    return Observable<Unit>([seconds, kind](Observer<Unit> o) {
        Engine& e = CurrentEngine();
        auto g = std::make_shared<detail::Gate<Unit>>(std::move(o));
        const double start = Now(e, kind);
        const uint64_t frame = e.clock.frameCount;
        Engine* engine = &e;  // the tick stream belongs to this engine, so it outlives the tick
        Subscription tick = Ticks(e).update.Subscribe([g, engine, start, frame, seconds, kind](const Unit&) {
            if (engine->clock.frameCount <= frame) return;
            if (Now(*engine, kind) - start + kTimeEpsilon < seconds) return;
            g->Next(Unit{});
            g->Complete();
        });
        g->Attach(Both(std::move(tick), WakeAt(e, [engine, start, frame, seconds, kind] {
                           return engine->clock.frameCount <= frame ? engine->clock.unscaledTime
                                                                    : Deadline(*engine, kind, start + seconds);
                       })));
        return detail::GateSubscription(g);
    });
}

Observable<Unit> Interval(double period, TimeKind kind) {
    return Observable<Unit>([period, kind](Observer<Unit> o) {
        Engine& e = CurrentEngine();
        auto g = std::make_shared<detail::Gate<Unit>>(std::move(o));
        const double start = Now(e, kind);
        const uint64_t frame = e.clock.frameCount;
        Engine* engine = &e;
        auto next = std::make_shared<double>(start + period);  // the next tick's due time
        Subscription tick = Ticks(e).update.Subscribe(
            [g, engine, start, frame, period, kind, next, ticks = uint64_t{0}](const Unit&) mutable {
                if (engine->clock.frameCount <= frame) return;
                if (period <= 0) {
                    g->Next(Unit{});
                    return;
                }
                const double elapsed = Now(*engine, kind) - start + kTimeEpsilon;
                // Each due time is computed from the start, so rounding never accumulates.
                while (!g->done && elapsed >= static_cast<double>(ticks + 1) * period) {
                    ++ticks;
                    g->Next(Unit{});
                }
                *next = start + static_cast<double>(ticks + 1) * period;
            });
        g->Attach(Both(std::move(tick), WakeAt(e, [engine, frame, period, kind, next] {
                           if (period <= 0 || engine->clock.frameCount <= frame) return engine->clock.unscaledTime;
                           return Deadline(*engine, kind, *next);
                       })));
        return detail::GateSubscription(g);
    });
}

namespace {

// The way from other threads into one engine run. A worker (an SDK callback) may still
// publish after the run has ended; the gate is closed at teardown, and later hand-overs
// are dropped instead of reaching a dead engine.
struct MainThreadGate {
    std::mutex mutex;
    Engine* engine = nullptr;
};

struct MainThreadState {
    std::shared_ptr<MainThreadGate> gate;
    ~MainThreadState() {
        if (!gate) return;
        std::lock_guard<std::mutex> lock(gate->mutex);
        gate->engine = nullptr;
    }
};

}  // namespace

namespace detail {

std::function<void(std::function<void()>)> MainThreadPoster() {
    Engine& e = CurrentEngine();
    MainThreadState& st = e.State<MainThreadState>();
    if (!st.gate) {
        st.gate = std::make_shared<MainThreadGate>();
        st.gate->engine = &e;
    }
    return [gate = st.gate](std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(gate->mutex);
        if (gate->engine) gate->engine->PostToMainThread(std::move(fn));
    };
}

}  // namespace detail

}  // namespace rx
