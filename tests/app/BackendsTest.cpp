// The program's choice of backends: the sound falls back to silence, the advertising
// mode comes from the command line, and the ads leave Host when they go.
#include "app/Backends.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../platform/audio/AudioTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/host/Host.h"
#include "support/TempFolder.h"

namespace {
// Sets an environment variable for one scope and puts the former state back at its end. The old
// value is copied into a string, because the pointer from getenv may not survive setenv. An empty
// old_ means the variable was not set, and it is then removed, not left as an empty value. name_
// is kept as a bare pointer, so the name must outlive the object, as a literal does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(BackendsTest, WithoutAnAudioDeviceTheSoundFallsBackToSilence) {
    TempSoundFolder sounds;
    sounds.Add("click", {.frames = 4410});
    double now = 0;
    const auto clock = [&now] { return now; };

    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // Holds the mixer while the first case below asks for it again, so that case fails because the
    // mixer is in use.
    auto first = OpenSound(true, sounds.Path(), clock);
    ASSERT_STREQ(first->BackendName(), "sdl");

    struct Case {
        std::string what;
        std::function<std::unique_ptr<AudioDevice>()> make;
        std::size_t warnings;
    };
    const std::vector<Case> cases = {
        {"the mixer is taken", [&] { return OpenSound(true, sounds.Path(), clock); }, 1},
        {"no such driver",
         [&] {
             // Lets the mixer go first, so that the unknown driver is what makes this case fail.
             // It also means the cases must run in this order. The inner ScopedEnv puts "dummy"
             // back on return.
             first.reset();
             ScopedEnv none("SDL_AUDIODRIVER", "no_such_driver");
             return OpenSound(true, sounds.Path(), clock);
         },
         1},
        {"no sound asked for (headless)", [&] { return OpenSound(false, sounds.Path(), clock); }, 0},
    };
    for (const auto& c : cases) {
        LogCapture log;
        auto device = c.make();
        ASSERT_STREQ(device->BackendName(), "silent") << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.what;
        if (c.warnings) { EXPECT_TRUE(log.Contains(LogLevel::Warning, "no audio device")) << c.what; }
        // The stand-in works on the clock it was given.
        auto source = device->CreateSource();
        source->SetClip(device->LoadClip("click"));
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << c.what;
        // Time moves only by hand here: after 0.1 seconds on this clock the clip is over, with no
        // waiting.
        now += 0.1;
        EXPECT_FALSE(source->IsPlaying()) << c.what;
    }
}

TEST(BackendsTest, TheAdsModeIsOneOfThreeAndTheAdsLeaveHostWhenTheyGo) {
    EXPECT_EQ(*ParseAdsMode("simulated"), AdsMode::Simulated);
    EXPECT_EQ(*ParseAdsMode("none"), AdsMode::None);
    EXPECT_EQ(*ParseAdsMode("instant"), AdsMode::Instant);
    // The match is exact: another case, a trailing space or an empty word is refused, and the
    // reason lists the valid modes.
    for (const char* bad : {"", "Simulated", "real", "none "}) {
        const auto mode = ParseAdsMode(bad);
        ASSERT_FALSE(mode) << bad;
        EXPECT_NE(mode.Why().find("simulated, none or instant"), std::string::npos) << mode.Why();
    }

    Engine engine;
    AppOptions options;
    options.headless = true;
    options.ads = "real";
    EXPECT_FALSE(AppAds::Open(options, engine));
    options.ads = "instant";
    {
        // ads lives in this block alone, so its destructor has run by the time Host is asked again
        // below.
        auto ads = AppAds::Open(options, engine);
        ASSERT_TRUE(ads) << ads.Why();
        ads->Attach(engine);
        EXPECT_STREQ(Host::Ads().BackendName(), "instant");
        EXPECT_TRUE(Host::AdsFallback().IsReady("rewardedVideo"));
    }
    // Gone: Host hands out its quiet stand-in, never the freed one.
    EXPECT_STRNE(Host::Ads().BackendName(), "instant");
}
}  // namespace

// A long run (the soak bot's, a day of play in a window) that takes no dumps keeps a
// bounded share of its analytics for them, the newest: a run's memory does not grow with it.
TEST(BackendsTest, TheDumpsCopyOfTheAnalyticsStaysBoundedOverALongRun) {
    TempFolder data("backends-analytics");
    AppOptions o;
    o.headless = true;
    o.dataDir = data.Path().string();
    AppBackends backends;
    ASSERT_TRUE(backends.Open(o));
    constexpr int kLimit = AppBackends::kDumpedAnalytics;
    // Three times the limit, numbered from 0. Were the limit 100, events 0 to 299 would be sent
    // and 200 to 299 kept, so the last one kept is 3 * 100 - 1 = 299.
    for (int i = 0; i < 3 * kLimit; ++i) Analytics::Send("move", {{"n", i}});
    const std::vector<RecordedEvent> kept = backends.recorder->Events();
    EXPECT_EQ(kept.size(), static_cast<std::size_t>(kLimit));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(std::get<int>(kept.back().params.at(0).value), 3 * kLimit - 1) << "the newest stay";
    // Events leaves the record as it is, while TakeEvents empties it; that is why the next take
    // finds just "after".
    const std::vector<RecordedEvent> taken = backends.recorder->TakeEvents();
    EXPECT_EQ(taken.size(), kept.size());
    Analytics::Send("after");
    EXPECT_EQ(backends.recorder->TakeEvents().size(), 1u) << "a dump lists what came since the last";
    EXPECT_LE(backends.recorder->Events().size(), 1u) << "what a dump took is let go";
    // Done while backends is still alive, so that later tests do not start with this one's
    // analytics setup.
    Analytics::Reset();
}
