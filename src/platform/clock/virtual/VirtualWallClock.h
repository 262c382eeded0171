// Porting template of the wall-clock seam: a new platform's backend starts as a copy of this one.
// A wall clock that stands still unless moved. Tests and headless runs use it, so a replay
// gives the same result whatever the day: it reads kDefaultStartMs (2024-01-01 00:00:00 UTC)
// unless the run gives another start, and moves only by Advance and Set (a headless run of
// the program advances it with each fixed frame step, and the script's `clock +SECONDS` and
// `clock -SECONDS` move it further).
#pragma once

#include "platform/clock/WallClock.h"

class VirtualWallClock : public WallClock {
public:
    // 2024-01-01 00:00:00 UTC in milliseconds since the epoch.
    static constexpr std::int64_t kDefaultStartMs = 1'704'067'200'000;
    // Readings are kept within this many milliseconds of the epoch, either side (some
    // 285 000 years), far inside what a double holds exactly.
    static constexpr std::int64_t kLimitMs = std::int64_t{1} << 53;

    explicit VirtualWallClock(std::int64_t startMs = kDefaultStartMs);

    std::int64_t NowMs() const override { return nowMs_; }
    const char* BackendName() const override { return "virtual"; }

    // Moves the clock by that much (negative: sets it back), kept within ±kLimitMs.
    void Advance(std::int64_t deltaMs);
    // Sets the reading, kept within ±kLimitMs.
    void Set(std::int64_t nowMs);

private:
    std::int64_t nowMs_;
};
