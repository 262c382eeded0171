// The engine-wide random generator. Integers: lower bound included, upper excluded.
// Floats: both bounds included. Seeded by the engine at start (or by a test).
#pragma once

#include <cstdint>

class Random {
public:
    static void Seed(uint32_t seed);
    static uint32_t Next();                    // raw 32 bits
    static float Value();                      // [0, 1], both ends included
    static int Range(int min, int max);        // [min, max); min when max <= min
    static float Range(float min, float max);  // [min, max]
};
