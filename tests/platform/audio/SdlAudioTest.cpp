#include "platform/audio/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/AudioFactory.h"
#include "platform/engine/Log.h"
#include "support/ScopedEnv.h"

namespace {
const auto kNoClock = [] { return 0.0; };

TEST(SdlAudioTest, PlaysOnTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempSoundFolder sounds;
    sounds.Add("5/1", {.frames = 44100 * 30});  // long enough to still play when we look
    LogCapture log;
    auto device = AudioFactory::Create(AudioBackend::Sdl, sounds.Path(), kNoClock);
    ASSERT_STREQ(device->BackendName(), "sdl") << (log.Entries().empty() ? "" : log.Entries()[0].text);

    const auto clip = device->LoadClip("5/1");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 30.0, 1e-9);
    auto source = device->CreateSource();
    source->SetClip(clip);
    source->SetGroup("piano");
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    device->SetGroupVolume("piano", 0.3f);
    source->SetVolume(0.5f);
    source->SetMute(true);
    EXPECT_TRUE(source->IsPlaying());

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    source->Play();  // restarts and is no longer paused
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    // One channel per playing source, however many there are.
    std::vector<std::unique_ptr<AudioSource>> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back(device->CreateSource());
        many.back()->SetClip(clip);
        many.back()->Play();
    }
    for (const auto& s : many) EXPECT_TRUE(s->IsPlaying());
    many[3]->Stop();
    EXPECT_FALSE(many[3]->IsPlaying());
    EXPECT_TRUE(many[4]->IsPlaying());

    EXPECT_EQ(device->LoadClip("missing"), nullptr);
    auto silent = device->CreateSource();
    silent->SetClip(nullptr);
    silent->Play();
    EXPECT_FALSE(silent->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"missing\""));
}

TEST(SdlAudioTest, WithoutAnAudioDeviceTheFactoryFallsBackToSilence) {
    TempSoundFolder sounds;
    sounds.Add("click", {.frames = 4410});
    double now = 0;
    const auto clock = [&now] { return now; };

    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto first = AudioFactory::Create(AudioBackend::Sdl, sounds.Path(), kNoClock);
    ASSERT_STREQ(first->BackendName(), "sdl");

    struct Case {
        std::string what;
        std::function<std::unique_ptr<AudioDevice>()> make;
    };
    const std::vector<Case> cases = {
        {"the mixer is taken", [&] { return AudioFactory::Create(AudioBackend::Sdl, sounds.Path(), clock); }},
        {"no such driver",
         [&] {
             first.reset();
             ScopedEnv none("SDL_AUDIODRIVER", "no_such_driver");
             return AudioFactory::Create(AudioBackend::Sdl, sounds.Path(), clock);
         }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        auto device = c.make();
        ASSERT_STREQ(device->BackendName(), "silent") << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "no audio device")) << c.what;
        // The stand-in works on the clock it was given.
        auto source = device->CreateSource();
        source->SetClip(device->LoadClip("click"));
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << c.what;
        now += 0.1;
        EXPECT_FALSE(source->IsPlaying()) << c.what;
    }
}

TEST(SdlAudioTest, BackendNames) {
    EXPECT_EQ(AudioFactory::ParseBackend("sdl"), AudioBackend::Sdl);
    EXPECT_EQ(AudioFactory::ParseBackend("silent"), AudioBackend::Silent);
    EXPECT_EQ(AudioFactory::ParseBackend("SDL"), std::nullopt);
    EXPECT_STREQ(AudioFactory::Create(AudioBackend::Silent, ".", kNoClock)->BackendName(), "silent");
}
}  // namespace
