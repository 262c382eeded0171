// A second-order filter section (the usual cookbook low-pass, high-pass and band-pass),
// used for the soft low-pass of every clip and the removal of any DC offset.
#pragma once

#include "synth/Samples.h"

class Biquad {
public:
    static Biquad LowPass(double cutoffHz, double q = 0.7071);
    static Biquad HighPass(double cutoffHz, double q = 0.7071);
    // Peak gain 1 at the centre frequency.
    static Biquad BandPass(double centreHz, double q);

    double Process(double x);
    void Apply(Samples& samples);

private:
    Biquad(double b0, double b1, double b2, double a1, double a2);

    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
