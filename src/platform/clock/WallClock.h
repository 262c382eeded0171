// The wall-clock seam: what time it is in the world outside the game, as UTC milliseconds
// since 1970-01-01 00:00:00 UTC. Game code reads wall time only through this class
// (Host::Clock()); the engine's own clock (game and unscaled time) is a different thing
// and is what everything that runs during play counts on. Wall time is for what goes on
// while the app is closed or in the background: the named timers' catch-up.
// Backends: platform/clock/system/ (the system clock, the program in a window) and
// platform/clock/virtual/ (a clock that stands still unless moved: tests and headless
// runs, so that a replay gives the same result on any day).
//
// Promises, on every backend:
// - NowMs is called from the main thread only; it never throws, never blocks and never
//   fails: it always gives a reading.
// - Two readings with nothing in between that moves the clock are equal or the second is
//   later, EXCEPT that the clock may be set back from outside at any time (the player
//   changes the device's date, the system clock is corrected, a script moves the virtual
//   clock back). Callers therefore never assume a later reading is larger: a negative
//   difference of two readings means "the clock was set back", not time running backwards.
// - The reading is whole milliseconds, within ±(2^53) so that a double holds it exactly.
#pragma once

#include <cstdint>

class WallClock {
public:
    virtual ~WallClock() = default;
    WallClock() = default;
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;

    // UTC milliseconds since the epoch (1970-01-01 00:00:00 UTC).
    virtual std::int64_t NowMs() const = 0;
    // "system", "virtual", … for logs and dumps.
    virtual const char* BackendName() const = 0;
};
