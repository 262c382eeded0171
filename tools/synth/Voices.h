// The instruments the game's clips are made of. Each voice adds itself into a buffer from
// a start time on (anything past the end of the buffer is cut), so a clip is a small score
// of voices followed by mastering.
#pragma once

#include <cstdint>

#include "synth/NoiseSource.h"
#include "synth/Samples.h"

class Voices {
public:
    // A struck string. Partial n sits at n·f·sqrt(1 + B·n²) (a stiff string is slightly
    // stretched), each partial is three strings detuned by about a cent (the slow beating of
    // a real unison), and each decays in two stages, the higher partials faster. A few
    // milliseconds of attack and a touch of hammer noise give the onset. The fundamental
    // stays within a fraction of a cent of hz.
    static void Piano(Samples& out, double start, double hz, double gain, std::uint64_t seed);

    // A small chime: a few near-harmonic partials with a fast attack and exponential decay
    // (decay = time constant of the fundamental in seconds; upper partials fade sooner).
    static void Bell(Samples& out, double start, double hz, double gain, double decay);

    // A soft wooden tap: a damped sine whose pitch settles quickly onto hz, one higher mode
    // and a faint noise tick.
    static void Tock(Samples& out, double start, double hz, double gain, double decay);

    // A rounded tone sliding exponentially from fromHz to toHz over seconds (the "bloop").
    static void Glide(Samples& out, double start, double seconds, double fromHz, double toHz, double gain);

    // Band-passed noise whose centre slides from fromHz to toHz (the "whoosh"); it swells in
    // over the first part and fades out by the end of seconds.
    static void NoiseSweep(Samples& out, double start, double seconds, double fromHz, double toHz, double q,
                           double gain, NoiseSource& noise);

    // Many tiny grains, dense at first and thinning out, each a short damped tone with a
    // noise tick: falling-apart blocks.
    static void Crumble(Samples& out, double start, double seconds, int grains, double gain, NoiseSource& noise);
};
