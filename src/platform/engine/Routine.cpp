/*
 * Starts the timed and frame waits: each awaitable stamps its kind and the engine's current clock
 * into the promise of the suspended routine.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"

namespace {
void BeginWait(Routine::Handle h, Routine::WaitKind kind, double seconds) {
    const Engine& e = Engine::Current();
    Routine::Wait& w = h.promise().wait;
    w.kind = kind;
    w.seconds = seconds;
    // Only UnscaledSeconds reads the unscaled clock, so its start must be compared with that same
    // clock; the other kinds store game time.
    w.start = kind == Routine::WaitKind::UnscaledSeconds ? e.clock.unscaledTime : e.clock.time;
    w.frame = e.clock.frameCount;
    w.pass = e.RoutinePass();
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, Routine::WaitKind::GameSeconds, seconds);
}
void WaitSecondsUnscaled::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, Routine::WaitKind::UnscaledSeconds, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept { BeginWait(h, Routine::WaitKind::NextFrame, 0); }
void EndOfFrame::await_suspend(Routine::Handle h) const noexcept { BeginWait(h, Routine::WaitKind::EndOfFrame, 0); }
