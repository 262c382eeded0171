#include "platform/clock/virtual/VirtualWallClock.h"

#include <algorithm>

namespace {
std::int64_t Clamp(std::int64_t ms) { return std::clamp(ms, -VirtualWallClock::kLimitMs, VirtualWallClock::kLimitMs); }
}  // namespace

VirtualWallClock::VirtualWallClock(std::int64_t startMs) : nowMs_(Clamp(startMs)) {}

void VirtualWallClock::Advance(std::int64_t deltaMs) {
    // Any move that would cross the whole range ends at its far end: the delta is held
    // within twice the limit, so the sum (within 3 × 2^53) cannot overflow.
    const std::int64_t span = 2 * VirtualWallClock::kLimitMs;
    Set(nowMs_ + std::clamp(deltaMs, -span, span));
}

void VirtualWallClock::Set(std::int64_t nowMs) { nowMs_ = Clamp(nowMs); }
