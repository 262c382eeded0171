// The system's wall clock (UTC), as the program in a window reads it. It follows the
// device's clock, including the player setting it back or forward.
#pragma once

#include "platform/clock/WallClock.h"

class SystemWallClock : public WallClock {
public:
    std::int64_t NowMs() const override;
    const char* BackendName() const override { return "system"; }
};
