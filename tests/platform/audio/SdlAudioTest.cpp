/*
 * Drives SdlAudioDevice through the real mixer on SDL's "dummy" driver, so no sound hardware is
 * needed. SDL_AUDIODRIVER is set before Open, because that is where the driver gets chosen. Test
 * files are written to a temporary folder, loaded as clips by name and played through sources.
 * Their 30 seconds are far longer than a test takes, so a source found not playing was stopped,
 * paused or displaced. A process can hold one open device, so a test's device must be gone before
 * the next test opens its own.
 */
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
    // This refers to the device held inside opened, so it is valid only as long as opened keeps
    // that device.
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
    // Group volume, own volume and mute are all changed during play, and none of them may end it.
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
    // SDL_mixer starts with 8 channels, so 40 sources at once play only if the device allocates
    // more.
    for (int i = 0; i < 40; ++i) {
        many.push_back(device->CreateSource());
        many.back()->SetClip(clip);
        many.back()->Play();
    }
    for (const auto& s : many) EXPECT_TRUE(s->IsPlaying());
    // Stopping one source must reach its own channel only; the neighbour is checked to catch a
    // mixed-up channel number.
    many[3]->Stop();
    EXPECT_FALSE(many[3]->IsPlaying());
    EXPECT_TRUE(many[4]->IsPlaying());

    EXPECT_EQ(device->LoadClip("missing"), nullptr);
    auto silent = device->CreateSource();
    silent->SetClip(nullptr);
    silent->Play();
    EXPECT_FALSE(silent->IsPlaying());
    // The one error belongs to the missing file. Playing a source with a null clip is a quiet
    // no-op, and nothing since the capture began has logged an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"missing\""));
}

// A streamed clip plays as the mixer's one music stream beside the channels; a second
// stream started takes it over, and its first source is then not playing.
TEST(SdlAudioTest, StreamsPlayOneAtATimeBesideTheEffects) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempSoundFolder sounds;
    sounds.Add("music", {.frames = 44100 * 30});
    sounds.Add("click", {.frames = 44100 * 30});
    auto opened = SdlAudioDevice::Open(sounds.Path());
    ASSERT_TRUE(opened) << opened.Why();
    auto& device = *opened;

    const auto stream = device->LoadClip("music", ClipLoad::Stream);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Load(), ClipLoad::Stream);
    EXPECT_NEAR(stream->Length(), 30.0, 1e-9);
    // Loaded clips are shared by name and way of loading together, so the same file gives two
    // clips, one for each way.
    EXPECT_NE(device->LoadClip("music"), stream) << "held in memory it is another clip";
    EXPECT_EQ(device->LoadClip("music", ClipLoad::Stream), stream) << "loaded once";

    auto music = device->CreateSource();
    music->SetClip(stream);
    music->SetLoop(true);
    music->Play();
    auto effect = device->CreateSource();
    effect->SetClip(device->LoadClip("click"));
    effect->Play();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(effect->IsPlaying());

    music->SetVolume(0.3f);
    music->Pause();
    EXPECT_TRUE(music->IsPaused());
    EXPECT_TRUE(effect->IsPlaying()) << "pausing the stream leaves the channels alone";
    music->UnPause();
    EXPECT_TRUE(music->IsPlaying());

    auto other = device->CreateSource();
    // The same clip is used on purpose: the stream belongs to the source that played last, and
    // sharing the clip does not keep the first source playing.
    other->SetClip(stream);
    other->Play();
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_FALSE(music->IsPlaying()) << "the stream went to the newer source";
    music->Stop();  // not its stream any more: nothing happens to the other's
    EXPECT_TRUE(other->IsPlaying());
    other->Stop();
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_TRUE(effect->IsPlaying());
}

TEST(SdlAudioTest, OneMixerAProcessAndNoneWithoutADriver) {
    TempSoundFolder sounds;
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto first = SdlAudioDevice::Open(sounds.Path());
    ASSERT_TRUE(first) << first.Why();
    auto second = SdlAudioDevice::Open(sounds.Path());
    ASSERT_FALSE(second);
    EXPECT_NE(second.Why().find("already open"), std::string::npos) << second.Why();
    // Replacing the result destroys the device it held. Without this the next Open would be
    // refused as already open and the missing driver would go untested.
    first = Failure("closed");  // the mixer goes
    ScopedEnv none("SDL_AUDIODRIVER", "no_such_driver");
    auto third = SdlAudioDevice::Open(sounds.Path());
    ASSERT_FALSE(third);
    // Only the presence of a reason is checked, not its wording.
    EXPECT_FALSE(third.Why().empty());
}
}  // namespace
