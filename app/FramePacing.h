// How long a window run waits after a frame, and how much time the next frame covers.
//
// While the player plays, or anything moves, frames come at the target rate. Once no input
// came for kIdleAfterInput, no pointer is held, the last frame drew nothing new and the
// engine has nothing moving (Engine::NextWakeDeadline; a running script counts as moving), the loop waits for events up to
// the engine's next deadline (a routine's wait, a delayed call, a timer's next "mm:ss"),
// the store's idle moment, or kLongestIdleWait at most — the first input or a posted
// hand-over wakes it at once. The frame after a wait covers the whole time that passed
// (the wait included), so game time stays what it would be at the target rate; only a
// stall beyond the planned wait (a dragged window) is cut to kLongestFrame.
// While the window is hidden or minimised (the app in the background) nothing is on
// screen, so what moves needs no frames: the loop wakes only for the engine's next
// deadline, the store's idle moment or kLongestIdleWait, whatever moves or was input.
// Headless runs never wait: they step a fixed 1/60 s.
#pragma once

#include <algorithm>

namespace pacing {

inline constexpr double kIdleAfterInput = 1.0;   // seconds of full rate after the last input
inline constexpr double kLongestIdleWait = 1.0;  // a wake at least this often, whatever is due
inline constexpr double kLongestFrame = 0.1;     // a stall (a dragged window) is not a time jump

struct AfterFrame {
    double frameSeconds = 1.0 / 60;  // at the target rate
    double spent = 0;                // wall seconds the frame took
    double now = 0;                  // the engine's unscaled time after the frame
    double lastInput = 0;            // unscaled time of the last input
    bool pointerHeld = false;
    bool frameChanged = false;  // the renderer drew a different list this frame
    bool engineBusy = false;    // Engine::Busy()
    double deadline = 0;        // Engine::NextWakeDeadline()
    double storeIdleAt = -1;    // when the store's idle moment is due (-1: told already)
    bool hidden = false;        // the window is hidden or minimised
};

struct Plan {
    bool idle = false;
    double waitSeconds = 0;  // from now; 0 or less: go on at once
};

inline Plan PlanWait(const AfterFrame& f) {
    const double rest = f.frameSeconds - f.spent;
    const bool busy = f.engineBusy || f.frameChanged || f.pointerHeld || f.now - f.lastInput < kIdleAfterInput;
    if (busy && !f.hidden) return {false, rest};
    // Hidden, a deadline due now (something moving) waits like no deadline at all.
    const double deadline = f.hidden && f.deadline <= f.now ? f.now + kLongestIdleWait : f.deadline;
    double until = std::min(deadline, f.now + kLongestIdleWait);
    if (f.storeIdleAt >= 0) until = std::min(until, std::max(f.storeIdleAt, f.now));
    return {true, std::max(rest, until - f.now - f.spent)};
}

// The time the next frame covers: what passed since the last one, cut to the planned wait
// plus kLongestFrame.
inline double StepSeconds(double elapsed, double plannedWait) {
    return std::clamp(elapsed, 0.0, std::max(plannedWait, 0.0) + kLongestFrame);
}

}  // namespace pacing
