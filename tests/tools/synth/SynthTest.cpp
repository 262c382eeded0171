#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WavReader.h"
#include "synth/Biquad.h"
#include "synth/MusicLoop.h"
#include "synth/SoundClips.h"
#include "synth/WavFile.h"

namespace {
namespace fs = std::filesystem;

const fs::path kSoundDir = fs::path(MB_BINARY_DIR) / "assets" / "sound";

double MaxAbs(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double m = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, double(std::abs(s[i])));
    return m;
}

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return std::sqrt(sum / s.size());
}

// Fundamental frequency by the YIN difference function: the first lag whose normalised
// difference dips under a threshold, refined by a parabola through its neighbours.
double EstimateFundamental(const std::vector<float>& s, double fromSeconds, double seconds) {
    const std::size_t begin = SampleCount(fromSeconds);
    const std::size_t window = SampleCount(seconds);
    const std::size_t maxLag = kSampleRate / 80;
    std::vector<double> d(maxLag + 2, 0.0);
    for (std::size_t lag = 1; lag < d.size(); ++lag) {
        for (std::size_t i = begin; i < begin + window; ++i) {
            const double diff = double(s[i]) - s[i + lag];
            d[lag] += diff * diff;
        }
    }
    std::vector<double> norm(d.size(), 1.0);
    double running = 0;
    for (std::size_t lag = 1; lag < d.size(); ++lag) {
        running += d[lag];
        norm[lag] = d[lag] * lag / running;
    }
    std::size_t lag = 2;
    while (lag + 1 < norm.size() && norm[lag] >= 0.15) ++lag;
    while (lag + 1 < norm.size() && norm[lag + 1] < norm[lag]) ++lag;
    const double a = norm[lag - 1], b = norm[lag], c = norm[lag + 1];
    const double shift = (a - c) / (2 * (a - 2 * b + c));
    return kSampleRate / (lag + shift);
}

double Cents(double from, double to) { return 1200 * std::log2(to / from); }

TEST(SynthTest, EveryClipIsAWellFormedQuietEndedWavFile) {
    // Every clip the game asks for, and nothing it does not.
    std::vector<std::string> names = SoundClips::Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"5/1", "5/2", "5/3", "5/4", "5/5", "5/6", "5/7", "back", "blocks_delete",
                                        "boost_add", "boost_destroy", "click", "combo", "continue", "gift_alert",
                                        "gift_take", "music", "result"}));
    for (const auto& name : SoundClips::Names()) {
        if (name == "music") continue;  // a loop, with its own checks below
        SCOPED_TRACE(name);
        std::string why;
        const auto wav = ReadWav(kSoundDir / (name + ".wav"), why);
        ASSERT_TRUE(wav) << why;
        EXPECT_EQ(wav->sampleRate, 44100);
        EXPECT_TRUE(wav->channels == 1 || wav->channels == 2);
        const auto& s = wav->mono;
        const double seconds = double(s.size()) / wav->sampleRate;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 3.0);
        EXPECT_LT(MaxAbs(s, 0, s.size()), 0.99) << "clips";
        double mean = 0;
        for (float v : s) mean += v;
        EXPECT_LT(std::abs(mean / s.size()), 1e-3) << "DC offset";
        EXPECT_GT(Rms(s), 0.02) << "close to silence";
        // A source starting or running out must not step: both ends lie at zero and get
        // there smoothly (the attack of a tap may be a fraction of a millisecond).
        const std::size_t ms = wav->sampleRate / 1000;
        EXPECT_LT(MaxAbs(s, 0, 1), 1e-3);
        EXPECT_LT(MaxAbs(s, 0, ms / 4), 0.01);
        EXPECT_LT(MaxAbs(s, s.size() - 1, s.size()), 1e-3);
        EXPECT_LT(MaxAbs(s, s.size() - ms, s.size()), 0.01);
    }
}

// The background loop: minutes long, far quieter than the effects, steady, and without a
// seam where it wraps round.
TEST(SynthTest, TheMusicIsAQuietSteadyLoopWithoutASeam) {
    std::string why;
    const auto wav = ReadWav(kSoundDir / "music.wav", why);
    ASSERT_TRUE(wav) << why;
    EXPECT_EQ(wav->sampleRate, MusicLoop::kSampleRate);
    EXPECT_EQ(SoundClips::SampleRate("music"), MusicLoop::kSampleRate);
    const auto& s = wav->mono;
    const std::size_t rate = wav->sampleRate;
    EXPECT_NEAR(double(s.size()) / rate, 180.0, 1e-3) << "a few minutes";

    // Far under every effect's peak, and nowhere near clipping.
    double quietestEffect = 1;
    for (const auto& name : SoundClips::Names()) {
        if (name == "music") continue;
        const auto effect = ReadWav(kSoundDir / (name + ".wav"), why);
        ASSERT_TRUE(effect) << why;
        quietestEffect = std::min(quietestEffect, MaxAbs(effect->mono, 0, effect->mono.size()));
    }
    EXPECT_LT(MaxAbs(s, 0, s.size()), quietestEffect / 2);
    double mean = 0;
    for (float v : s) mean += v;
    EXPECT_LT(std::abs(mean / s.size()), 1e-3) << "DC offset";

    // Steady: every 10 s holds music, within a few decibels of the whole.
    const double whole = Rms(s);
    EXPECT_GT(whole, 0.01) << "close to silence";
    for (std::size_t from = 0; from + 10 * rate <= s.size(); from += 10 * rate) {
        const double part = Rms(std::vector<float>(s.begin() + from, s.begin() + from + 10 * rate));
        EXPECT_NEAR(20 * std::log10(part / whole), 0.0, 3.0) << "at " << from / rate << " s";
    }

    // The wrap from the last sample to the first steps no more than neighbours inside do,
    // and the few milliseconds round it are as smooth as the rest.
    std::vector<double> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(double(s[i]) - s[i - 1]));
    std::vector<double> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() * 999 / 1000, sorted.end());
    const double typicalLargeStep = sorted[sorted.size() * 999 / 1000];
    EXPECT_LE(std::abs(double(s.front()) - s.back()), typicalLargeStep);
    const std::size_t ms = rate / 1000;
    double roughness = 0;
    for (std::size_t k = 0; k < 20 * ms; ++k) {
        const std::size_t i = (s.size() - 10 * ms + k) % s.size();
        roughness = std::max(roughness, std::abs(double(s[(i + 1) % s.size()]) - s[i]));
    }
    EXPECT_LE(roughness, typicalLargeStep);
}

TEST(SynthTest, FilesHoldExactlyWhatTheRecipesMake) {
    // Written by another process at build time: equal samples also show the output does not
    // depend on anything but the recipe (fixed seeds, no clock).
    for (const auto& name : SoundClips::Names()) {
        SCOPED_TRACE(name);
        std::string why;
        const auto wav = ReadWav(kSoundDir / (name + ".wav"), why);
        ASSERT_TRUE(wav) << why;
        const Samples fresh = SoundClips::Synthesize(name);
        ASSERT_EQ(fresh.size(), wav->frames.size());
        int worst = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            worst = std::max(worst, std::abs(WavFile::Quantize(fresh[i]) - wav->frames[i]));
        }
        EXPECT_EQ(worst, 0);
    }
}

TEST(SynthTest, NoHarshTopEnd) {
    for (const auto& name : SoundClips::Names()) {
        Samples clip = SoundClips::Synthesize(name);
        const double total = Rms(clip);
        for (int i = 0; i < 4; ++i) Biquad::HighPass(10000).Apply(clip);
        EXPECT_LT(Rms(clip) / total, 0.05) << name << ": too much energy above 10 kHz";
    }
}

TEST(SynthTest, PianoNotesRiseAsAMajorScaleFromC5) {
    // The estimator itself, on a plain sine.
    std::vector<float> sine(SampleCount(0.5));
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = float(std::sin(2 * kPi * 587.33 * i / kSampleRate));
    ASSERT_NEAR(Cents(587.33, EstimateFundamental(sine, 0.05, 0.3)), 0.0, 0.5);

    std::array<double, 7> f{};
    for (int note = 1; note <= 7; ++note) {
        f[note - 1] = EstimateFundamental(SoundClips::Synthesize("5/" + std::to_string(note)), 0.05, 0.4);
    }
    EXPECT_NEAR(Cents(523.25, f[0]), 0.0, 3.0) << "note 1 is C5";
    const std::array<double, 6> steps = {200, 200, 100, 200, 200, 200};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(Cents(f[i], f[i + 1]), steps[i], 3.0) << "from note " << i + 1 << " to " << i + 2;
    }
}

TEST(SynthTest, ToolRefusesAListThatDiffersFromItsRecipes) {
    const fs::path out = fs::temp_directory_path() /
        ("mb_synth_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(out);
    std::string all;
    for (const auto& name : SoundClips::Names()) all += " " + name;
    const struct {
        std::string args;
        bool ok;
    } cases[] = {
        {all, true},
        {all + " applause", false},              // a clip without a recipe
        {all.substr(0, all.rfind(' ')), false},  // a recipe the build forgot
        {"", false},
    };
    for (const auto& c : cases) {
        fs::remove_all(out);
        const std::string command = std::string(MB_SYNTH_TOOL) + " --out " + out.string() + c.args + " 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status == 0, c.ok) << c.args;
        EXPECT_EQ(fs::exists(out / "5" / "3.wav"), c.ok) << c.args;
    }
    fs::remove_all(out);
}

TEST(SynthTest, WriteReportsAFolderItCannotMake) {
    const fs::path blocker = fs::temp_directory_path() / "mb_synth_test_blocker";
    std::ofstream(blocker) << "a file, not a folder";
    const Expected<> written = WavFile::Write(blocker / "5" / "1.wav", Samples(10, 0.0f));
    EXPECT_FALSE(written);
    EXPECT_NE(written.Why().find("cannot create"), std::string::npos) << written.Why();
    fs::remove(blocker);
}
}  // namespace
