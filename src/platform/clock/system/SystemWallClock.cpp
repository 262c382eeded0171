#include "platform/clock/system/SystemWallClock.h"

#include <chrono>

std::int64_t SystemWallClock::NowMs() const {
    // system_clock counts from the Unix epoch (1970-01-01 00:00:00 UTC) on every platform
    // C++20 supports, leap seconds not counted.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}
