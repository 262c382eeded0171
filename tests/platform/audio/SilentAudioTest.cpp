/*
 * Checks how SilentAudioDevice loads clips, tracks playing and pausing, and works out volumes. The
 * device gets its time from a function that returns the fixture's clock, so tests move time with
 * Step and need not wait. SourceWith writes a WAV file of a given length, loads it and returns a
 * source ready to play. Whether a source is playing then follows from the clip's length and the
 * time stepped since Play, without counting pauses.
 */
#include "platform/audio/silent/SilentAudioDevice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/engine/Log.h"

namespace {
class SilentAudioTest : public ::testing::Test {
protected:
    // Steps such as 0.25 and 0.5 are exact in binary, so four quarters from 100 land on exactly
    // 101 and an end can be tested to the point. Steps such as 0.1 or 0.4 are not exact, and the
    // tests that use them keep a margin around the end.
    void Step(double seconds, int times = 1) {
        for (int i = 0; i < times; ++i) now += seconds;
    }
    // A source playing a clip of this many seconds.
    std::unique_ptr<AudioSource> SourceWith(double seconds) {
        // std::to_string writes six decimals, so one second becomes "clip_1.000000". The name
        // itself contains a dot, so the device has to append ".wav" rather than replace an
        // extension. Two sources of equal length share one file name.
        const std::string name = "clip_" + std::to_string(seconds);
        sounds.Add(name, {.frames = static_cast<std::uint32_t>(seconds * 44100)});
        auto source = device.CreateSource();
        source->SetClip(device.LoadClip(name));
        return source;
    }

    // The order of these members matters: they are initialised from top to bottom, and the device
    // takes its path from sounds. The clock captures this, so it reads the value now has at the
    // time of the call.
    TempSoundFolder sounds;
    double now = 100;  // not 0: nothing may assume the clock starts with the device
    SilentAudioDevice device{sounds.Path(), [this] { return now; }};
};

TEST_F(SilentAudioTest, ClipLengthComesFromTheHeader) {
    // The length is frames divided by sample rate, whatever the sample size: 11025 stereo frames
    // at 22050 Hz last 0.5 s. In "list_first" the 5-byte chunk is followed by a pad byte that must
    // be skipped too. In "cut_short" the claimed size is far too big, so the 8820 bytes really
    // present count: 8820 / 2 / 44100 = 0.1 s.
    const struct {
        std::string name;
        TestWav wav;
        double seconds;
    } cases[] = {
        {"mono", {}, 1.0},
        {"5/3", {.frames = 22050}, 0.5},  // a name with a folder
        {"stereo_22k", {.channels = 2, .sampleRate = 22050, .frames = 11025}, 0.5},
        {"bytes_8k", {.sampleRate = 8000, .bits = 8, .frames = 2000}, 0.25},
        {"float_48k", {.format = 3, .channels = 2, .sampleRate = 48000, .bits = 32, .frames = 12000}, 0.25},
        {"list_first", {.frames = 4410, .extraChunkFirst = true}, 0.1},
        {"cut_short", {.frames = 4410, .claimBytes = 0xFFFFFFFFu}, 0.1},  // streamed header
    };
    for (const auto& c : cases) {
        sounds.Add(c.name, c.wav);
        const auto clip = device.LoadClip(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-9) << c.name;
        EXPECT_EQ(device.LoadClip(c.name), clip) << "loaded once";
    }
}

TEST_F(SilentAudioTest, TheBuiltClipsAllLoad) {
    // These are the sounds from the build folder, not test files, so they must be built before
    // this runs. Nothing is played, so a clock that stands still is enough.
    SilentAudioDevice built(std::filesystem::path(MB_BINARY_DIR) / "assets" / "sound", [] { return 0.0; });
    LogCapture log;
    std::vector<std::string> names = {"click",  "back",      "blocks_delete", "combo",     "continue",
                                      "result", "gift_take", "gift_alert",    "boost_add", "boost_destroy"};
    for (int note = 1; note <= 7; ++note) names.push_back("5/" + std::to_string(note));
    for (const auto& name : names) {
        const auto clip = built.LoadClip(name);
        ASSERT_TRUE(clip) << name;
        // The bounds are loose on purpose: they catch an empty clip or a misread header without
        // fixing the length of a sound.
        EXPECT_GT(clip->Length(), 0.05) << name;
        EXPECT_LT(clip->Length(), 3.0) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SilentAudioTest, AMissingOrDamagedClipIsLoggedOnceAndPlaysNothing) {
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(sounds.Path() / (name + ".wav"), std::ios::binary) << bytes;
    };
    write("text", "this is not a sound");
    // A good file cut after 22 bytes (inside the format) and after 36 (before the samples).
    const auto cut = [&](const std::string& name, std::uintmax_t bytes) {
        // The RIFF header takes 12 bytes, the chunk header 8 and the format fields 16. Cutting at
        // 22 leaves 2 bytes of the fields, and cutting at 36 ends the file just before the data
        // chunk.
        sounds.Add(name, {.frames = 10});
        std::filesystem::resize_file(sounds.Path() / (name + ".wav"), bytes);
    };
    cut("cut_format", 22);
    cut("no_data", 36);
    sounds.Add("compressed", {.format = 2});
    // This path exists but is not a regular file, so checking for existence alone would not be
    // enough to report it as missing.
    std::filesystem::create_directories(sounds.Path() / "a_folder.wav");

    LogCapture log;
    const std::pair<std::string, std::string> cases[] = {
        {"never_made", "missing"},     {"text", "not a RIFF/WAVE file"}, {"cut_format", "cut short"},
        {"no_data", "no sample data"}, {"compressed", "not supported"},  {"a_folder", "missing"},
    };
    for (const auto& [name, reason] : cases) {
        log.Clear();
        // A failed load has to be remembered like a successful one, or three attempts would log
        // three errors. The log is cleared for each name, so the count below belongs to this name
        // alone.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(device.LoadClip(name), nullptr) << name;
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + name + "\"")) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, reason)) << log.Entries()[0].text;
    }
    auto source = device.CreateSource();
    source->SetClip(device.LoadClip("never_made"));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->ClipLength(), 0.0);
}

TEST_F(SilentAudioTest, APlayLastsTheClipsLengthAndPlayRestarts) {
    auto source = SourceWith(1.0);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    Step(0.25, 3);
    EXPECT_TRUE(source->IsPlaying());
    // This brings the time to exactly 1.0 s, the clip's length, and the source counts as finished
    // at that moment, not just after it.
    Step(0.25);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    Step(0.5);
    source->Play();  // from the start again
    // Counted from the first Play this would be 0.5 + 0.75 = 1.25 s, past the end. Still playing
    // proves that the second Play started over.
    Step(0.75);
    EXPECT_TRUE(source->IsPlaying());
    Step(0.25);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SilentAudioTest, PauseHoldsThePlaceAndOnlyActsOnAPlayingSource) {
    auto source = SourceWith(1.0);
    source->Pause();  // not playing: nothing to pause
    EXPECT_FALSE(source->IsPaused());

    source->Play();
    Step(0.4);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // The pause is longer than the whole clip, so a device that kept counting would have ended it.
    Step(10);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Step(0.5);
    EXPECT_TRUE(source->IsPlaying());
    Step(0.2);  // 0.4 + 0.5 + 0.2 of a 1 s clip
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();  // finished, not paused: stays finished
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    Step(0.9);
    source->Pause();
    source->Play();  // a paused source restarts from the beginning
    EXPECT_FALSE(source->IsPaused());
    // Had Play resumed at 0.9 s, this step would reach 1.4 s and the clip would be over.
    Step(0.5);
    EXPECT_TRUE(source->IsPlaying());

    source->Pause();
    source->Stop();
    EXPECT_FALSE(source->IsPaused());
    // Stop also ends the pause, so there is no place left for UnPause to resume from.
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SilentAudioTest, LoopIsReadWhenPlayStarts) {
    auto source = SourceWith(0.5);
    source->SetLoop(true);
    source->Play();
    // Ten seconds in all, twenty times the length of the clip.
    Step(0.1, 100);
    EXPECT_TRUE(source->IsPlaying());
    source->SetLoop(false);  // takes effect with the next Play
    Step(1);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    Step(0.5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SilentAudioTest, AMutedSourcePlaysOnSilently) {
    auto source = SourceWith(1.0);
    source->SetVolume(0.8f);
    source->Play();
    source->SetMute(true);
    // Mute only brings the effective volume to zero. The volume set before is kept and returns
    // below, and time goes on: 0.5 s muted and 0.5 s audible finish the 1 s clip.
    EXPECT_EQ(source->EffectiveVolume(), 0.0f);
    Step(0.5);
    EXPECT_TRUE(source->IsPlaying());
    source->SetMute(false);
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.8f);
    Step(0.5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SilentAudioTest, GroupVolumeMultipliesIntoItsSources) {
    auto a = device.CreateSource();
    auto b = device.CreateSource();
    auto c = device.CreateSource();
    a->SetGroup("piano");
    b->SetGroup("piano");
    a->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(a->EffectiveVolume(), 0.5f);  // a group never set is at full volume

    device.SetGroupVolume("piano", 0.4f);
    // The source's own volume is multiplied by its group's: 0.5 x 0.4 = 0.2. The second source is
    // still at its full volume of 1, which gives 0.4, and the third is in no group and stays at 1.
    EXPECT_FLOAT_EQ(a->EffectiveVolume(), 0.2f);
    EXPECT_FLOAT_EQ(b->EffectiveVolume(), 0.4f);
    EXPECT_FLOAT_EQ(c->EffectiveVolume(), 1.0f);
    EXPECT_FLOAT_EQ(device.GroupVolume("piano"), 0.4f);

    // Leaving the group takes effect at once and brings back the source's own 0.5.
    a->SetGroup("");
    EXPECT_FLOAT_EQ(a->EffectiveVolume(), 0.5f);
    device.SetGroupVolume("", 0.1f);  // "no group" has no volume of its own
    EXPECT_FLOAT_EQ(a->EffectiveVolume(), 0.5f);

    // Levels stay within 0 ... 1.
    device.SetGroupVolume("piano", -1.0f);
    // The group volume of -1 is held at 0, and below, the source volume of 3 is held at 1.
    EXPECT_FLOAT_EQ(b->EffectiveVolume(), 0.0f);
    a->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(a->Volume(), 1.0f);
}

TEST_F(SilentAudioTest, ANewClipStopsTheOldOne) {
    auto source = SourceWith(1.0);
    source->Play();
    sounds.Add("other");
    source->SetClip(device.LoadClip("other"));
    // Setting a clip does not carry the playing state over: the new clip stays silent until the
    // next Play.
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Clip()->Name(), "other");
}
}  // namespace
