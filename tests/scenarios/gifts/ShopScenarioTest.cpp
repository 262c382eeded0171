// The shop played through the pointer on the Game scene: it pauses the game while it
// shows, makes the timers catch up when it opens, and shows the "ads_coin" cool-down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameflow/GameManager.h"
#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/Shop.h"
#include "services/KTimer.h"
#include "uikit/KToast.h"
#include "uikit/KWindows.h"

using movestest::MovesGame;

namespace {

struct Game {
    Game() {
        sdk.SetLoadsCompleteAtOnce(true);
        g = std::make_unique<MovesGame>(7, &store, &sdk);
        g->Step();
    }
    MemoryStore store;
    FakeAdsSdk sdk;
    std::unique_ptr<MovesGame> g;
};

// A press and release on the middle of the named widget.
void TapObject(MovesGame& g, const std::string& name) {
    for (Button* b : g.engine.FindAll<Button>())
        if (b->gameObject()->name == name && b->gameObject()->activeInHierarchy()) {
            const Vector2 at = RectTransform::ScreenCenter(*b->gameObject());
            g.input.PointerDown(at);
            g.input.PointerUp(at, 0, 1);
            g.Step(2);
            return;
        }
    ADD_FAILURE() << "no active button " << name;
}

bool ShopShown() {
    for (const auto& w : KWindows::List())
        if (w.name == Shop::kWindowName) return w.shown;
    ADD_FAILURE() << "the shop is not listed";
    return false;
}

}  // namespace

TEST(ShopScenario, OpeningPausesTheGameAndCatchesTheTimersUpClosingResumes) {
    Game game;
    MovesGame& g = *game.g;
    Tmr* gift = KTimer::Inst()->GetTimer("gift");
    KTimer::Inst()->ResetTimer("gift");
    g.Step(2);
    ASSERT_LT(gift->time.Value(), 1.0f);
    // Stored at 0; the running count is put back to what the store and the clock say.
    gift->time.SetValue(500);
    EXPECT_TRUE(GameManager::Inst()->isGameOn.Value());
    TapObject(g, "ShopOpen");
    EXPECT_TRUE(ShopShown());
    EXPECT_FALSE(GameManager::Inst()->isGameOn.Value());
    EXPECT_LT(gift->time.Value(), 1.0f) << "the timers were loaded as the shop opened";
    g.Step(40);
    TapObject(g, "ShopClose");
    g.Step(40);
    EXPECT_FALSE(ShopShown());
    EXPECT_TRUE(GameManager::Inst()->isGameOn.Value());
}

// Full at first: the video button is enabled with its sign. A watched video restarts the
// cool-down: the button is off and the time left counts down from the maximum.
TEST(ShopScenario, TheVideoButtonFollowsTheCoolDown) {
    Game game;
    MovesGame& g = *game.g;
    Shop* shop = Shop::Inst();
    TapObject(g, "ShopOpen");
    g.Step(40);
    EXPECT_TRUE(shop->adsRewardBtn->interactable);
    EXPECT_TRUE(shop->adsRewardIconObj->activeSelf());
    EXPECT_FALSE(shop->adsRewardTimerText->gameObject()->activeSelf());
    TapObject(g, "ShopAds");
    ASSERT_EQ(game.sdk.Rewarded()->ShowCount(), 1);
    game.sdk.Rewarded()->RaiseRewarded();
    game.sdk.Rewarded()->RaiseClosed();
    g.Step(2);
    EXPECT_FALSE(shop->adsRewardBtn->interactable);
    EXPECT_FALSE(shop->adsRewardIconObj->activeSelf());
    EXPECT_TRUE(shop->adsRewardTimerText->gameObject()->activeSelf());
    EXPECT_EQ(shop->adsRewardTimerText->text, "04:59");
    const float stored = game.store.GetFloat("timer_ads_coin", -1);
    EXPECT_GE(stored, 0.0f);
    EXPECT_LT(stored, 1.0f) << "the restart is stored";
    g.Step(61);
    EXPECT_EQ(shop->adsRewardTimerText->text, "04:58");
}

TEST(ShopScenario, APackSaysThePurchaseFailedInTheDevicesLanguage) {
    for (const auto& [lang, text] : {std::pair{"ru", "Покупка не прошла :("}, {"en", "Purchase failed :("}}) {
        SCOPED_TRACE(lang);
        Game game;
        ASSERT_TRUE(Host::GetDevice().SetLanguageOverride(lang));
        TapObject(*game.g, "ShopOpen");
        game.g->Step(40);
        TapObject(*game.g, "Buy2");
        EXPECT_EQ(KToast::ShownText().value_or(""), text);
        Host::GetDevice().SetLanguageOverride("");
    }
}
