#include "platform/audio/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/engine/Log.h"
#include "support/ScopedEnv.h"

namespace {

TEST(SdlAudioTest, PlaysOnTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempSoundFolder sounds;
    sounds.Add("5/1", {.frames = 44100 * 30});  // long enough to still play when we look
    LogCapture log;
    auto opened = SdlAudioDevice::Open(sounds.Path());
    ASSERT_TRUE(opened) << opened.Why();
    auto& device = *opened;
    ASSERT_STREQ(device->BackendName(), "sdl");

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

TEST(SdlAudioTest, OneMixerAProcessAndNoneWithoutADriver) {
    TempSoundFolder sounds;
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto first = SdlAudioDevice::Open(sounds.Path());
    ASSERT_TRUE(first) << first.Why();
    auto second = SdlAudioDevice::Open(sounds.Path());
    ASSERT_FALSE(second);
    EXPECT_NE(second.Why().find("already open"), std::string::npos) << second.Why();
    first = Failure("closed");  // the mixer goes
    ScopedEnv none("SDL_AUDIODRIVER", "no_such_driver");
    auto third = SdlAudioDevice::Open(sounds.Path());
    ASSERT_FALSE(third);
    EXPECT_FALSE(third.Why().empty());
}
}  // namespace
