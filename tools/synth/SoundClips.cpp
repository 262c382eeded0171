#include "synth/SoundClips.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <functional>

#include "synth/Mastering.h"
#include "synth/MusicLoop.h"
#include "synth/NoiseSource.h"
#include "synth/Voices.h"

namespace {
// Equal-tempered pitch, in semitones from A4.
double Pitch(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

constexpr double kC5 = 3, kE5 = 7, kG5 = 10, kA5 = 12, kB5 = 14, kC6 = 15, kE6 = 19, kG6 = 22, kC7 = 27;

Samples Silence(double seconds) { return Samples(SampleCount(seconds), 0.0f); }

Samples Finished(Samples samples, const MasterSettings& settings) {
    Mastering::Finish(samples, settings);
    return samples;
}

Samples Click() {
    Samples s = Silence(0.09);
    Voices::Tock(s, 0, 1250, 1.0, 0.011);
    return Finished(std::move(s), {.peak = 0.42, .lowPassHz = 6000, .fadeOut = 0.015});
}

// Lower and in two steps, like something put down: clearly not the forward tap.
Samples Back() {
    Samples s = Silence(0.15);
    Voices::Tock(s, 0, 980, 1.0, 0.012);
    Voices::Tock(s, 0.05, 700, 0.7, 0.016);
    return Finished(std::move(s), {.peak = 0.4, .lowPassHz = 5500, .fadeOut = 0.02});
}

Samples PianoNote(int note) {
    Samples s = Silence(2.0);
    Voices::Piano(s, 0, SoundClips::PianoFrequency(note), 1.0, 500 + note);
    return Finished(std::move(s), {.peak = 0.45, .lowPassHz = 6500, .fadeOut = 0.35});
}

// A soft whoosh falling through the band with the crumbling of the removed blocks in it
// and a faint low thump to give it body.
Samples BlocksDelete() {
    NoiseSource noise(7001);
    Samples s = Silence(0.7);
    Voices::NoiseSweep(s, 0, 0.6, 2800, 380, 1.6, 2.2, noise);
    Voices::Crumble(s, 0.01, 0.5, 30, 0.28, noise);
    Voices::Glide(s, 0, 0.18, 140, 70, 0.35);
    return Finished(std::move(s), {.peak = 0.5, .lowPassHz = 5000, .fadeOut = 0.05});
}

// Quick rising arpeggio of chimes.
Samples Combo() {
    Samples s = Silence(1.1);
    const std::array<double, 4> notes = {kG5, kC6, kE6, kG6};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Voices::Bell(s, 0.075 * i, Pitch(notes[i]), i + 1 == notes.size() ? 0.9 : 0.65,
                     i + 1 == notes.size() ? 0.4 : 0.18);
    }
    return Finished(std::move(s), {.peak = 0.45, .lowPassHz = 8000, .fadeOut = 0.15});
}

// A hopeful rising fourth, soft: the game asks whether to go on.
Samples Continue() {
    Samples s = Silence(1.4);
    Voices::Piano(s, 0, Pitch(kE5), 0.8, 9001);
    Voices::Piano(s, 0.16, Pitch(kA5), 1.0, 9002);
    Voices::Bell(s, 0.16, Pitch(kA5) * 2, 0.12, 0.35);
    return Finished(std::move(s), {.peak = 0.45, .lowPassHz = 6500, .fadeOut = 0.3});
}

// A resolving major arpeggio that lands on the octave.
Samples Result() {
    Samples s = Silence(2.3);
    const std::array<double, 4> notes = {kC5, kE5, kG5, kC6};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Voices::Piano(s, 0.1 * i, Pitch(notes[i]), i + 1 == notes.size() ? 1.0 : 0.75, 9100 + i);
    }
    Voices::Bell(s, 0.3, Pitch(kC7), 0.08, 0.5);
    return Finished(std::move(s), {.peak = 0.5, .lowPassHz = 6500, .fadeOut = 0.4});
}

// A sparkling run up two octaves with a few faint high glints after it.
Samples GiftTake() {
    NoiseSource noise(7101);
    Samples s = Silence(1.0);
    const std::array<double, 5> notes = {kC6, kE6, kG6, kC6 + 12, kE6 + 12};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Voices::Bell(s, 0.045 * i, Pitch(notes[i]), 0.6 + 0.08 * i, 0.2 + 0.05 * i);
    }
    const std::array<double, 5> glints = {kG6, kC7, kE6 + 12, kG6 + 12, kC7};
    for (double g : glints) Voices::Bell(s, noise.Range(0.22, 0.5), Pitch(g), 0.12, 0.12);
    return Finished(std::move(s), {.peak = 0.42, .lowPassHz = 9000, .fadeOut = 0.15});
}

// A gentle two-note "ding-ding" (up a fourth) that draws the eye without startling.
Samples GiftAlert() {
    Samples s = Silence(1.0);
    Voices::Bell(s, 0, Pitch(kG5), 0.8, 0.35);
    Voices::Bell(s, 0.14, Pitch(kC6), 0.85, 0.45);
    return Finished(std::move(s), {.peak = 0.42, .lowPassHz = 8000, .fadeOut = 0.15});
}

// A rising bloop that ends in a small chime: something was added.
Samples BoostAdd() {
    Samples s = Silence(0.6);
    Voices::Glide(s, 0, 0.16, 320, 1050, 0.8);
    Voices::Bell(s, 0.11, Pitch(kE6), 0.55, 0.2);
    Voices::Bell(s, 0.11, Pitch(kB5), 0.25, 0.15);
    return Finished(std::move(s), {.peak = 0.45, .lowPassHz = 8000, .fadeOut = 0.1});
}

// A falling pop that crumbles: something was taken away.
Samples BoostDestroy() {
    NoiseSource noise(7201);
    Samples s = Silence(0.55);
    Voices::Glide(s, 0, 0.14, 520, 120, 0.8);
    Voices::NoiseSweep(s, 0.01, 0.35, 2600, 320, 1.6, 1.6, noise);
    Voices::Crumble(s, 0.03, 0.3, 14, 0.25, noise);
    return Finished(std::move(s), {.peak = 0.45, .lowPassHz = 5500, .fadeOut = 0.06});
}

using Recipe = std::function<Samples()>;

const std::vector<std::pair<std::string, Recipe>>& Recipes() {
    static const std::vector<std::pair<std::string, Recipe>> recipes = [] {
        std::vector<std::pair<std::string, Recipe>> r = {{"click", Click}, {"back", Back}};
        for (int note = 1; note <= 7; ++note) {
            r.emplace_back("5/" + std::to_string(note), [note] { return PianoNote(note); });
        }
        r.insert(r.end(),
                 {{"blocks_delete", BlocksDelete},
                  {"combo", Combo},
                  {"continue", Continue},
                  {"result", Result},
                  {"gift_take", GiftTake},
                  {"gift_alert", GiftAlert},
                  {"boost_add", BoostAdd},
                  {"boost_destroy", BoostDestroy},
                  {"music", MusicLoop::Synthesize}});
        return r;
    }();
    return recipes;
}
}  // namespace

const std::vector<std::string>& SoundClips::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, recipe] : Recipes()) n.push_back(name);
        return n;
    }();
    return names;
}

bool SoundClips::Has(const std::string& name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

Samples SoundClips::Synthesize(const std::string& name) {
    for (const auto& [clipName, recipe] : Recipes()) {
        if (clipName == name) return recipe();
    }
    assert(false && "unknown clip name");
    return {};
}

int SoundClips::SampleRate(const std::string& name) { return name == "music" ? MusicLoop::kSampleRate : kSampleRate; }

double SoundClips::PianoFrequency(int note) {
    assert(note >= 1 && note <= 7);
    // Semitones of the major scale above its root.
    constexpr std::array<int, 7> kMajorScale = {0, 2, 4, 5, 7, 9, 11};
    return Pitch(kC5 + kMajorScale[note - 1]);
}
