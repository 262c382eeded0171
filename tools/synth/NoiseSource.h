// White noise from a fixed seed. Our own small generator (PCG32) rather than <random>'s
// distributions, whose output differs between standard libraries: the clips must come out
// the same on every machine.
#pragma once

#include <cstdint>

class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : state_(seed * 2 + 1) { Next(); }

    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1).
    double Unit() { return Next() * (1.0 / 4294967296.0); }
    // Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform in [-1, 1): the noise sample.
    double Sample() { return Range(-1.0, 1.0); }

private:
    std::uint64_t state_;
};
