// The sample buffer every voice writes into: mono, float, at the rate the game's clips use.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

inline std::size_t SampleCount(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }
