/*
 * Finish works in place: it filters the clip, fades its ends, removes the remaining mean and
 * scales the result to the wanted peak. The fades follow the filters, whose output need not end at
 * zero, and the scaling comes last because every earlier step can change the peak. Peak, Mean and
 * Rms only measure.
 */
#include "synth/Mastering.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

#include "synth/Biquad.h"

namespace {
void Fade(Samples& samples, double fadeIn, double fadeOut) {
    const std::size_t n = samples.size();
    // A fade longer than the clip shrinks to the clip's length; the two fades may then overlap and
    // multiply.
    const std::size_t in = std::min(n, SampleCount(fadeIn));
    const std::size_t out = std::min(n, SampleCount(fadeOut));
    for (std::size_t k = 0; k < in; ++k) { samples[k] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * k / in)); }
    // Reaches exactly zero on the last sample.
    for (std::size_t k = 0; k < out; ++k) {
        // With a single sample, out - 1 would be zero, so x goes straight to its end value.
        const double x = out > 1 ? static_cast<double>(k) / (out - 1) : 1.0;
        samples[n - out + k] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));
    }
}
}  // namespace

void Mastering::Finish(Samples& samples, const MasterSettings& settings) {
    assert(!samples.empty() && settings.peak > 0 && settings.peak < 1);
    Biquad::HighPass(30).Apply(samples);
    Biquad::LowPass(settings.lowPassHz).Apply(samples);
    Fade(samples, settings.fadeIn, settings.fadeOut);
    // What the high-pass leaves of an offset is taken out along a smooth bump, so both ends
    // stay at zero.
    const double mean = Mean(samples);
    double bumpSum = 0;
    const std::size_t n = samples.size();
    auto bump = [n](std::size_t k) { return std::sin(kPi * (k + 0.5) / n); };
    for (std::size_t k = 0; k < n; ++k) bumpSum += bump(k);
    // Dividing by bumpSum makes the subtracted values add up to mean * n, which is the whole
    // offset.
    for (std::size_t k = 0; k < n; ++k) { samples[k] -= static_cast<float>(mean * n * bump(k) / bumpSum); }
    const double peak = Peak(samples);
    // A silent clip has no peak to scale from.
    assert(peak > 0);
    const auto scale = static_cast<float>(settings.peak / peak);
    for (float& s : samples) s *= scale;
}

double Mastering::Peak(const Samples& samples) {
    double peak = 0;
    for (float s : samples) peak = std::max(peak, static_cast<double>(std::abs(s)));
    return peak;
}

double Mastering::Mean(const Samples& samples) {
    if (samples.empty()) return 0;
    return std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
}

double Mastering::Rms(const Samples& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / samples.size());
}
