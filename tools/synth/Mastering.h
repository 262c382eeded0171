// The last steps every clip goes through: no DC, a soft top end, short fades at both ends
// so nothing clicks when a source starts or is cut, and a fixed peak level well below full
// scale so that several clips playing at once do not clip in the mixer.
#pragma once

#include "synth/Samples.h"

struct MasterSettings {
    double peak = 0.5;        // of full scale
    double lowPassHz = 7000;  // the soft low-pass
    double fadeIn = 0.002;    // seconds
    double fadeOut = 0.02;    // seconds
};

class Mastering {
public:
    static void Finish(Samples& samples, const MasterSettings& settings);

    static double Peak(const Samples& samples);
    static double Mean(const Samples& samples);
    static double Rms(const Samples& samples);
};
