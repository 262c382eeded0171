/*
 * Drives the static KSound calls against a real engine that is stepped by hand, with a silent
 * audio device reading small WAV files from a temporary folder. The fixture writes the clips,
 * builds the device and starts a run; the tests then play, pause or stop by clip name, advance
 * time with StepFor, and read back the registry and an entry's Source. Host points at the
 * fixture's device and store, both of which outlive an engine run, so StartRun can begin a second
 * run in the middle of a test. Clips last as long as the engine's unscaled clock says, while
 * volume fades follow game time.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/silent/SilentAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "services/KPreferences.h"
#include "services/KSound.h"

namespace {
constexpr double kDt = 1.0 / 60;

// A silent mono 16-bit WAV of the given length.
void WriteWav(const std::filesystem::path& path, double seconds) {
    // The low rate keeps the files small: half a second is 4000 frames, or 8000 bytes of samples.
    const std::uint32_t rate = 8000;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string s;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 8000 is 0x1F40 and is written as 40 1F.
    auto u16 = [&](std::uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    s += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, plus two
    // bytes for each mono frame. Half a second gives 36 + 8000 = 8036.
    u32(36 + frames * 2);
    s += "WAVEfmt ";
    u32(16);
    // Format tag 1 is uncompressed PCM; the 1 after it is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    s += "data";
    u32(frames * 2);
    s.append(frames * 2, '\0');
    // Done for each file because a clip name may hold a slash: "5/3" needs a folder "5" below the
    // sound folder.
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps bytes equal to a newline from being translated on some platforms. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // device can read it.
    std::ofstream(path, std::ios::binary) << s;
}

// One engine run with a silent audio device on its unscaled clock over clips of known
// lengths, and an in-memory store for the switches.
class KSoundTest : public ::testing::Test {
protected:
    KSoundTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep test processes running in parallel out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
            ("mb_ksound_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        for (const auto& [name, seconds] :
             {std::pair<const char*, double>{"click", 0.5}, {"back", 0.5}, {"x", 1.0}, {"5/3", 0.5}, {"music", 2.0}})
            WriteWav(folder_ / KSound::RESOURCES_SOUND_PATH / (std::string(name) + ".wav"), seconds);
        // The lambda reads engine_ when it is called, not when it is made, so the device follows
        // the clock of whichever run is current. It must not be called while engine_ is null, as
        // it still is here before StartRun.
        device_ = std::make_unique<SilentAudioDevice>(folder_ / KSound::RESOURCES_SOUND_PATH,
                                                      [this] { return engine_->clock.unscaledTime; });
        StartRun();
    }
    ~KSoundTest() override {
        // The engine goes first, while the device and store that Host points at still exist and
        // the clips are still on disk.
        engine_.reset();
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(folder_, ec);
    }

    void StartRun() {
        // Assigning the new engine directly would build it while the old one is still alive. The
        // reset ends the old run first; store_ is left alone, so stored values carry over.
        engine_.reset();
        engine_ = std::make_unique<Engine>(EngineOptions{1});
        Host::Get().audio = device_.get();
        Host::Get().store = &store_;
    }
    void StepFor(double seconds) {
        // Rounds to the nearest whole number of frames: 0.3 s is 18 steps and 1.1 s is 66. Without
        // the added half, a quotient just below a whole number would lose a frame.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) engine_->Step(kDt);
    }
    // Ids in registry order, unsorted, so a comparison checks both which ids exist and where a new
    // entry was placed.
    static std::vector<int32_t> Ids() {
        std::vector<int32_t> ids;
        for (const auto& e : KSound::clips()) ids.push_back(e->id);
        return ids;
    }

    std::filesystem::path folder_;
    MemoryStore store_;
    std::unique_ptr<SilentAudioDevice> device_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(KSoundTest, UniquePlaysRestartOneEntry) {
    KSound::Click();
    StepFor(0.3);
    KSound::Click();  // restarts: 0.5 s from now, not from the first tap
    ASSERT_EQ(KSound::clips().size(), 1u);
    const auto click = KSound::clips().front();
    EXPECT_EQ(click->clipName, "click");
    EXPECT_EQ(click->obj->name, "click");
    // Now 0.7 s after the first tap but 0.4 s after the second, so the half-second clip still
    // plays only if the second tap restarted it.
    StepFor(0.4);
    EXPECT_TRUE(KSound::IsPlaying("click"));
    StepFor(0.2);
    EXPECT_FALSE(KSound::IsPlaying("click"));
    // A finished entry stays registered, and a unique play returns that same entry instead of
    // adding another.
    EXPECT_EQ(KSound::Play("click"), click);
    EXPECT_EQ(KSound::clips().size(), 1u);
}

TEST_F(KSoundTest, OverlappingPlaysGetTheirOwnEntryAndIdleOnesAreReused) {
    const auto first = KSound::Play("x", {.loop = true, .unique = false, .destroy = false, .mixerGroup = "piano"});
    // The first entry is still playing, so a play that is not unique has to make a second one,
    // with default options of its own.
    const auto second = KSound::Play("x", {.unique = false});
    ASSERT_NE(first, second);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(first->obj->GetComponent<KSound>()->ID, 0);
    EXPECT_EQ(second->obj->GetComponent<KSound>()->ID, 1);
    EXPECT_TRUE(first->Source()->Loop());
    EXPECT_EQ(first->Source()->Group(), "piano");
    EXPECT_FALSE(second->Source()->Loop());
    EXPECT_EQ(second->Source()->Group(), "");

    StepFor(1.1);  // the looping one plays on, the other has finished
    EXPECT_EQ(KSound::Play("x", {.unique = false, .destroy = false}), second);
    EXPECT_TRUE(second->destroy) << "a reused entry keeps what it was made with";
    // Stopping all is needed because the looping entry would never become idle by itself.
    KSound::Stop("x", KSound::Entries::All);
    // Both idle now: the first in order wins and keeps its loop flag and group.
    EXPECT_EQ(KSound::Play("x", {.unique = false}), first);
    EXPECT_TRUE(first->Source()->Loop());
    EXPECT_FALSE(first->destroy);
    EXPECT_EQ(KSound::clips().size(), 2u);
}

TEST_F(KSoundTest, FreedIdsAreReused) {
    struct Case {
        int destroyed;
        std::vector<int32_t> after;
    };
    // A new entry goes to the end of the list but takes the freed id, not 3: destroying id 1
    // leaves 0, 2 and the next entry makes it 0, 2, 1.
    for (const Case& c : {Case{1, {0, 2, 1}}, Case{0, {1, 2, 0}}, Case{2, {0, 1, 2}}}) {
        // A new run empties the registry, so the ids of each case start at 0 again.
        StartRun();
        for (const char* name : {"click", "back", "x"}) KSound::AddSound(name, true);
        ASSERT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2}));
        Destroy(KSound::clips()[static_cast<std::size_t>(c.destroyed)]->obj.Get());
        // The frame lets the destruction take effect before the registry is counted.
        StepFor(kDt);
        EXPECT_EQ(KSound::clips().size(), 2u) << "a destroyed object leaves the registry";
        const auto fresh = KSound::AddSound("5/3", true);
        EXPECT_EQ(Ids(), c.after) << "destroyed " << c.destroyed;
        EXPECT_EQ(fresh->obj->GetComponent<KSound>()->ID, fresh->id);
        EXPECT_EQ(fresh->obj->name, "3") << "named after the clip's own asset";
    }
}

TEST_F(KSoundTest, StopAndPauseByName) {
    const auto a = KSound::Play("x", {.unique = false});
    const auto b = KSound::Play("x", {.unique = false});
    // Leaves the first entry idle and the second playing, so the calls below show that First goes
    // by order in the registry and not by what is playing.
    a->Source()->Stop();
    KSound::Stop("x", KSound::Entries::First);  // the first entry, although only the second plays
    EXPECT_TRUE(b->Source()->IsPlaying());
    KSound::Pause("x", KSound::Entries::First);
    EXPECT_TRUE(b->Source()->IsPlaying());
    KSound::Pause("x", KSound::Entries::All);
    EXPECT_TRUE(b->Source()->IsPaused());
    EXPECT_FALSE(KSound::IsPlaying("x"));
    KSound::Play("x");  // unique: the first entry, in any state
    // At this point a plays again and b is still paused, so one call covers both states: a stop
    // must also end a pause.
    KSound::Stop("x", KSound::Entries::All);
    EXPECT_FALSE(a->Source()->IsPlaying());
    EXPECT_FALSE(b->Source()->IsPaused() || b->Source()->IsPlaying());

    // Names without an entry are accepted and do nothing, and looking them up creates no entry.
    KSound::Stop("nothing", KSound::Entries::All);
    KSound::Pause("nothing", KSound::Entries::First);
    EXPECT_EQ(KSound::FindKAudioSource("nothing"), nullptr);
    EXPECT_EQ(KSound::FindKAudioSource("x"), a);
}

TEST_F(KSoundTest, StopAndPauseAllSparesTheTapClip) {
    KSound::Click();
    KSound::ClickBack();
    KSound::Play("music", {.loop = true});
    KSound::PauseAllSounds();
    EXPECT_TRUE(KSound::IsPlaying("click"));
    EXPECT_TRUE(KSound::FindKAudioSource("music")->Source()->IsPaused());
    EXPECT_TRUE(KSound::FindKAudioSource("back")->Source()->IsPaused());
    // Resumed so that the music is really playing when StopAllSounds runs; left paused, it would
    // count as not playing even without the stop.
    KSound::FindKAudioSource("music")->Source()->UnPause();
    KSound::StopAllSounds();
    EXPECT_TRUE(KSound::IsPlaying("click"));
    EXPECT_FALSE(KSound::IsPlaying("back"));
    EXPECT_FALSE(KSound::IsPlaying("music"));
}

TEST_F(KSoundTest, DestroyAllSoundsKeepsTheEntriesMadeToStay) {
    const auto keep = KSound::Play("music", {.loop = true, .destroy = false});
    const auto goneA = KSound::Play("click");
    const auto goneB = KSound::AddSound("x", true);
    // The entries leave the registry at once, which is checked before any step, while their
    // objects are checked after the next frame.
    KSound::DestroyAllSounds();
    ASSERT_EQ(KSound::clips().size(), 1u);
    EXPECT_EQ(KSound::clips().front(), keep);
    StepFor(kDt);
    EXPECT_FALSE(goneA->obj);
    EXPECT_FALSE(goneB->obj);
    // The caller's handle outlives the object; Source then gives null, so code that holds an entry
    // has to check it.
    EXPECT_EQ(goneA->Source(), nullptr);
    EXPECT_TRUE(keep->Source()->IsPlaying());
    EXPECT_EQ(KSound::clips().size(), 1u);
    // A new play after that makes a fresh entry, with the freed id.
    EXPECT_EQ(KSound::Play("click")->id, 1);
}

TEST_F(KSoundTest, VolumeFadeReachesItsValueOverGameTime) {
    const auto e = KSound::Play("music", {.loop = true});
    // A one-second fade from 1 to 0. Half a second in, the volume is near 0.5; a frame moves it by
    // about 0.017, so the 0.03 tolerance allows less than two frames of difference.
    KSound::VolumeFade("music", 1.0f, 1.0f, 0.0f);
    KSound::Stop("music", KSound::Entries::All);  // the fade does not belong to the play
    StepFor(0.5);
    EXPECT_NEAR(e->Source()->Volume(), 0.5f, 0.03f) << "linear";
    engine_->SetTimeScale(0);
    StepFor(0.5);
    EXPECT_NEAR(e->Source()->Volume(), 0.5f, 0.03f) << "game time stands still";
    engine_->SetTimeScale(1);
    // Game time now adds up to 1.1 s, past the end of the fade, so the volume must be exactly the
    // target and not merely close.
    StepFor(0.6);
    EXPECT_FLOAT_EQ(e->Source()->Volume(), 0.0f);

    KSound::VolumeFade("never played", 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(KSound::FindKAudioSource("never played"), nullptr);
    KSound::VolumeFade("music", 1.0f, 0.0f, 1.0f);
    // The fade started above still has its full second to run when the object goes.
    Destroy(e->obj.Get());
    StepFor(1.1);  // a fade outliving its object touches nothing
    EXPECT_TRUE(KSound::clips().empty());
}

TEST_F(KSoundTest, TheSoundSwitchMutesEverySoundObject) {
    const auto early = KSound::Play("x");
    StepFor(kDt);
    KPreferences::soundEnabled().SetValue(false);
    EXPECT_TRUE(early->Source()->Mute()) << "at once";
    // Created while the switch is off and checked before any step, so the mute has to come with
    // the play itself and not from a later frame.
    const auto later = KSound::Play("click");
    EXPECT_TRUE(later->Source()->Mute()) << "from its first play";
    StepFor(kDt);
    EXPECT_TRUE(later->Source()->Mute());
    KPreferences::musicEnabled().SetValue(false);
    KPreferences::soundEnabled().SetValue(true);
    EXPECT_FALSE(early->Source()->Mute());
    EXPECT_FALSE(later->Source()->Mute()) << "the music switch leaves sound entries alone";

    // An entry marked as music follows the music switch instead.
    later->isMusic = true;
    // Music is already off from above, so it goes on and off again to give the newly marked entry
    // a change to react to.
    KPreferences::musicEnabled().SetValue(true);
    KPreferences::musicEnabled().SetValue(false);
    EXPECT_TRUE(later->Source()->Mute());
    KPreferences::soundEnabled().SetValue(false);
    KPreferences::soundEnabled().SetValue(true);
    EXPECT_TRUE(later->Source()->Mute());
    EXPECT_FALSE(early->Source()->Mute());
}

TEST_F(KSoundTest, ASwitchStoredOffMutesFromTheStartOfTheNextRun) {
    // Written straight to the store before the run starts, so the switch has to be picked up from
    // there and not from a call to SetValue.
    store_.SetInt(KPreferences::kSoundEnabledKey, 0);
    StartRun();
    const auto e = KSound::Play("click");
    EXPECT_TRUE(e->Source()->Mute());
    StepFor(kDt);
    EXPECT_TRUE(e->Source()->Mute());
    EXPECT_TRUE(e->Source()->IsPlaying()) << "muted sounds keep their time";
}

TEST_F(KSoundTest, SoundObjectsSurviveSceneChanges) {
    engine_->RegisterScene("Start", [] {});
    engine_->RegisterScene("Game", [] {});
    engine_->LoadScene("Start");
    KSound::Play("music", {.loop = true});
    StepFor(kDt);
    // A tap that also changes the scene in the same frame: its click is not cut off.
    Subscription hook = engine_->AddFrameHook(FramePhase::PointerEvents, [this] {
        // The hook stays in place for both of the next frames; the frame count limits the tap to
        // one of them.
        if (engine_->clock.frameCount == 2) {
            KSound::Click();
            engine_->LoadScene("Game");
        }
    });
    StepFor(2 * kDt);
    EXPECT_EQ(engine_->ActiveScene()->Name(), "Game");
    ASSERT_EQ(KSound::clips().size(), 2u);
    for (const auto& e : KSound::clips()) {
        ASSERT_TRUE(e->obj) << e->clipName;
        // The objects belong to the persistent scene, which is why loading another scene does not
        // take them along.
        EXPECT_EQ(e->obj->GetScene(), engine_->PersistentScene());
    }
    EXPECT_TRUE(KSound::IsPlaying("music"));
    EXPECT_TRUE(KSound::IsPlaying("click"));

    StartRun();  // a new engine run starts with an empty registry
    EXPECT_TRUE(KSound::clips().empty());
}

TEST_F(KSoundTest, AMissingClipIsLoggedOnceAndStaysSilent) {
    LogCapture logs;
    const auto e = KSound::Play("no_such_clip");
    KSound::Play("no_such_clip");
    // The entry exists but has no clip, so callers still get a usable handle; a second play finds
    // it again and adds neither an entry nor a log line.
    EXPECT_EQ(e->clip, nullptr);
    EXPECT_FALSE(KSound::IsPlaying("no_such_clip"));
    EXPECT_EQ(KSound::clips().size(), 1u);
    std::size_t lines = 0;
    // Adds 1 for each captured line that mentions the clip, so unrelated log lines do not disturb
    // the count.
    for (const auto& l : logs.Entries()) lines += l.text.find("no_such_clip") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}
}  // namespace

namespace {
TEST_F(KSoundTest, TheJournalOfPlaysIsKeptOnlyWhileSwitchedOnAndStaysBounded) {
    // A normal run: ten thousand plays leave nothing behind.
    for (int i = 0; i < 10000; ++i) KSound::Click();
    EXPECT_FALSE(KSound::RecordingPlayed());
    EXPECT_TRUE(KSound::TakePlayed().empty());

    // A script's run: every play, in order, until taken.
    KSound::RecordPlayed(true);
    KSound::Play("x");
    KSound::Click();
    KSound::ClickBack();
    EXPECT_EQ(KSound::TakePlayed(), (std::vector<std::string>{"x", "click", "back"}));
    EXPECT_TRUE(KSound::TakePlayed().empty()) << "taken means gone";

    // A script that never takes them keeps only the newest ones.
    for (std::size_t i = 0; i < KSound::kPlayedKept + 10; ++i) KSound::Play(i % 2 ? "x" : "click");
    const auto kept = KSound::TakePlayed();
    ASSERT_EQ(kept.size(), KSound::kPlayedKept);
    // Even turns played "click" and odd ones "x". Turns 0 to 9 were dropped, so the oldest kept is
    // turn 10, a "click"; the last turn is odd because kPlayedKept is even.
    EXPECT_EQ(kept.back(), "x");
    EXPECT_EQ(kept.front(), "click") << "the oldest ten went";

    // Off again: what was held goes, nothing more is kept.
    KSound::Play("x");
    KSound::RecordPlayed(false);
    KSound::Play("x");
    EXPECT_TRUE(KSound::TakePlayed().empty());
}
}  // namespace
