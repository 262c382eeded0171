// The gift and the rewarded bonus played through the pointer on the Game scene, with
// scripted ads (a rewarded video loaded at once).
#include <gtest/gtest.h>

#include <memory>

#include "gameflow/DataSaveCodec.h"
#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/clock/virtual/VirtualWallClock.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Button.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/GiftItem.h"
#include "screens/GiftScreen.h"
#include "screens/RewardController.h"
#include "services/KTimer.h"
#include "uikit/KButton.h"
#include "uikit/KTextValue.h"

using movestest::MovesGame;

namespace {

struct Game {
    explicit Game(KeyValueStore* store) {
        sdk.SetLoadsCompleteAtOnce(true);
        g = std::make_unique<MovesGame>(7, store, &sdk);
        g->Step();  // the windows set themselves up
    }
    FakeAdsSdk sdk;
    std::unique_ptr<MovesGame> g;
};

// The record as the store holds it.
DataSave Stored(KeyValueStore& store) {
    auto decoded = DataSaveCodec::FromBase64(store.GetString(std::string(ProgressManager::kDefaultDataName), ""));
    EXPECT_TRUE(static_cast<bool>(decoded)) << "no stored record";
    return decoded ? decoded->record : DataSave{};
}

std::string GiftLabel() { return KTextValue::FindText("gift_time")->valueString.Value(); }
bool GiftEnabled() { return KButton::GetButton(GiftScreen::kOpenAction, 0)->btn->interactable; }
bool BonusVisible() { return KButton::GetButton(RewardAdsScreen::kOpenAction, 0)->gameObject()->activeSelf(); }
void Seconds(MovesGame& g, float s) { g.Step(static_cast<int>(s * 60) + 1); }

}  // namespace

// A new player's gift is ready: "Take" on an enabled button; opening rolls 1 … 3 of each
// boost (at most 4 unless the second draw says otherwise); taking adds them, stores the
// record at once, resets the timer (counting down again, the button off) and a restart of
// the app does not give the gift again. Fifteen minutes on the wall clock, with the app
// coming back from the background, make it ready again.
TEST(GiftScenario, TheReadyGiftIsTakenOnceAndStoredAtOnce) {
    MemoryStore store;
    int b1 = 0, b2 = 0;
    {
        Game game(&store);
        MovesGame& g = *game.g;
        EXPECT_EQ(GiftLabel(), "Take");
        EXPECT_TRUE(GiftEnabled());
        const int before1 = g.ds().boost1, before2 = g.ds().boost2;
        g.Tap(GiftScreen::kOpenAction);
        ASSERT_TRUE(GiftScreen::Inst()->isShow.Value());
        b1 = GiftScreen::Inst()->gifts[0]->count.Value();
        b2 = GiftScreen::Inst()->gifts[1]->count.Value();
        EXPECT_GE(b1, 1);
        EXPECT_LE(b1, 3);
        EXPECT_GE(b2, 1);
        EXPECT_LE(b2, 3);
        g.Tap(GiftScreen::kTakeAction);
        EXPECT_FALSE(GiftScreen::Inst()->isShow.Value());
        EXPECT_EQ(g.ds().boost1, before1 + b1);
        EXPECT_EQ(g.ds().boost2, before2 + b2);
        // Stored now, not at the next save: a crash here keeps the boosts.
        EXPECT_EQ(Stored(store).boost1, before1 + b1);
        EXPECT_EQ(Stored(store).boost2, before2 + b2);
        EXPECT_EQ(g.CountClip("gift_take"), 1);
        EXPECT_EQ(g.CountClip("gift_alert"), 0) << "no alert in the first seconds of the app";
        g.Step(2);
        EXPECT_FALSE(GiftEnabled());
        EXPECT_EQ(GiftLabel(), "14:59");
        b1 = g.ds().boost1;
    }
    {
        // The app again, 14 minutes later on the wall clock: still counting.
        Game later(&store);
        auto* clock = dynamic_cast<VirtualWallClock*>(&Host::Clock());
        ASSERT_NE(clock, nullptr);
        clock->Advance(14 * 60 * 1000);
        later.g->engine.SendApplicationPause(true);
        later.g->engine.SendApplicationPause(false);
        later.g->Step(2);
        EXPECT_FALSE(GiftEnabled());
        EXPECT_EQ(GiftLabel().substr(0, 3), "00:") << GiftLabel();
        // Past the first seconds of the app, and a minute more: ready, with the alert.
        Seconds(*later.g, 11);
        EXPECT_FALSE(GiftEnabled());
        clock->Advance(60 * 1000);
        later.g->engine.SendApplicationPause(true);
        later.g->engine.SendApplicationPause(false);
        later.g->Step(2);
        EXPECT_TRUE(GiftEnabled());
        EXPECT_EQ(GiftLabel(), "Take");
        EXPECT_EQ(later.g->CountClip("gift_alert"), 1);
        later.g->Tap(GiftScreen::kOpenAction);
        later.g->Tap(GiftScreen::kTakeAction);
        b1 = later.g->ds().boost1;
    }
    Game again(&store);
    EXPECT_FALSE(GiftEnabled()) << "the gift taken stays taken";
    EXPECT_TRUE(GiftScreen::Inst() && !GiftScreen::Inst()->isShow.Value());
    EXPECT_NE(GiftLabel(), "Take");
    EXPECT_EQ(again.g->ds().boost1, b1);
}

// The bonus button comes after its wait and goes after 15 s; ignored three times the
// factor is 1.15. Taken with a watched video the counts are added, stored, and the factor
// goes down by 0.07.
TEST(GiftScenario, TheBonusIgnoredThriceThenTakenWithAWatchedVideo) {
    MemoryStore store;
    Game game(&store);
    MovesGame& g = *game.g;
    RewardController* c = RewardController::Inst();
    c->timerShowRange = {2, 2};
    c->StartBonusRoutine();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(BonusVisible());
        Seconds(g, 2.0f * g.ds().adsShowK);
        EXPECT_TRUE(BonusVisible()) << i;
        EXPECT_EQ(g.CountClip("gift_alert"), i + 1);
        Seconds(g, c->timeForHide);
    }
    EXPECT_FALSE(BonusVisible());
    EXPECT_NEAR(g.ds().adsShowK, 1.15f, 1e-5);
    Seconds(g, 2.0f * g.ds().adsShowK);
    ASSERT_TRUE(BonusVisible());
    g.Tap(RewardAdsScreen::kOpenAction);
    ASSERT_TRUE(RewardAdsScreen::Inst()->isShow.Value());
    EXPECT_FALSE(BonusVisible());
    const int r1 = RewardAdsScreen::Inst()->gifts[0]->count.Value();
    const int r2 = RewardAdsScreen::Inst()->gifts[1]->count.Value();
    EXPECT_GE(r1, 0);
    EXPECT_LE(r1, 2);
    EXPECT_GE(r2, 1);
    EXPECT_LE(r2, 2);
    const int before1 = g.ds().boost1, before2 = g.ds().boost2;
    g.Tap(RewardAdsScreen::kTakeAction);
    ASSERT_EQ(game.sdk.Rewarded()->ShowCount(), 1);
    game.sdk.Rewarded()->RaiseRewarded();
    game.sdk.Rewarded()->RaiseClosed();
    g.Step(2);
    EXPECT_FALSE(RewardAdsScreen::Inst()->isShow.Value());
    EXPECT_EQ(g.ds().boost1, before1 + r1);
    EXPECT_EQ(g.ds().boost2, before2 + r2);
    EXPECT_NEAR(g.ds().adsShowK, 1.08f, 1e-5);
    EXPECT_EQ(Stored(store).boost1, before1 + r1);
    EXPECT_EQ(Stored(store).boost2, before2 + r2);
}

// A bonus video closed before its end grants nothing: the boosts, adsShowK and the stored
// record stay as they were.
TEST(GiftScenario, ABonusVideoClosedEarlyGrantsNothing) {
    MemoryStore store;
    Game game(&store);
    MovesGame& g = *game.g;
    RewardController* c = RewardController::Inst();
    c->timerShowRange = {2, 2};
    c->StartBonusRoutine();
    Seconds(g, 2.0f * g.ds().adsShowK);
    ASSERT_TRUE(BonusVisible());
    g.Tap(RewardAdsScreen::kOpenAction);
    ASSERT_TRUE(RewardAdsScreen::Inst()->isShow.Value());
    const int before1 = g.ds().boost1, before2 = g.ds().boost2;
    const float beforeK = g.ds().adsShowK;
    g.Tap(RewardAdsScreen::kTakeAction);
    ASSERT_EQ(game.sdk.Rewarded()->ShowCount(), 1);
    game.sdk.Rewarded()->RaiseClosed();  // skipped: no reward event
    g.Step(2);
    EXPECT_EQ(g.ds().boost1, before1);
    EXPECT_EQ(g.ds().boost2, before2);
    EXPECT_NEAR(g.ds().adsShowK, beforeK, 1e-6);
    if (store.HasKey("progress")) {
        EXPECT_EQ(Stored(store).boost1, before1);
        EXPECT_EQ(Stored(store).boost2, before2);
    }
}

// A second start of the bonus routine replaces the first: one wait, one button, one
// ignore per round.
TEST(GiftScenario, OneBonusRoutineAtATime) {
    MemoryStore store;
    Game game(&store);
    MovesGame& g = *game.g;
    RewardController* c = RewardController::Inst();
    c->timerShowRange = {2, 2};
    c->StartBonusRoutine();
    c->StartBonusRoutine();
    Seconds(g, 2 + c->timeForHide);
    EXPECT_NEAR(g.ds().adsShowK, 1.05f, 1e-5);
}
