// The game's background music: one calm piece that loops without a seam. It is written as
// if it had always been playing: every note that rings past the end of the loop is folded
// back onto its start, and the filters run over the loop as over a period of an endless
// signal, so the last sample flows into the first one as any two neighbours do.
#pragma once

#include "synth/Samples.h"

class MusicLoop {
public:
    // The loop's length in seconds: five rounds of an eight-chord progression.
    static constexpr double kSeconds = 180.0;
    // Its sample rate: half the clips' rate (the piece has nothing above 6 kHz), so the
    // file and the stream stay small.
    static constexpr int kSampleRate = ::kSampleRate / 2;
    // The peak level, far under the effects' (about 0.45 of full scale).
    static constexpr double kPeak = 0.14;

    // The finished loop at kSampleRate, the same on every run.
    static Samples Synthesize();
};
