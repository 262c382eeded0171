// A band-pass whose centre may move every sample without clicks or blowing up (the
// trapezoidal state-variable form); it shapes the noise sweeps of the whooshes.
#pragma once

#include <cmath>

#include "synth/Samples.h"

class StateVariableFilter {
public:
    // The band-pass output for input x, centred on hz with resonance q (peak gain 1).
    double BandPass(double x, double hz, double q) {
        const double g = std::tan(kPi * hz / kSampleRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double v1 = a1 * (ic1_ + g * (x - ic2_));
        const double v2 = ic2_ + g * v1;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return k * v1;
    }

private:
    double ic1_ = 0, ic2_ = 0;
};
