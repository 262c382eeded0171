// The recipe book of every clip the game plays, by the name the game asks for ("click",
// "5/3", ..., and "music", the background loop). The build writes each one to
// assets/sound/<name>.wav.
#pragma once

#include <string>
#include <vector>

#include "synth/Samples.h"

class SoundClips {
public:
    // Every clip name, in a fixed order.
    static const std::vector<std::string>& Names();
    static bool Has(const std::string& name);

    // The finished clip, mono at SampleRate(name), the same on every run. name must be one
    // of Names().
    static Samples Synthesize(const std::string& name);
    // The rate the clip is made and written at: kSampleRate, half of it for the music.
    static int SampleRate(const std::string& name);

    // Pitch of piano note 1 ... 7, the major scale up from C5.
    static double PianoFrequency(int note);
};
