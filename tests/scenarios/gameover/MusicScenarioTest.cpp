// The background music over a game: it starts with the Game scene and carries on across a
// reload of it, follows the music switch (not the sound switch), pauses while the app is
// in the background, and gives way to the result window.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "scenarios/gameover/LosingBoard.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/BackgroundMusic.h"
#include "screens/ResultScreen.h"
#include "services/Clips.h"
#include "services/KPreferences.h"
#include "services/KSound.h"

namespace {
using movestest::MovesGame;

AudioSource& Music() {
    const KSound::Entry entry = KSound::FindKAudioSource(clips::kMusic);
    EXPECT_TRUE(entry && entry->Source()) << "the music entry";
    static AudioSource* none = nullptr;
    return entry && entry->Source() ? *entry->Source() : *none;
}

TEST(MusicScenario, TheLoopPlaysOnAcrossAReloadAndFollowsTheMusicSwitchAndTheApp) {
    MovesGame g(7);
    ASSERT_EQ(g.CountClip(clips::kMusic), 1);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Music().Loop());
    EXPECT_EQ(Music().Clip()->Load(), ClipLoad::Stream) << "minutes of music are streamed";
    EXPECT_FALSE(Music().Mute());

    g.engine.LoadScene("Game");
    g.Step(3);
    EXPECT_EQ(g.CountClip(clips::kMusic), 1) << "a scene change does not restart it";
    EXPECT_TRUE(Music().IsPlaying());

    KPreferences::soundEnabled().SetValue(false);
    EXPECT_FALSE(Music().Mute()) << "the sound switch is for the effects";
    KPreferences::musicEnabled().SetValue(false);
    EXPECT_TRUE(Music().Mute());
    EXPECT_TRUE(Music().IsPlaying()) << "muted, not stopped";
    KPreferences::musicEnabled().SetValue(true);
    KPreferences::soundEnabled().SetValue(true);
    EXPECT_FALSE(Music().Mute());

    g.engine.SendApplicationPause(true);
    EXPECT_TRUE(Music().IsPaused());
    g.engine.SendApplicationPause(false);
    EXPECT_TRUE(Music().IsPlaying());
}

TEST(MusicScenario, TheResultWindowDucksTheMusicAndANewGameBringsItBack) {
    MovesGame g(7);
    g.Step();
    gameovertest::SetLosingBoardWithContinue(g);
    g.ds().isCanContinueScreen = false;
    EXPECT_FLOAT_EQ(Music().Volume(), BackgroundMusic::kVolume);

    gameovertest::LoseByTracingTheBar(g);
    ASSERT_TRUE(ResultScreen::Inst() && ResultScreen::Inst()->isShow.Value());
    g.Step(6);
    EXPECT_LT(Music().Volume(), BackgroundMusic::kVolume) << "fading down";
    EXPECT_GT(Music().Volume(), BackgroundMusic::kDuckedVolume);
    g.Step(60);  // the result window stops game time: the fade runs on unscaled time
    EXPECT_FLOAT_EQ(Music().Volume(), BackgroundMusic::kDuckedVolume);
    EXPECT_TRUE(Music().IsPlaying()) << "ducked, not stopped";

    g.Tap(ResultScreen::kRestartAction);
    g.Step(120);
    EXPECT_FALSE(ResultScreen::Inst()->isShow.Value());
    EXPECT_FLOAT_EQ(Music().Volume(), BackgroundMusic::kVolume);
}

}  // namespace
