#include "synth/MusicLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "synth/Biquad.h"
#include "synth/Mastering.h"
#include "synth/NoiseSource.h"
#include "synth/Voices.h"

namespace {
double Pitch(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Semitones from A4 of the notes used (C3 = -21).
constexpr double kC3 = -21;

struct Chord {
    int root;                 // semitones above C3
    std::array<int, 4> pad;   // the held voicing, semitones above C3
    std::array<int, 5> tune;  // notes the melody may take, semitones above C3
};

// A slow I - vi - IV - iii - vi - ii - IV - V round in C major, voiced close and soft.
constexpr std::array<Chord, 8> kRound = {{
    {0, {12, 16, 19, 23}, {24, 26, 28, 31, 35}},  // Cmaj7
    {9, {12, 16, 19, 21}, {24, 28, 31, 33, 36}},  // Am7
    {5, {12, 17, 21, 24}, {24, 26, 29, 33, 36}},  // Fmaj7 (add 9 in the tune)
    {4, {11, 16, 19, 23}, {26, 28, 31, 35, 38}},  // Em7
    {9, {12, 16, 21, 24}, {24, 28, 31, 33, 36}},  // Am7
    {2, {14, 17, 21, 24}, {26, 29, 31, 33, 36}},  // Dm7 (add 4)
    {5, {12, 17, 21, 26}, {24, 29, 31, 33, 36}},  // Fadd9
    {7, {11, 14, 19, 21}, {26, 28, 31, 33, 35}},  // G6
}};
constexpr double kChordSeconds = MusicLoop::kSeconds / (5 * kRound.size());  // 4.5 s
constexpr double kTail = 12.0;  // what rings on past the loop's end, folded onto its start

// A sine oscillator stepped by rotation: the same tone as sin(2π·f·t + phase), without a
// sine per sample (the loop holds minutes of several voices).
class Phasor {
public:
    Phasor(double hz, double phase)
        : c_(std::cos(2 * kPi * hz / ::kSampleRate)), s_(std::sin(2 * kPi * hz / ::kSampleRate)), x_(std::cos(phase)),
          y_(std::sin(phase)) {}
    // The current value, then one step on.
    double Next() {
        const double v = y_;
        const double x = x_ * c_ - y_ * s_;
        y_ = x_ * s_ + y_ * c_;
        x_ = x;
        return v;
    }

private:
    double c_, s_, x_, y_;
};

// A held pad note: a few soft partials of two oscillators a few cents apart, swelling in
// and dying away slowly, with a gentle tremolo so it breathes.
void Pad(Samples& out, double start, double seconds, double hz, double gain, double phase) {
    constexpr double kAttack = 1.6, kRelease = 2.4;
    constexpr std::array<double, 4> kPartials = {1.0, 0.28, 0.09, 0.035};
    std::vector<Phasor> low, high;
    for (std::size_t n = 0; n < kPartials.size(); ++n) {
        low.emplace_back(hz * (n + 1) * 0.9983, phase * n);
        high.emplace_back(hz * (n + 1) * 1.0017, 0.0);
    }
    Phasor tremolo(0.23, phase);
    const std::size_t first = SampleCount(start);
    const std::size_t length = SampleCount(seconds + kRelease);
    const double rate = ::kSampleRate;
    for (std::size_t k = 0; k < length && first + k < out.size(); ++k) {
        const double t = k / rate;
        double env = t < kAttack ? 0.5 - 0.5 * std::cos(kPi * t / kAttack) : 1.0;
        if (t > seconds) env *= std::exp(-(t - seconds) / (kRelease / 4));
        double v = 0;
        for (std::size_t n = 0; n < kPartials.size(); ++n) v += kPartials[n] * (low[n].Next() + high[n].Next());
        out[first + k] += static_cast<float>(gain * env * (1 + 0.08 * tremolo.Next()) * v * 0.5);
    }
}

// The piano notes of the tune, each let ring for a few seconds and then faded out smoothly
// (the voice alone would ring on for half a minute, inaudibly). A pitch is struck the same
// way every time, so each is made once and mixed in wherever it is played.
class TuneNotes {
public:
    void Add(Samples& out, double start, int semitonesAboveC3, double gain) {
        const Samples& note = Note(semitonesAboveC3);
        const std::size_t first = SampleCount(start);
        for (std::size_t k = 0; k < note.size() && first + k < out.size(); ++k) {
            out[first + k] += static_cast<float>(gain * note[k]);
        }
    }

private:
    const Samples& Note(int semitones) {
        auto found = made_.find(semitones);
        if (found != made_.end()) return found->second;
        constexpr double kRing = 5.0, kFade = 1.5;
        Samples note(SampleCount(kRing), 0.0f);
        Voices::Piano(note, 0, Pitch(kC3 + semitones), 1.0, 7000 + static_cast<std::uint64_t>(semitones));
        const std::size_t fade = SampleCount(kFade);
        for (std::size_t k = 0; k < fade; ++k) {
            note[note.size() - fade + k] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * (k + 1) / fade));
        }
        return made_.emplace(semitones, std::move(note)).first->second;
    }

    std::map<int, Samples> made_;
};

// A round, low bass note.
void Bass(Samples& out, double start, double seconds, double hz, double gain) {
    constexpr double kAttack = 0.35, kRelease = 1.8;
    Phasor fundamental(hz, 0.0), octave(2 * hz, 0.0);
    const std::size_t first = SampleCount(start);
    const std::size_t length = SampleCount(seconds + kRelease);
    const double rate = ::kSampleRate;
    for (std::size_t k = 0; k < length && first + k < out.size(); ++k) {
        const double t = k / rate;
        double env = t < kAttack ? 0.5 - 0.5 * std::cos(kPi * t / kAttack) : std::exp(-(t - kAttack) / 6.0);
        if (t > seconds) env *= std::exp(-(t - seconds) / (kRelease / 4));
        out[first + k] += static_cast<float>(gain * env * (fundamental.Next() + 0.15 * octave.Next()));
    }
}

// Runs a filter over the loop as over one period of an endless signal: first over the
// loop's last seconds, so its state is what the end leaves behind, then over the loop.
void ApplyPeriodic(Biquad filter, Samples& loop) {
    const std::size_t warm = std::min(loop.size(), SampleCount(2.0));
    for (std::size_t i = loop.size() - warm; i < loop.size(); ++i) filter.Process(loop[i]);
    for (float& s : loop) s = static_cast<float>(filter.Process(s));
}
}  // namespace

Samples MusicLoop::Synthesize() {
    const std::size_t loopLength = SampleCount(kSeconds);
    Samples s(loopLength + SampleCount(kTail), 0.0f);
    NoiseSource choice(4242);
    TuneNotes tune;
    const std::size_t chords = static_cast<std::size_t>(std::lround(kSeconds / kChordSeconds));
    for (std::size_t c = 0; c < chords; ++c) {
        const Chord& chord = kRound[c % kRound.size()];
        const double at = c * kChordSeconds;
        for (std::size_t v = 0; v < chord.pad.size(); ++v) {
            Pad(s, at, kChordSeconds, Pitch(kC3 + chord.pad[v]), 0.16, 0.7 * v + 0.3 * c);
        }
        Bass(s, at, kChordSeconds, Pitch(kC3 - 12 + chord.root), 0.34);
        // A few unhurried notes of the tune on each chord: fewer in the first and last round,
        // so the piece opens and closes quietly and the loop has a shape.
        const std::size_t round = c / kRound.size();
        const int notes = round == 0 || round == 4 ? 1 + static_cast<int>(choice.Next() % 2)
                                                   : 2 + static_cast<int>(choice.Next() % 2);
        double when = at + choice.Range(0.1, 0.9);
        for (int n = 0; n < notes && when < at + kChordSeconds - 0.3; ++n) {
            const int note = chord.tune[choice.Next() % chord.tune.size()];
            tune.Add(s, when, note, choice.Range(0.28, 0.4));
            when += choice.Range(1.0, 1.9);
        }
    }
    // Fold what rings on past the end onto the start: the loop sounds as if it had been
    // playing already.
    Samples loop(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(loopLength));
    for (std::size_t i = loopLength; i < s.size(); ++i) loop[i - loopLength] += s[i];

    ApplyPeriodic(Biquad::HighPass(35), loop);
    ApplyPeriodic(Biquad::LowPass(5000), loop);
    ApplyPeriodic(Biquad::LowPass(9000), loop);  // and what is left above the half rate goes
    const double mean = Mastering::Mean(loop);
    for (float& v : loop) v -= static_cast<float>(mean);
    const auto scale = static_cast<float>(kPeak / Mastering::Peak(loop));
    // Every second sample: the half rate (the low-passes above leave nothing to alias).
    Samples out(loopLength / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = loop[2 * i] * scale;
    return out;
}
