/*
 * Draws all random values from one shared generator with a fixed starting seed, so a run repeats
 * its sequence until Seed changes it.
 */
#include "platform/engine/Random.h"

#include <random>

namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(12345u);
    return gen;
}
}  // namespace

void Random::Seed(uint32_t seed) { Gen().seed(seed); }

uint32_t Random::Next() { return static_cast<uint32_t>(Gen()()); }

float Random::Value() { return static_cast<float>(static_cast<double>(Next()) / 4294967295.0); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps every integer of the range equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    // With span 10, limit is 4294967290, so the six highest raw values are drawn again.
    do { r = Next(); } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }
