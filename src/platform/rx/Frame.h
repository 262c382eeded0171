// Streams driven by the engine's frame loop: the per-frame ticks, timers and intervals
// on game or unscaled time, and the per-frame watch of a value. They attach to the
// engine that is current when they are subscribed and stop with its run.
//
// Where they run in a frame:
//   EveryUpdate, timers, intervals, EveryValueChanged — after every component's Update;
//   EveryLateUpdate — after every LateUpdate (the board's press tracking runs there);
//   EveryEndOfFrame — after drawing.
// A subscriber added during a tick does not get that tick. Timers and intervals, like
// the routines' waits, never fire in the frame in which they were subscribed.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/rx/Subject.h"

namespace rx {

enum class TimeKind { Game, Unscaled };

Observable<Unit> EveryUpdate();
Observable<Unit> EveryLateUpdate();
Observable<Unit> EveryEndOfFrame();

// One value `seconds` after subscription, then completion. Game time stands still at
// time scale 0; unscaled time does not.
Observable<Unit> Timer(double seconds, TimeKind kind = TimeKind::Game);
// A value every `period` seconds, without end. The ticks keep to the schedule
// subscription + k × period: a frame longer than a period delivers every tick it passed.
// A period of 0 or less ticks once per frame.
Observable<Unit> Interval(double period, TimeKind kind = TimeKind::Game);

// Samples getter() once per frame (after the updates) and publishes the sample when it
// differs from the last one published; the first sample is published at subscription.
template <class F> auto EveryValueChanged(F getter) {
    using V = std::decay_t<std::invoke_result_t<F&>>;
    return Observable<V>([getter = std::move(getter)](Observer<V> o) mutable {
        auto g = std::make_shared<detail::Gate<V>>(std::move(o));
        auto last = std::make_shared<V>(getter());
        g->Next(*last);
        if (g->done) return Subscription();
        g->Attach(EveryUpdate().Subscribe([g, last, getter](const Unit&) mutable {
            V now = getter();
            if (now == *last) return;
            *last = std::move(now);
            g->Next(*last);
        }));
        return detail::GateSubscription(g);
    });
}

}  // namespace rx
