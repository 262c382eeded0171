/*
 * Adds synthesized sounds to a caller's buffer. The voices sum into what is already there, so
 * layers can overlap, and they stop at the buffer's end without growing it. Piano and Bell are
 * built from AddDecayingSine partials, Tock, Glide and NoiseSweep compute their samples directly,
 * and Crumble scatters many Tocks. Noise comes from seeded generators; one passed in by reference
 * moves on with each use, so the order of calls changes what later ones draw.
 */
#include "synth/Voices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "synth/Biquad.h"
#include "synth/StateVariableFilter.h"

namespace {
// Below this a voice's envelope is inaudible and the voice stops adding (about -100 dB).
constexpr double kSilent = 1e-5;

// Raised-cosine ramp from 0 to 1 over length seconds.
double Ramp(double t, double length) {
    // Testing this end first also lets a zero length give 1 at t = 0 instead of dividing by zero.
    if (t >= length) return 1.0;
    if (t <= 0) return 0.0;
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

// A negative start is moved to sample 0, and one past the end gives out.size(), so the callers'
// loops add nothing.
std::size_t FirstSample(const Samples& out, double start) {
    return std::min(out.size(), SampleCount(std::max(0.0, start)));
}

// One exponentially decaying sine partial with an attack ramp, starting at phase 0 so it
// enters without a step.
void AddDecayingSine(Samples& out, double start, double hz, double amp, double tauFast, double tauSlow,
                     double fastShare, double attack) {
    if (hz >= kSampleRate * 0.45) return;  // would alias
    const double step = 2 * kPi * hz / kSampleRate;
    for (std::size_t i = FirstSample(out, start), k = 0; i < out.size(); ++i, ++k) {
        const double t = static_cast<double>(k) / kSampleRate;
        // The two shares add up to 1, so the envelope starts at 1, drops quickly with tauFast and
        // rings on with tauSlow.
        const double env = fastShare * std::exp(-t / tauFast) + (1 - fastShare) * std::exp(-t / tauSlow);
        if (env < kSilent && t > attack) break;
        out[i] += static_cast<float>(amp * env * Ramp(t, attack) * std::sin(step * k));
    }
}
}  // namespace

void Voices::Piano(Samples& out, double start, double hz, double gain, std::uint64_t seed) {
    NoiseSource noise(seed);
    constexpr double kStiffness = 0.0002;     // B of the stretched partials
    constexpr double kHammerPosition = 0.12;  // strike point along the string (fraction)
    constexpr double kAttack = 0.003;
    constexpr std::array<double, 3> kStringCents = {-0.8, 0.0, 0.9};
    // Higher notes ring shorter, as on the instrument.
    const double lengthScale = std::sqrt(261.63 / hz);
    for (int n = 1; n <= 14; ++n) {
        // Stiffness pushes the upper partials sharp: the tenth lies about 1% above 10 * hz.
        const double partialHz = n * hz * std::sqrt(1 + kStiffness * n * n);
        // Partials rise with n, so the first one over the limit ends the series. With hz = 1000
        // the ninth lands near 9073, which leaves eight.
        if (partialHz > 9000) break;
        // Partials with a node near the strike point come out weak: for n = 8 the sine is about
        // 0.13, against 0.37 for n = 1. Dividing by the latter keeps the fundamental near 1.
        const double amp = std::abs(std::sin(kPi * n * kHammerPosition)) / std::abs(std::sin(kPi * kHammerPosition)) /
            std::pow(n, 1.15) * std::exp(-(partialHz - hz) / 3000);  // felt hammers are soft
        // At 261.63 Hz the first partial gets 0.45 s and 2.6 s, the second about 0.31 s and 2 s.
        const double tauFast = 0.45 * lengthScale / (1 + 0.45 * (n - 1));
        const double tauSlow = 2.6 * lengthScale / (1 + 0.3 * (n - 1));
        // The middle string's detune is zero either way, but above n = 1 it still draws from
        // noise; skipping that draw would change every later random value of the note.
        for (double cents : kStringCents) {
            // The outer strings are tuned a little differently on every note.
            const double detune = n == 1 && cents == 0.0 ? 0.0 : cents * noise.Range(0.7, 1.3);
            AddDecayingSine(out, start, partialHz * std::pow(2.0, detune / 1200.0), gain * amp / kStringCents.size(),
                            tauFast, tauSlow, 0.7, kAttack);
        }
    }
    // The felt hitting the strings: a few milliseconds of band-passed noise.
    Biquad thud = Biquad::BandPass(std::min(hz * 3, 6000.0), 0.8);
    const std::size_t first = FirstSample(out, start);
    // This is six of the envelope's 5 ms time constants, by which time it has fallen to about
    // 0.25%.
    const std::size_t length = SampleCount(0.03);
    for (std::size_t k = 0; k < length && first + k < out.size(); ++k) {
        const double t = static_cast<double>(k) / kSampleRate;
        const double env = Ramp(t, 0.001) * std::exp(-t / 0.005);
        out[first + k] += static_cast<float>(gain * 0.12 * env * thud.Process(noise.Sample()));
    }
}

void Voices::Bell(Samples& out, double start, double hz, double gain, double decay) {
    struct Partial {
        double ratio, amp;
    };
    // Near-harmonic, with the 4th and 5th slightly sharp: sweet rather than clangy.
    constexpr std::array<Partial, 6> kPartials = {
        {{1.0, 1.0}, {2.0, 0.32}, {3.0, 0.12}, {4.07, 0.07}, {5.19, 0.035}, {6.9, 0.02}}};
    for (const auto& p : kPartials) {
        // Higher partials die sooner: the one at ratio 2 gets about 0.57 of decay.
        const double tau = decay / std::pow(p.ratio, 0.8);
        AddDecayingSine(out, start, hz * p.ratio, gain * p.amp, tau * 0.35, tau, 0.35, 0.0015);
    }
}

void Voices::Tock(Samples& out, double start, double hz, double gain, double decay) {
    NoiseSource noise(static_cast<std::uint64_t>(hz * 1000 + start * 1e6));
    Biquad tick = Biquad::BandPass(std::min(hz * 3.5, 8000.0), 1.2);
    double phase1 = 0, phase2 = 0;
    for (std::size_t i = FirstSample(out, start), k = 0; i < out.size(); ++i, ++k) {
        const double t = static_cast<double>(k) / kSampleRate;
        const double env = Ramp(t, 0.0008) * std::exp(-t / decay);
        // The ramp makes env zero on the first sample, so without the time test the loop would end
        // before any sound.
        if (env < kSilent && t > 0.001) break;
        // The pitch starts a little high and settles within a few milliseconds.
        const double f = hz * (1 + 0.25 * std::exp(-t / 0.004));
        // Phase is summed step by step because f changes; computing it as f * t would bend the
        // pitch wrongly.
        phase1 += 2 * kPi * f / kSampleRate;
        phase2 += 2 * kPi * f * 2.7 / kSampleRate;
        const double body = std::sin(phase1) + 0.25 * std::exp(-t / (decay * 0.4)) * std::sin(phase2);
        const double click = 0.3 * std::exp(-t / 0.0015) * tick.Process(noise.Sample());
        out[i] += static_cast<float>(gain * (env * body + Ramp(t, 0.0005) * click));
    }
}

void Voices::Glide(Samples& out, double start, double seconds, double fromHz, double toHz, double gain) {
    double phase = 0;
    const std::size_t length = SampleCount(seconds);
    for (std::size_t i = FirstSample(out, start), k = 0; i < out.size() && k < length; ++i, ++k) {
        const double x = static_cast<double>(k) / static_cast<double>(length);
        const double t = static_cast<double>(k) / kSampleRate;
        // The square root puts most of the movement early: from 140 to 70 Hz, a quarter of the way
        // in is already at 99 Hz. Both frequencies must be positive.
        const double f = fromHz * std::pow(toHz / fromHz, std::sqrt(x));
        phase += 2 * kPi * f / kSampleRate;
        const double env = Ramp(t, 0.006) * std::pow(1 - x, 1.6);
        const double tone = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase);
        out[i] += static_cast<float>(gain * env * tone);
    }
}

void Voices::NoiseSweep(Samples& out, double start, double seconds, double fromHz, double toHz, double q, double gain,
                        NoiseSource& noise) {
    StateVariableFilter filter;
    const std::size_t length = SampleCount(seconds);
    for (std::size_t i = FirstSample(out, start), k = 0; i < out.size() && k < length; ++i, ++k) {
        const double x = static_cast<double>(k) / static_cast<double>(length);
        const double hz = fromHz * std::pow(toHz / fromHz, x);
        // The ramp runs on x, not on seconds, so the rise takes 15% of the sweep whatever its
        // length.
        const double env = Ramp(x, 0.15) * std::pow(1 - x, 1.8);
        out[i] += static_cast<float>(gain * env * filter.BandPass(noise.Sample(), hz, q));
    }
}

void Voices::Crumble(Samples& out, double start, double seconds, int grains, double gain, NoiseSource& noise) {
    for (int g = 0; g < grains; ++g) {
        // A draw of 0.5 becomes about 0.33, so on average half the grains start in the first
        // third.
        const double x = std::pow(noise.Unit(), 1.6);  // early grains are denser
        const double at = start + seconds * x;
        const double hz = noise.Range(280, 1100) * (1 - 0.35 * x);
        const double amp = gain * noise.Range(0.35, 1.0) * (1 - 0.65 * x);
        // The length is the only draw in this call; a second one among the arguments would leave
        // their order to the compiler.
        Tock(out, at, hz, amp, noise.Range(0.004, 0.012));
    }
}
