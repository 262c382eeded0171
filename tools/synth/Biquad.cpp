/*
 * Each factory turns a frequency and a q into five coefficients already divided by a0, and Process
 * runs them over the last two inputs and outputs. That history stays in the object between calls,
 * so one instance serves one continuous signal.
 */
#include "synth/Biquad.h"

#include <cassert>

namespace {
struct Shape {
    double cosW, alpha;
};

Shape ShapeFor(double hz, double q) {
    assert(hz > 0 && hz < kSampleRate / 2.0 && q > 0);
    const double w = 2 * kPi * hz / kSampleRate;
    return {std::cos(w), std::sin(w) / (2 * q)};
}
}  // namespace

Biquad::Biquad(double b0, double b1, double b2, double a1, double a2) : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}

Biquad Biquad::LowPass(double cutoffHz, double q) {
    const auto [c, alpha] = ShapeFor(cutoffHz, q);
    const double a0 = 1 + alpha;
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

Biquad Biquad::HighPass(double cutoffHz, double q) {
    const auto [c, alpha] = ShapeFor(cutoffHz, q);
    const double a0 = 1 + alpha;
    // The three b terms sum to zero, so a constant input dies away to nothing.
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

Biquad Biquad::BandPass(double centreHz, double q) {
    const auto [c, alpha] = ShapeFor(centreHz, q);
    const double a0 = 1 + alpha;
    return {alpha / a0, 0, -alpha / a0, -2 * c / a0, (1 - alpha) / a0};
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first; the other way round, the previous input would be lost.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void Biquad::Apply(Samples& samples) {
    for (float& s : samples) s = static_cast<float>(Process(s));
}
